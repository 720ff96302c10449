// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

#include "calendar/dates.h"
#include "calendar/month_sheet.h"
#include "conversion/conversion_tables.h"
#include "conversion/measure_sentences.h"
#include "device/cp437.h"
#include "device/display.h"
#include "device/random.h"
#include "games/games.h"
#include "german/date_sentences.h"
#include "german/number_words.h"
#include "io/arguments.h"
#include "io/quoted_text.h"
#include "io/signal_held_back.h"
#include "io/whole_file.h"
#include "worksheet/worksheet_pdf.h"

namespace quendolin {

namespace {

constexpr std::array<Choice<WorksheetKind>, 8> kindNames = {{
    {"read-clock", WorksheetKind::readClock},
    {"draw-hands", WorksheetKind::drawHands},
    {"dates", WorksheetKind::dates},
    {"dates-in-use", WorksheetKind::datesInUse},
    {"write-time", WorksheetKind::writeTime},
    {"mixed", WorksheetKind::mixed},
    {"measures", WorksheetKind::measures},
    {"time-in-use", WorksheetKind::timeInUse},
}};
constexpr std::array<Choice<ClockType>, 2> clockNames = {{{"12", ClockType::twelveHour}, {"24", ClockType::twentyFourHour}}};
constexpr std::array<Choice<Paper>, 2> paperNames = {{{"a4", Paper::a4}, {"letter", Paper::letter}}};

constexpr std::uint32_t seedsPicked = 100000;  // a picked seed has at most five digits
// Draws before a class set settles for a sheet like an earlier one (a level
// with few times and a short sheet has few different sheets).
constexpr int classSheetAttempts = 200;

std::string_view kindName(WorksheetKind kind) { return nameOf(kind, kindNames); }

// "lehrbuch, alltag or sued-ost": the German room's words for the Sprechweisen.
std::string formWords() {
    std::string words;
    for (std::size_t i = 0; i < allSprechweisen.size(); ++i) {
        if (i > 0) words += i + 1 == allSprechweisen.size() ? " or " : ", ";
        words += sprechweiseWord(allSprechweisen[i]);
    }
    return words;
}

std::string withoutPadding(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Every option but the kind takes one value; the last of a repeated option counts.
struct RawOptions {
    std::optional<std::string> kind, out, level, clock, form, count, seed, paper, classSize;
};

std::variant<RawOptions, ArgumentError> collectOptions(std::span<const std::string> arguments) {
    RawOptions raw;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        std::optional<std::string>* target = option == "--worksheet" ? &raw.kind
                                             : option == "--out"     ? &raw.out
                                             : option == "--level"   ? &raw.level
                                             : option == "--clock"   ? &raw.clock
                                             : option == "--form"    ? &raw.form
                                             : option == "--count"   ? &raw.count
                                             : option == "--seed"    ? &raw.seed
                                             : option == "--paper"   ? &raw.paper
                                             : option == "--class"   ? &raw.classSize
                                                                     : nullptr;
        if (target == nullptr) return ArgumentError{"unknown option " + quotedText(option) + " for --worksheet (see --help)"};
        if (i + 1 >= arguments.size()) return ArgumentError{quotedText(option) + " needs a value (see --help)"};
        *target = arguments[++i];
    }
    return raw;
}

// Level names as the games' panels write them, with their English.
struct LevelName {
    std::string_view german;
    std::string_view english;
};
constexpr std::array<LevelName, 6> levelNames = {{
    {"Stunden, jede zur selben Minute", "whole hours, every one at the same minute"},
    {"Stunden", "whole hours"},
    {"Halbe Stunden", "half hours"},
    {"Viertel Stunden", "quarter hours"},
    {"Alle fünf Minuten"_cp, "every five minutes"},
    {"Alle Minuten", "every minute"},
}};
// The minutes a level asks, as the games draw them; level 0 keeps one minute.
constexpr std::array<int, 6> minuteSteps = {60, 60, 30, 15, 5, 1};

constexpr std::array<std::string_view, 7> englishWeekdays = {"Saturday", "Sunday",   "Monday", "Tuesday",
                                                             "Wednesday", "Thursday", "Friday"};

// The measures: the conversion tables' categories a sheet asks, with the
// range of the values it gives (classroom numbers, within each table's own).
struct MeasureRange {
    Category category;
    int americanLowest, americanHighest;
    int metricLowest, metricHighest;
};
constexpr std::array<MeasureRange, 5> measureRanges = {{
    {Category::temperature, -4, 104, -20, 40},
    {Category::distance, 1, 100, 1, 160},
    {Category::weight, 1, 220, 1, 100},
    {Category::liquidMeasure, 1, 25, 1, 100},
    {Category::speed, 5, 80, 10, 130},
}};
// Sentences under the tables: of the tables' categories, whose formulas the
// sheet prints, and of body height, whose rule it prints over them.
constexpr int sentencesPerSheet = 4;
bool sentenceOnSheet(Category category) {
    if (category == Category::bodyHeight) return true;
    return std::any_of(measureRanges.begin(), measureRanges.end(),
                       [&](const MeasureRange& range) { return range.category == category; });
}
// 1 ft = 12 in; in = cm / 2.54, exactly, to whole inches.
constexpr int inchesPerFoot = 12;

ConversionDirection directionOf(bool metricGiven) {
    return metricGiven ? ConversionDirection::fromMetric : ConversionDirection::fromAmerican;
}

int drawnBetween(RandomGenerator& random, int lowest, int highest) {
    return lowest + static_cast<int>(random.randomUnit() * (highest - lowest + 1));
}

ClockTime clockTime(const ClockState& clock, QuestionTime asked) {
    const int hour = hourOnGameClock(clock.clockType, asked.hour);
    TimeSentences sentences = timeSentences(clock, asked.hour, asked.minute);
    // The time of day's own 24-hour sentence: "einundzwanzig Uhr", not "neun Uhr" in the evening.
    sentences.official = timeSentences(asked.hour % 24, asked.minute).official;
    return {asked.hour, hour, asked.minute, withoutPadding(dayPartName(asked.hour, asked.minute)), sentences};
}

// Times one after another as the questions of a game come, drawn again while
// the time is on the sheet already and the level still has others.
std::vector<ClockTime> chooseTimes(RandomGenerator& random, const WorksheetRequest& request) {
    ClockState clock;
    buildNumberWords(clock);
    clock.level = request.level;
    clock.clockType = request.clockType;
    clock.sprechweise = request.sprechweise;
    // Level 0 keeps the previous question's minute; a sheet's first question
    // has none before it, so it draws the minute that all of them keep.
    int minute = request.level == 0 ? chooseQuestionTime(random, 5, clock.clockType, 0).minute : 0;
    const auto distinct = static_cast<std::size_t>(distinctTimes(request.level, request.clockType));
    std::vector<ClockTime> times;
    std::vector<ClockTime> round;  // since every time was last used
    for (int i = 0; i < request.count; ++i) {
        if (round.size() == distinct) round.clear();
        ClockTime time;
        do {
            const QuestionTime asked = chooseQuestionTime(random, clock.level, clock.clockType, minute);
            minute = asked.minute;
            time = clockTime(clock, asked);
        } while (std::find(round.begin(), round.end(), time) != round.end());
        round.push_back(time);
        times.push_back(time);
    }
    return times;
}

// The exercises a clock sheet asks in turn.
std::vector<ExerciseKind> clockExerciseCycle(WorksheetKind kind) {
    switch (kind) {
    case WorksheetKind::readClock: return {ExerciseKind::readClock};
    case WorksheetKind::drawHands: return {ExerciseKind::drawHands};
    case WorksheetKind::writeTime: return {ExerciseKind::timeToWords, ExerciseKind::wordsToTime};
    default:
        return {ExerciseKind::readClock, ExerciseKind::timeToWords, ExerciseKind::drawHands, ExerciseKind::wordsToTime};
    }
}

std::vector<Exercise> clockExercises(RandomGenerator& random, const WorksheetRequest& request) {
    const std::vector<ExerciseKind> cycle = clockExerciseCycle(request.kind);
    std::vector<Exercise> exercises;
    int wordsGiven = 0;
    for (ClockTime& time : chooseTimes(random, request)) {
        const ExerciseKind kind = cycle[exercises.size() % cycle.size()];
        // Sentence-to-digits questions give the official sentence and the
        // colloquial one, with its time of day, in turn.
        if (kind == ExerciseKind::wordsToTime) time.givesColloquial = wordsGiven++ % 2 == 1;
        exercises.push_back({kind, time});
    }
    return exercises;
}

std::vector<Exercise> dateExercises(RandomGenerator& random, int count) {
    std::vector<Exercise> exercises;
    while (static_cast<int>(exercises.size()) < count) {
        const std::string date = dateText(randomDate(random, firstDateYear, lastDateYear));
        const Exercise exercise{ExerciseKind::date, DateTask{date, weekdayOf(dayNumber(date)), answerSentence(date)}};
        if (std::find(exercises.begin(), exercises.end(), exercise) == exercises.end()) exercises.push_back(exercise);
    }
    return exercises;
}

// A number on paper with a 0 before the point and every place its rounding
// keeps: "26.50", "0.30", "-4"; no blank for a sign.
std::string paperFixed(long long scaled, int places) {
    const std::string text = fixedText(scaled, places);
    return text.front() == ' ' ? text.substr(1) : text;
}

// The American side of a sentence's measure, worked as the sheet tells the
// pupil: by the printed formula and rounding, a height by its printed rule.
MeasureSentenceTask sentenceTask(const MeasureSentence& sentence) {
    MeasureSentenceTask task{sentence.category, sentence.written, {}, {}};
    const std::string unit(categoryTable(sentence.category).american.symbol);
    if (sentence.category == Category::bodyHeight) {
        const long long inches = formulaEquivalent(Category::bodyHeight, ConversionDirection::fromMetric,
                                                   sentence.metricScaled, sentence.decimals);
        task.blank = "____ ft ____ in";
        task.answer = std::to_string(inches / inchesPerFoot) + " ft " + std::to_string(inches % inchesPerFoot) + " in";
        return task;
    }
    const long long worked = formulaEquivalent(sentence.category, ConversionDirection::fromMetric,
                                               sentence.metricScaled, sentence.decimals);
    task.blank = "______ " + unit;
    task.answer = paperFixed(worked, measurePlaces(sentence.category, true)) + " " + unit;
    return task;
}

std::vector<Exercise> sentenceExercises(RandomGenerator& random) {
    std::vector<const MeasureSentence*> candidates;
    for (const MeasureSentence& sentence : measureSentences()) {
        if (sentenceOnSheet(sentence.category)) candidates.push_back(&sentence);
    }
    std::vector<Exercise> exercises;
    while (static_cast<int>(exercises.size()) < sentencesPerSheet && !candidates.empty()) {
        const auto at = static_cast<std::size_t>(drawnBetween(random, 0, static_cast<int>(candidates.size()) - 1));
        exercises.push_back({ExerciseKind::measureSentence, sentenceTask(*candidates[at])});
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return exercises;
}

std::vector<Exercise> measureExercises(RandomGenerator& random, int count) {
    std::vector<Exercise> exercises;
    while (static_cast<int>(exercises.size()) < count) {
        const MeasureRange& entry = measureRanges[exercises.size() % measureRanges.size()];
        const bool metricGiven = random.randomUnit() < 0.5;
        const int base = metricGiven ? drawnBetween(random, entry.metricLowest, entry.metricHighest)
                                     : drawnBetween(random, entry.americanLowest, entry.americanHighest);
        // The key works each row as the pupil does: by the formula printed
        // under the table, rounded as the note beside it says.
        const std::string answer = paperFixed(formulaEquivalent(entry.category, directionOf(metricGiven), base),
                                              measurePlaces(entry.category, metricGiven));
        const Exercise exercise{ExerciseKind::measure, MeasureTask{entry.category, metricGiven, std::to_string(base), answer}};
        if (std::find(exercises.begin(), exercises.end(), exercise) == exercises.end()) exercises.push_back(exercise);
    }
    // One table a category, in the order of the categories.
    std::stable_sort(exercises.begin(), exercises.end(), [](const Exercise& a, const Exercise& b) {
        const auto menuPlace = [](const Exercise& e) {
            const CategoryTable& table = categoryTable(std::get<MeasureTask>(e.task).category);
            return std::pair{table.menuPage, table.menuRow};
        };
        return menuPlace(a) < menuPlace(b);
    });
    for (Exercise& sentence : sentenceExercises(random)) exercises.push_back(std::move(sentence));
    return exercises;
}

// The uses in turn down a sheet.
constexpr auto dateUseCycle = std::to_array<DateUse>({DateUse::on, DateUse::onWeekday, DateUse::span, DateUse::letter});
static_assert(dateUseCycle.size() == dateUses, "every use down a sheet");
// A span is a stay or a holiday of at most two weeks within one month.
constexpr int longestSpanDays = 14;
// A span names no year, so no 29 February: its month is a common year's.
constexpr int commonYear = 2001;

std::string dayAndMonthDigits(int day, int month) { return twoDigits(day) + "." + twoDigits(month) + "."; }

std::string dateInUseAnswer(DateUse use, int weekday, int day, int month, int year, int lastDay) {
    switch (use) {
    case DateUse::on: return spokenDayAndMonth(DateLead::am, day, month) + " " + yearWords(year);
    case DateUse::onWeekday: return spokenDateInUse(weekday, day, month, year);
    case DateUse::span: return spokenDaySpan(day, lastDay, month);
    case DateUse::letter: return spokenDayAndMonth(DateLead::den, day, month) + " " + yearWords(year);
    }
    throw std::logic_error("no such date use");
}

std::vector<Exercise> dateInUseExercises(RandomGenerator& random, int count) {
    std::vector<Exercise> exercises;
    // Every day of the year a sheet names, a span's last day too: none twice.
    std::set<std::pair<int, int>> daysNamed;
    while (static_cast<int>(exercises.size()) < count) {
        const DateUse use = dateUseCycle[exercises.size() % dateUseCycle.size()];
        const std::chrono::year_month_day date = randomDate(random, firstDateYear, lastDateYear);
        int day = dayOf(date);
        int lastDay = 0;
        if (use == DateUse::span) {
            const int length = monthLength(monthOf(date), commonYear);
            day = std::min(day, length - 1);
            lastDay = drawnBetween(random, day + 1, std::min(length, day + longestSpanDays));
        }
        std::vector<std::pair<int, int>> named = {{monthOf(date), day}};
        if (lastDay > 0) named.push_back({monthOf(date), lastDay});
        if (std::any_of(named.begin(), named.end(), [&](const auto& d) { return daysNamed.contains(d); })) continue;
        daysNamed.insert(named.begin(), named.end());
        exercises.push_back({ExerciseKind::dateInUse, dateInUseTask(use, day, monthOf(date), yearOf(date), lastDay)});
    }
    return exercises;
}

// The room to write each use takes: its longest answer, with the longest year words.
std::array<int, dateUses> longestDatesInUse() {
    int longestYear = firstDateYear;
    for (int year = firstDateYear; year <= lastDateYear; ++year) {
        if (yearWords(year).size() > yearWords(longestYear).size()) longestYear = year;
    }
    std::array<int, dateUses> longest{};
    for (std::size_t index = 0; index < dateUseCycle.size(); ++index) {
        const DateUse use = dateUseCycle[index];
        std::size_t characters = 0;
        const auto consider = [&](int weekday, int day, int month, int lastDay) {
            characters = std::max(characters, dateInUseAnswer(use, weekday, day, month, longestYear, lastDay).size());
        };
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                if (use == DateUse::span) {
                    for (int lastDay = day + 1; lastDay <= 31; ++lastDay) consider(0, day, month, lastDay);
                } else {
                    for (int weekday = 0; weekday < (use == DateUse::onWeekday ? 7 : 1); ++weekday) consider(weekday, day, month, 0);
                }
            }
        }
        longest[static_cast<std::size_t>(use)] = static_cast<int>(characters);
    }
    return longest;
}

int longestDateSentence() {
    std::size_t longest = 0;
    for (int weekday = 0; weekday < 7; ++weekday) {
        for (int month = 1; month <= 12; ++month) longest = std::max(longest, writtenDate(weekday, 28, month, "2000").size());
    }
    return static_cast<int>(longest);
}

}  // namespace

