// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress from the record: the last games' results as bars,
// practice time by week and the kinds of time from weakest to strongest;
// the record's names of the games and of the kinds of time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/host.h"
#include "device/record.h"
#include "scoring/record_words.h"
#include "scoring/report_card.h"
#include "scoring/sentence_kinds.h"

namespace quendolin {

struct Device;

// The kinds of time a learner meets, most particular first: a time counts as
// the first kind that fits it.
enum class TimeKind {
    noonOrMidnight,
    hourOne,        // "ein Uhr", "eins"
    afternoon,      // an afternoon or evening hour on the 12-hour clock
    fullHour,
    halfHour,       // "halb"
    quarterPast,
    quarterTo,
    minutesAfter,
    minutesBefore,  // the last: the count below
};
inline constexpr std::size_t timeKindCount = static_cast<std::size_t>(TimeKind::minutesBefore) + 1;

struct TimeKindName {
    TimeKind kind;
    std::string_view record;  // as the record keeps it
    std::string_view german;  // as the progress screen shows it (code page 437)
};
// By TimeKind.
inline constexpr auto timeKindNames = std::to_array<TimeKindName>({
    {TimeKind::noonOrMidnight, "noon-midnight", "Mittag, Mitternacht"},
    {TimeKind::hourOne, "hour-one", "ein Uhr, eins"},
    {TimeKind::afternoon, "afternoon", "Nachmittag, Abend"},
    {TimeKind::fullHour, "full-hour", "volle Stunde"},
    {TimeKind::halfHour, "half-hour", "halb"},
    {TimeKind::quarterPast, "quarter-past", "Viertel nach"},
    {TimeKind::quarterTo, "quarter-to", "Viertel vor"},
    {TimeKind::minutesAfter, "minutes-after", "Minuten nach"},
    {TimeKind::minutesBefore, "minutes-before", "Minuten vor"},
});
static_assert(timeKindNames.size() == timeKindCount);
static_assert([] {
    for (std::size_t i = 0; i < timeKindNames.size(); ++i) {
        if (static_cast<std::size_t>(timeKindNames[i].kind) != i) return false;
    }
    return true;
}(), "each kind's names at its own number");

// The kinds of date "Finde den Tag!" asks: a day in each of its sentences,
// in the order the game holds them, and the weekday of a date.
struct DateKindName {
    std::string_view record;
    std::string_view german;  // code page 437
};
inline constexpr auto dateKindNames = std::to_array<DateKindName>({
    {"meet-am", "Wir treffen uns am"},
    {"back-am", "Sie kommt am"},
    {"today-der", "Heute ist der"},
    {"today-den", "Wir haben heute den"},
    {"letter-vom", "Der Brief ist vom"},
    {"weekday", "Wochentag"},
});

// A game's result as its report card showed it, from its counts (a record
// kept before this rule may hold another percentage).
inline int gamePercent(const FinishedGame& game) { return answerSharePercent(game.rightCount, game.wrongCount); }


inline constexpr int progressGamesShown = 20;

// The figures the screen and the printed report show.
struct KindShare {
    std::string kind;  // the record's name
    int asked = 0;
    int right = 0;
    int percent() const { return answerSharePercent(right, asked - right); }
};
struct WeekTime {
    int isoYear;
    int isoWeek;
    double seconds;
};
struct Progress {
    std::vector<int> setTheClockPercents;  // oldest first, at most progressGamesShown
    std::vector<int> quizPercents;
    std::vector<int> findTheDayPercents;
    std::vector<WeekTime> weeks;           // oldest first
    std::vector<KindShare> kinds;          // weakest first
};
// The figures from the record's sums: the kinds of `only`'s games (or of
// every game) and their weeks from the week of `today` and the
// weeksOfPractice - 1 before it.
inline constexpr int weeksOfPractice = 5;
Progress progressFrom(RecordStore& store, std::optional<ProgressOf> only, const CivilTime& today);
// The German name of a kind of time, date or sentence (code page 437), or
// the record's name for one the suite does not know.
constexpr std::string_view germanKindName(std::string_view record) {
    for (const TimeKindName& kind : timeKindNames) {
        if (kind.record == record) return kind.german;
    }
    for (const DateKindName& kind : dateKindNames) {
        if (kind.record == record) return kind.german;
    }
    for (const SentenceKindName& kind : sentenceKindNames) {
        if (kind.record == record) return kind.german;
    }
    return germanWord(measureKindWords, record);
}

// The ISO 8601 week of a date.
WeekTime isoWeekOf(const CivilTime& time);

// The progress screen over whatever is in view; Esc puts the picture back
// and the keys of the screen it came from.
void showProgress(Device& device, ScreenKind returnTo, ProgressOf of = ProgressOf::clockGames);

// Where the screen draws a game's bar: its left column and its top for a
// percentage, over the baseline of its chart (chart 0 "Stell die Uhr!", 1 the quiz).
struct BarPlace {
    int left;
    int right;
    int top;
    int baseline;
};
BarPlace progressBar(int chart, int index, int percent);

}  // namespace quendolin
