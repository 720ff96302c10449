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

#include "calendar/month_sheet.h"
#include "clock/clock.h"
#include "conversion/conversion_tables.h"
#include "worksheet/time_in_use_sheet.h"

namespace quendolin {

enum class WorksheetKind { readClock, drawHands, dates, writeTime, mixed, measures, datesInUse, timeInUse, match, choose, calendar };
enum class Paper { a4, letter };
// How a face to read shows its time: a dial with both hands, a dial with the
// hour hand alone (whole and half hours, for beginners), or digits on a
// seven-segment display.
enum class FaceStyle { dial, hourHand, digital };

// `--out -`: the PDF goes to standard output.
inline constexpr std::string_view standardOutputName = "-";

// A time of day as a teacher gives it: 0:00 ... 23:59.
struct TimeOfDay {
    int hour;
    int minute;
    bool operator==(const TimeOfDay&) const = default;
};

inline constexpr int firstDateYear = 1583;  // the calendar's first and last
inline constexpr int lastDateYear = 9999;
// The years a dates sheet asks unless told: the years a pupil meets.
inline constexpr int defaultFirstYear = 1900;
inline constexpr int defaultLastYear = 2100;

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
    int firstYear = defaultFirstYear;  // of the dates kinds
    int lastYear = defaultLastYear;
    // A teacher's own times, asked in this order; none: the level chooses.
    std::vector<TimeOfDay> times;
    FaceStyle face = FaceStyle::dial;
};

// One line for the learner's teacher, without the program's name.
struct ArgumentError {
    std::string message;
};

// The arguments of `quendolin --worksheet ...`, program name left off.
std::variant<WorksheetRequest, ArgumentError> parseWorksheetArguments(std::span<const std::string> arguments);

inline constexpr int largestClassSize = 40;
inline constexpr int largestCalendarCount = 12;  // the questions under one month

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
    matchTime,    // a face, and its digits and its sentence among others: join them with lines
    chooseSentence,  // a face and three sentences: tick the one it shows
    calendarQuestion,  // a question to answer from the month printed on the sheet
    measureSentence,  // a German sentence with a measure: write it in American units
    timeInUse,    // a time in use: its digits, its words, or a duration in words
};

struct ClockTime {
    int askedHour;  // as drawn: 1-24 on the 12-hour clock, 0-23 on the 24-hour one
    int hour;       // on the game's clock, as the hands show it and its digits write it
    int minute;
    std::string dayPart;  // code page 437, no padding
    // Both sentences as the game's clock says them: on the 12-hour clock
    // "neun Uhr fünfzig" in the evening too.
    TimeSentences sentences;
    bool givesColloquial = false;  // wordsToTime: the sentence given
    ClockType clockType = ClockType::twentyFourHour;
    int hourOfDay() const { return askedHour % 24; }
    // The 24-hour clock's answers tell the morning from the evening, which the
    // hands and the everyday sentence do not; the 12-hour clock's do not.
    bool needsDayPart() const { return clockType != ClockType::twelveHour; }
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

// One face of a group to join: its digits stand in row digitsRow of the
// group's middle column, its sentence in row sentenceRow of the last.
struct MatchTask {
    ClockTime time;
    int digitsRow;
    int sentenceRow;
    bool operator==(const MatchTask& other) const { return time == other.time; }
};
inline constexpr int matchGroupSize = 4;

// A face and three everyday sentences, one of them the face's.
struct ChoiceTask {
    ClockTime time;
    std::array<std::string, 3> sentences;  // code page 437
    int right;                             // 0-2
    bool operator==(const ChoiceTask& other) const { return time == other.time; }
};

// The month as the calendar lays it out, Montag first, for the sheet to print.
struct MonthLayout {
    std::string heading;                    // "Mai 2027", code page 437
    std::array<std::string, 7> weekdays;    // over the columns, "Montag" first
    std::vector<SheetCell> days;            // day 1 ... the last
};

// A question about the printed month, as German asks it, with its short answer.
struct CalendarTask {
    int year;
    int month;
    std::string question;  // "Welcher Wochentag ist der 14.?", code page 437
    std::string answer;    // "Dienstag"
    MonthLayout layout;
    bool operator==(const CalendarTask& other) const { return question == other.question; }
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
    std::variant<ClockTime, DateTask, MeasureTask, DateInUseTask, MeasureSentenceTask, TimeInUseTask, MatchTask, ChoiceTask, CalendarTask> task;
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
    bool ownTimes;  // a teacher's times, not the level's
    FaceStyle face;  // of the faces to read
    // The first of the exercises asked for, worked on the sheet before the
    // others, its answer in grey; not counted, not in the key. The measures'
    // tables and a sheet of one exercise have none.
    std::optional<Exercise> example;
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
SentenceLengths longestSentences(std::span<const TimeOfDay> times, ClockType clockType, Sprechweise sprechweise);

// The title line of a level on the sheet, German with its English; a
// teacher's own times name no level.
std::string levelLine(int level, ClockType clockType, Sprechweise sprechweise, bool ownTimes = false);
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