ClockTime clockTimeOf(ClockType clockType, int askedHour, int minute, Sprechweise sprechweise) {
    ClockState clock;
    buildNumberWords(clock);
    clock.clockType = clockType;
    clock.sprechweise = sprechweise;
    return clockTime(clock, {askedHour, minute});
}

bool usesClock(WorksheetKind kind) {
    return kind != WorksheetKind::dates && kind != WorksheetKind::datesInUse && kind != WorksheetKind::measures;
}

DateInUseTask dateInUseTask(DateUse use, int day, int month, int year, int lastDay) {
    const int weekday = weekdayOf(dayNumber(std::chrono::year{year} / month / day));
    if (use != DateUse::span) lastDay = 0;
    const std::string digits = dayAndMonthDigits(day, month) + std::to_string(year);
    std::string given;
    switch (use) {
    case DateUse::on: given = "on " + digits; break;
    case DateUse::onWeekday: given = "on " + std::string(englishWeekday(weekday)) + ", " + digits; break;
    case DateUse::span: given = "from " + dayAndMonthDigits(day, month) + " to " + dayAndMonthDigits(lastDay, month); break;
    case DateUse::letter: given = "a letter dated " + digits; break;
    }
    return {use, day, month, year, lastDay, weekday, given, dateInUseAnswer(use, weekday, day, month, year, lastDay)};
}

