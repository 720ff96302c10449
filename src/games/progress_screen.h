// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's progress from the record: the last games' results as bars,
// practice time by week and the kinds of time from weakest to strongest.
#pragma once

#include <string>
#include <vector>

#include "device/record.h"
#include "games/game_record.h"

namespace quendolin {

struct Device;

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
    std::vector<WeekTime> weeks;           // oldest first
    std::vector<KindShare> kinds;          // weakest first
};
Progress progressOf(const std::vector<RecordedAnswer>& answers, const std::vector<FinishedGame>& games);

// The ISO 8601 week of a date.
WeekTime isoWeekOf(const CivilTime& time);

// The progress screen over whatever is in view; Esc puts the picture back
// and the keys of the screen it came from.
void showProgress(Device& device, ScreenKind returnTo);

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
