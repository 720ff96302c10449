// SPDX-License-Identifier: GPL-3.0-or-later
// Printable worksheets with answer keys: clock faces to read, faces to draw
// the hands on, times in digits and in words, dates to write out, measures to
// convert, dates to write in words as they are used; one sheet or a class
// set of different sheets. The exercises are
// chosen and worded by the clock, the games, the calendar and the conversion
// tables themselves; this module lays them out on paper.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "clock/clock.h"
#include "conversion/conversion_tables.h"
#include "worksheet/time_in_use_sheet.h"

namespace quendolin {

enum class WorksheetKind { readClock, drawHands, dates, writeTime, mixed, measures, datesInUse, timeInUse };
enum class Paper { a4, letter };

// `--out -`: the PDF goes to standard output.
inline constexpr std::string_view standardOutputName = "-";

struct WorksheetRequest {
    WorksheetKind kind = WorksheetKind::readClock;
    std::string outPath;
    int level = 4;  // "Alle fünf Minuten"
    ClockType clockType = ClockType::twentyFourHour;
    // How the key says the colloquial sentence.
    Sprechweise sprechweise = Sprechweise::lehrbuch;
    int count = 12;
    std::optional<std::uint32_t> seed;  // none: one is picked and printed on the key
    Paper paper = Paper::a4;
    std::optional<int> classSize;  // a class set of this many different sheets
};

// One line for the learner's teacher, without the program's name.
struct ArgumentError {
    std::string message;
};

// The arguments of `quendolin --worksheet ...`, program name left off.
std::variant<WorksheetRequest, ArgumentError> parseWorksheetArguments(std::span<const std::string> arguments);

inline constexpr int firstDateYear = 1583;
inline constexpr int lastDateYear = 2100;
inline constexpr int largestClassSize = 40;

// The most exercises a sheet takes.
int largestCount(WorksheetKind kind);
bool usesClock(WorksheetKind kind);

// What one exercise asks of the pupil.
enum class ExerciseKind {
    readClock,    // a face with its hands: write both sentences
    drawHands,    // both sentences: draw the hands on an empty face
    timeToWords,  // the time in digits: write both sentences
    wordsToTime,  // one sentence: write the time in digits
    date,         // a weekday and a date in digits: write the calendar's sentence
    measure,      // one side of a conversion table's row: write the other
    dateInUse,    // a date in digits and how it is used: write it in words after am, vom ... bis zum or den
    measureSentence,  // a German sentence with a measure: write it in American units
    timeInUse,    // a time in use: its digits, its words, or a duration in words
};

struct ClockTime {
    int askedHour;  // as drawn: 1-24 on the 12-hour clock, 0-23 on the 24-hour one
    int hour;       // on the game's clock, as the hands show it
    int minute;
    std::string dayPart;  // code page 437, no padding
    // The official sentence is the 24-hour one of the time of day, on either
    // clock; the colloquial one is the game's clock's.
    TimeSentences sentences;
    bool givesColloquial = false;  // wordsToTime: the sentence given
    int hourOfDay() const { return askedHour % 24; }
    bool operator==(const ClockTime& other) const { return askedHour == other.askedHour && minute == other.minute; }
};

struct DateTask {
    std::string date;  // mm-dd-yyyy, as the calendar holds it
    int weekday;       // 0 Saturday ... 6 Friday, as the calendar counts
    std::string sentence;
    bool operator==(const DateTask& other) const { return date == other.date; }
};

// How a date stands in a sentence: "am dritten Oktober ...", "am Mittwoch,
// dem dritten Oktober ...", "vom ersten bis zum dritten Mai", and a letter's
// "den dritten Oktober ...".
enum class DateUse { on, onWeekday, span, letter };  // letter last: the count below
inline constexpr std::size_t dateUses = static_cast<std::size_t>(DateUse::letter) + 1;

struct DateInUseTask {
    DateUse use;
    int day;
    int month;
    int year;     // not asked in a span, which stays within its month
    int lastDay;  // a span's; 0 otherwise
    int weekday;  // 0 Saturday ... 6 Friday
    std::string given;   // "on 03.10.1990", code page 437
    std::string answer;  // "am dritten Oktober neunzehnhundertneunzig", code page 437
    bool operator==(const DateInUseTask& other) const {
        return use == other.use && day == other.day && month == other.month && year == other.year &&
               lastDay == other.lastDay;
    }
};
// The exercise of a date in use, worded by the German room: a span from day
// to lastDay of the month, any other use the date alone (lastDay unread).
DateInUseTask dateInUseTask(DateUse use, int day, int month, int year, int lastDay = 0);

// A row of a conversion table: the pupil is given one side and writes the other.
struct MeasureTask {
    Category category;
    bool metricGiven;
    std::string given;   // the number text of the given side
    std::string answer;  // and of the other, worked by the printed formula and rounding
    bool operator==(const MeasureTask& other) const {
        return category == other.category && metricGiven == other.metricGiven && given == other.given;
    }
};

// An everyday German sentence with a measure, as Germans write it: the
// pupil writes the measure in American units.
struct MeasureSentenceTask {
    Category category;
    std::string given;   // "Ich bin 1,80 m groß.", code page 437
    std::string blank;   // what the pupil fills in: "____ ft ____ in"
    std::string answer;  // worked as the sheet says: "5 ft 11 in"
    bool operator==(const MeasureSentenceTask& other) const { return given == other.given; }
};

struct Exercise {
    ExerciseKind kind;
    std::variant<ClockTime, DateTask, MeasureTask, DateInUseTask, MeasureSentenceTask, TimeInUseTask> task;
    bool operator==(const Exercise&) const = default;
};

// The longest sentences a level can ask, in characters, which size the room to write.
struct SentenceLengths {
    int official;
    int colloquial;
};

struct Worksheet {
    WorksheetKind kind;
    Paper paper;
    int level;
    ClockType clockType;
    Sprechweise sprechweise;
    std::uint32_t seed;  // this sheet's own
    int number;          // "Blatt 1" ... in a class set; 0 for a single sheet
    std::vector<Exercise> exercises;
};

// A single sheet or a class set, with one answer key for all.
struct WorksheetSet {
    std::uint32_t seed;  // the request's, which makes the whole set again
    std::vector<Worksheet> sheets;
    SentenceLengths longest;  // of the level, on every sheet alike
    int longestDate;          // characters of the longest date sentence
    // Characters of the longest answer of each DateUse in the years a sheet asks.
    std::array<int, dateUses> longestInUse;
    // Characters of the longest answer of each TimeInUseExercise at the level.
    std::array<int, timeInUseExercises> longestTimeInUse;
};

// The exercises of a request whose seed is set. No time, date or row repeats on
// a sheet while the level has others left; the sheets of a class differ.
WorksheetSet makeWorksheets(const WorksheetRequest& request, std::uint32_t seed);
Worksheet makeWorksheet(const WorksheetRequest& request, std::uint32_t seed);

// A time as a sheet of that clock asks it, with its sentences.
ClockTime clockTimeOf(ClockType clockType, int askedHour, int minute,
                      Sprechweise sprechweise = Sprechweise::lehrbuch);

// How many different times the level and the clock can ask.
int distinctTimes(int level, ClockType clockType);
SentenceLengths longestSentences(int level, ClockType clockType, Sprechweise sprechweise);

// The title line of a level on the sheet, German with its English.
std::string levelLine(int level, ClockType clockType, Sprechweise sprechweise);
// "Saturday" for the calendar's weekday 0.
std::string_view englishWeekday(int weekday);
// The measures' headers and rounding, for the sheet and its key.
struct MeasureColumns {
    std::string_view american;
    std::string_view metric;
    std::string_view americanUnit;
    std::string_view metricUnit;
};
MeasureColumns measureColumns(Category category);
// The formula printed under a table for the conversion from the given side,
// in UTF-8: "km = 1.609 × mi".
std::string measureFormula(Category category, bool metricGiven);
int measurePlaces(Category category, bool metricGiven);

// Runs `quendolin --worksheet ...`: 0 written, 1 output not written, 2 bad arguments.
int runWorksheetCommand(std::span<const std::string> arguments);

}  // namespace quendolin