int largestCount(WorksheetKind kind) { return kind == WorksheetKind::dates ? 48 : 24; }

std::variant<WorksheetRequest, ArgumentError> parseWorksheetArguments(std::span<const std::string> arguments) {
    auto collected = collectOptions(arguments);
    if (auto* error = std::get_if<ArgumentError>(&collected)) return *error;
    const RawOptions& raw = std::get<RawOptions>(collected);
    WorksheetRequest request;

    const auto kind = chosen(raw.kind.value_or(""), kindNames);
    if (!kind) {
        return ArgumentError{"--worksheet wants read-clock, draw-hands, write-time, mixed, dates, dates-in-use, time-in-use or measures, not " +
                             quotedText(raw.kind.value_or(""))};
    }
    request.kind = *kind;
    if (!raw.out || raw.out->empty()) return ArgumentError{"--worksheet needs --out FILE.pdf (or - for standard output)"};
    request.outPath = *raw.out;

    if (!usesClock(request.kind) && (raw.level || raw.clock || raw.form)) {
        return ArgumentError{"--level, --clock and --form are for read-clock, draw-hands, write-time, mixed and time-in-use, not " +
                             std::string(kindName(request.kind))};
    }
    if (raw.level) {
        const auto level = wholeNumber(*raw.level);
        if (!level || *level < 0 || *level > 5) return ArgumentError{"--level wants 0-5, not " + quotedText(*raw.level)};
        request.level = static_cast<int>(*level);
    }
    if (raw.clock) {
        const auto clockType = chosen(*raw.clock, clockNames);
        if (!clockType) return ArgumentError{"--clock wants 12 or 24, not " + quotedText(*raw.clock)};
        request.clockType = *clockType;
    }
    if (raw.form) {
        const auto form = sprechweiseFromWord(*raw.form);
        if (!form) return ArgumentError{"--form wants " + formWords() + ", not " + quotedText(*raw.form)};
        request.sprechweise = *form;
    }
    if (raw.count) {
        const int largest = largestCount(request.kind);
        const auto count = wholeNumber(*raw.count);
        if (!count || *count < 1 || *count > largest) {
            return ArgumentError{"--count wants 1-" + std::to_string(largest) + " for " +
                                 std::string(kindName(request.kind)) + ", not " + quotedText(*raw.count)};
        }
        request.count = static_cast<int>(*count);
    }
    if (raw.seed) {
        const auto seed = wholeNumber(*raw.seed);
        if (!seed || *seed < 0 || *seed > 0xFFFFFFFFLL) {
            return ArgumentError{"--seed wants a whole number 0-4294967295, not " + quotedText(*raw.seed)};
        }
        request.seed = static_cast<std::uint32_t>(*seed);
    }
    if (raw.paper) {
        const auto paper = chosen(*raw.paper, paperNames);
        if (!paper) return ArgumentError{"--paper wants a4 or letter, not " + quotedText(*raw.paper)};
        request.paper = *paper;
    }
    if (raw.classSize) {
        const auto size = wholeNumber(*raw.classSize);
        if (!size || *size < 1 || *size > largestClassSize) {
            return ArgumentError{"--class wants 1-" + std::to_string(largestClassSize) + " sheets, not " +
                                 quotedText(*raw.classSize)};
        }
        request.classSize = static_cast<int>(*size);
    }
    return request;
}

