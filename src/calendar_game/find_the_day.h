// SPDX-License-Identifier: GPL-3.0-or-later
// "Finde den Tag!", the calendar's game: a date given in a German sentence,
// read or heard, is found on the month sheet; or the weekday of a date is
// picked from the header. Twenty questions end with the report card every
// game ends with.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "calendar/calendar_program.h"

namespace quendolin {

struct Device;
class RandomGenerator;

enum class DateGiven { read, heard };         // "Lesen" / "Hören"
enum class MonthGiven { given, toFind };      // the sheet of the asked month, or of the game's start
enum class RoundKind { findDay, findWeekday };

struct FindTheDaySettings {
    DateGiven dateGiven = DateGiven::read;
    MonthGiven monthGiven = MonthGiven::given;
    RoundKind roundKind = RoundKind::findDay;
    bool practiseWeaknesses = false;          // "Üben: Schwächen"
};

// One question: the asked date and, for a day, the sentence pattern it stands in.
struct DayQuestion {
    std::chrono::year_month_day date;
    std::size_t pattern;
};
// A day of `year` in one of the sentences, or a date of 1950-2050 for the
// weekday round; the same draws whatever was answered before.
DayQuestion drawQuestion(RandomGenerator& random, RoundKind kind, int year);
// "Wir treffen uns am dreiundzwanzigsten März." (said, and written in a read game);
// for the weekday round "Welcher Wochentag ist der dritte Oktober neunzehnhundertneunzig?".
std::string spokenQuestion(const DayQuestion& question, RoundKind kind);
// The weekday round on screen: "Welcher Wochentag ist der 3. Oktober 1990?".
std::string writtenQuestion(const DayQuestion& question, RoundKind kind);
std::size_t questionPatternCount();
// With "Üben: Schwächen": the date drawn as drawQuestion draws it, and the
// sentence the one whose kind the learner's practice boxes say is due.
DayQuestion drawPracticeQuestion(Device& device, RoundKind kind, int year);
// The record's name of a question's kind ("meet-am" ... "weekday").
std::string_view dateKindOf(const DayQuestion& question, RoundKind kind);

// The game's state, in one place: the settings outlive a game, the rest is
// read back by checks while one runs.
struct FindTheDayState {
    FindTheDaySettings settings;
    int questionNumber = 0;  // 1-20 while a question is asked
    int rightCount = 0;
    int wrongCount = 0;
};
FindTheDayState& findTheDayState();

// Settings panel, twenty questions, the report card; back to the sheet's date.
void runFindTheDay(Device& device, std::chrono::year_month_day date);
inline constexpr CalendarGames calendarGames{runFindTheDay};

}  // namespace quendolin