int distinctTimes(int level, ClockType clockType) {
    (void)clockType;  // 0-23 and 1-24: both clocks ask 24 hours of the day
    return 24 * 60 / minuteSteps[static_cast<std::size_t>(level)];
}

SentenceLengths longestSentences(int level, ClockType clockType, Sprechweise sprechweise) {
    ClockState clock;
    buildNumberWords(clock);
    clock.clockType = clockType;
    clock.sprechweise = sprechweise;
    const int firstHour = clockType == ClockType::twelveHour ? 1 : 0;
    // Level 0's minute is any minute until the sheet draws it.
    const int step = level == 0 ? 1 : minuteSteps[static_cast<std::size_t>(level)];
    SentenceLengths longest{0, 0};
    for (int hour = firstHour; hour < firstHour + 24; ++hour) {
        for (int minute = 0; minute < 60; minute += step) {
            const ClockTime time = clockTime(clock, {hour, minute});
            longest.official = std::max(longest.official, static_cast<int>(time.sentences.official.size()));
            longest.colloquial = std::max(longest.colloquial, static_cast<int>(time.sentences.colloquial.size()));
        }
    }
    return longest;
}

std::string levelLine(int level, ClockType clockType, Sprechweise sprechweise) {
    const LevelName& name = levelNames[static_cast<std::size_t>(level)];
    const std::string clockName = clockType == ClockType::twelveHour ? "12-Stunden Uhr (12-hour clock, with the time of day)"
                                                                     : "24-Stunden Uhr (24-hour clock)";
    std::string line = "Stufe " + std::to_string(level) + ": " + std::string(name.german) + " (" +
                       std::string(name.english) + ")  ·  "_cp + clockName;
    if (sprechweise != Sprechweise::lehrbuch) line += "  ·  "_cp + std::string(sprechweiseName(sprechweise));
    return line;
}

std::string_view englishWeekday(int weekday) { return englishWeekdays[static_cast<std::size_t>(weekday)]; }

MeasureColumns measureColumns(Category category) {
    const CategoryTable& table = categoryTable(category);
    return {table.american.paperName, table.metric.paperName, table.american.symbol, table.metric.symbol};
}

std::string measureFormula(Category category, bool metricGiven) {
    const ConversionDirection direction = directionOf(metricGiven);
    std::string formula(conversionOf(category, direction).paperFormula);
    if (const std::size_t factorAt = formula.find('#'); factorAt != std::string::npos) {
        formula.replace(factorAt, 1, formulaFactorText(category, direction));
    }
    return formula;
}

int measurePlaces(Category category, bool metricGiven) { return conversionOf(category, directionOf(metricGiven)).places; }

// The generator is seeded as the games seed it, and the times come one after
// another as the questions of one game do.
Worksheet makeWorksheet(const WorksheetRequest& request, std::uint32_t seed) {
    Worksheet sheet{request.kind, request.paper, request.level, request.clockType, request.sprechweise, seed, 0, {}};
    RandomGenerator random;
    random.seedRandom(static_cast<double>(seed));
    switch (request.kind) {
    case WorksheetKind::dates: sheet.exercises = dateExercises(random, request.count); break;
    case WorksheetKind::measures: sheet.exercises = measureExercises(random, request.count); break;
    case WorksheetKind::datesInUse: sheet.exercises = dateInUseExercises(random, request.count); break;
    case WorksheetKind::timeInUse:
        for (TimeInUseTask& task :
             timeInUseTasks(random, request.count, request.level, request.clockType, request.sprechweise)) {
            sheet.exercises.push_back({ExerciseKind::timeInUse, std::move(task)});
        }
        break;
    default: sheet.exercises = clockExercises(random, request); break;
    }
    return sheet;
}

// Sheet n of a class is made from seed + n - 1, so a single sheet with a seed
// is the first of a class set with it; a sheet like an earlier one is made
// again from the next seed.
WorksheetSet makeWorksheets(const WorksheetRequest& request, std::uint32_t seed) {
    WorksheetSet set{seed, {},
                     usesClock(request.kind) ? longestSentences(request.level, request.clockType, request.sprechweise)
                                             : SentenceLengths{0, 0},
                     longestDateSentence(),
                     request.kind == WorksheetKind::datesInUse ? longestDatesInUse() : std::array<int, dateUses>{},
                     request.kind == WorksheetKind::timeInUse
                         ? longestTimeInUseAnswers(request.level, request.clockType, request.sprechweise)
                         : std::array<int, timeInUseExercises>{}};
    const int sheets = request.classSize.value_or(1);
    std::uint32_t next = seed;
    for (int number = 1; number <= sheets; ++number) {
        Worksheet sheet = makeWorksheet(request, next++);
        for (int attempt = 1; attempt < classSheetAttempts; ++attempt) {
            const bool repeated = std::any_of(set.sheets.begin(), set.sheets.end(), [&](const Worksheet& earlier) {
                return earlier.exercises == sheet.exercises;
            });
            if (!repeated) break;
            sheet = makeWorksheet(request, next++);
        }
        sheet.number = request.classSize ? number : 0;
        set.sheets.push_back(std::move(sheet));
    }
    return set;
}

namespace {

// Standard output written whole, or a line saying why not (a reader that
// went away early, `| head`, is EPIPE rather than the end of the process).
void writeStandardOutput(std::string_view bytes) {
    const SignalHeldBack closedPipeIsAnError(SIGPIPE);
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            throw std::runtime_error(std::string("cannot write the worksheet to standard output: ") +
                                     std::strerror(count < 0 ? errno : ENOSPC));
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

int runWorksheetCommand(std::span<const std::string> arguments) {
    const auto parsed = parseWorksheetArguments(arguments);
    if (const auto* error = std::get_if<ArgumentError>(&parsed)) {
        std::cerr << "quendolin: " << error->message << "\n";
        return 2;
    }
    const WorksheetRequest& request = std::get<WorksheetRequest>(parsed);
    const bool toStandardOutput = request.outPath == standardOutputName;
    if (toStandardOutput && ::isatty(STDOUT_FILENO) == 1) {
        std::cerr << "quendolin: --out - writes the PDF to standard output, which is a terminal here: pipe it on (| lp) "
                     "or give --out FILE.pdf\n";
        return 2;
    }
    const std::uint32_t seed = request.seed.value_or(std::random_device{}() % seedsPicked);
    const WorksheetSet set = makeWorksheets(request, seed);
    try {
        const std::string pdf = worksheetPdf(set);
        if (toStandardOutput) {
            writeStandardOutput(pdf);
        } else {
            writeWholeFile(request.outPath, pdf);
        }
    } catch (const std::runtime_error& failure) {
        std::cerr << "quendolin: " << failure.what() << "\n";
        return 1;
    }
    // Standard output holds the PDF; what was written goes to the error stream then.
    std::ostream& report = toStandardOutput ? std::cerr : std::cout;
    const std::string where = toStandardOutput ? "to standard output" : quotedText(request.outPath, 256);
    if (request.classSize) {
        report << "quendolin: wrote " << *request.classSize << " " << kindName(request.kind) << " worksheets " << where
               << " (--seed " << seed << " --class " << *request.classSize << ")\n";
    } else {
        report << "quendolin: wrote " << kindName(request.kind) << " worksheet " << where << " (--seed " << seed << ")\n";
    }
    return 0;
}

}  // namespace quendolin
