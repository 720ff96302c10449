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

constexpr std::array<Choice<WorksheetKind>, 11> kindNames = {{
    {"read-clock", WorksheetKind::readClock},
    {"draw-hands", WorksheetKind::drawHands},
    {"dates", WorksheetKind::dates},
    {"dates-in-use", WorksheetKind::datesInUse},
    {"write-time", WorksheetKind::writeTime},
    {"mixed", WorksheetKind::mixed},
    {"measures", WorksheetKind::measures},
    {"time-in-use", WorksheetKind::timeInUse},
    {"match", WorksheetKind::match},
    {"choose", WorksheetKind::choose},
    {"calendar", WorksheetKind::calendar},
}};
constexpr std::array<Choice<ClockType>, 2> clockNames = {{{"12", ClockType::twelveHour}, {"24", ClockType::twentyFourHour}}};
constexpr std::array<Choice<Paper>, 2> paperNames = {{{"a4", Paper::a4}, {"letter", Paper::letter}}};
constexpr std::array<Choice<FaceStyle>, 3> faceNames = {
    {{"dial", FaceStyle::dial}, {"hour-hand", FaceStyle::hourHand}, {"digital", FaceStyle::digital}}};
// The hour hand alone tells whole and half hours.
constexpr int hourHandLevel = 2;

constexpr std::string_view separatorDot = "  ·  "_cp;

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

// Option values are the same in capitals: "A4", "Lehrbuch".
std::string lowerCase(std::string text) {
    for (char& letter : text) {
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    }
    return text;
}

std::string withoutPadding(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Every option but the kind takes one value; the last of a repeated option counts.
struct RawOptions {
    std::optional<std::string> kind, out, level, clock, form, count, seed, paper, classSize, years, times, face;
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
                                             : option == "--years"   ? &raw.years
                                             : option == "--times"   ? &raw.times
                                             : option == "--face"    ? &raw.face
                                                                     : nullptr;
        if (target == nullptr) return ArgumentError{"unknown option " + quotedText(option) + " for --worksheet (see --help)"};
        if (i + 1 >= arguments.size()) return ArgumentError{quotedText(option) + " needs a value (see --help)"};
        *target = arguments[++i];
    }
    return raw;
}

// "1900-2100", within the calendar's years and in order.
std::optional<std::pair<int, int>> yearRange(std::string_view text) {
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = wholeNumber(text.substr(0, dash));
    const auto last = wholeNumber(text.substr(dash + 1));
    if (!first || !last || *first < firstDateYear || *last > lastDateYear || *first > *last) return std::nullopt;
    return std::pair{static_cast<int>(*first), static_cast<int>(*last)};
}

// "9:30" or "09:30" (or "9.30", as German writes it): 0:00 ... 23:59.
std::optional<TimeOfDay> timeOfDay(std::string_view text) {
    const std::size_t mark = text.find_first_of(":.");
    if (mark == std::string_view::npos || mark == 0 || mark > 2 || text.size() != mark + 3) return std::nullopt;
    const std::string_view hourText = text.substr(0, mark);
    const std::string_view minuteText = text.substr(mark + 1);
    const auto isDigits = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!isDigits(hourText) || !isDigits(minuteText)) return std::nullopt;
    const int hour = std::stoi(std::string(hourText));
    const int minute = std::stoi(std::string(minuteText));
    if (hour > 23 || minute > 59) return std::nullopt;
    return TimeOfDay{hour, minute};
}

// "9:30,10:15,17:45": a sheet's times in order, none twice.
std::variant<std::vector<TimeOfDay>, ArgumentError> teachersTimes(std::string_view text, int largest) {
    std::vector<TimeOfDay> times;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        const std::string_view item = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        const auto time = timeOfDay(item);
        if (!time) {
            return ArgumentError{"--times wants times like 9:30,10:15,17:45 (0:00-23:59), not " + quotedText(item) +
                                 (item == text ? "" : " in " + quotedText(text))};
        }
        if (std::find(times.begin(), times.end(), *time) != times.end()) {
            return ArgumentError{"--times has " + quotedText(item) + " twice: a sheet asks each time once"};
        }
        times.push_back(*time);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (static_cast<int>(times.size()) > largest) {
        return ArgumentError{"--times takes at most " + std::to_string(largest) + " times, not " +
                             std::to_string(times.size())};
    }
    return times;
}

// Level names as the games' panels write them, with their English; level 0,
// which the panels do not offer, asks every hour at the one minute the sheet draws.
struct LevelName {
    std::string_view german;
    std::string_view english;
};
constexpr std::array<LevelName, 6> levelNames = {{
    {"Jede Stunde zur selben Minute", "every hour at the same minute"},
    {"Volle Stunden", "whole hours"},
    {"Halbe Stunden", "half hours"},
    {"Viertelstunden", "quarter hours"},
    {"Alle 5 Minuten", "every five minutes"},
    {"Jede Minute", "every minute"},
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
    ClockTime time{asked.hour, hour, asked.minute, withoutPadding(dayPartName(asked.hour, asked.minute)),
                   timeSentences(clock, asked.hour, asked.minute)};
    time.clockType = clock.clockType;
    return time;
}

// Times one after another as the questions of a game come, drawn again while
// the time is on the sheet already and the level still has others.
// The hour as a sheet of that clock asks it: the 12-hour clock's midnight is 24.
int askedHourOf(ClockType clockType, int hourOfDay) {
    return clockType == ClockType::twelveHour && hourOfDay == 0 ? 24 : hourOfDay;
}

std::vector<ClockTime> chooseTimes(RandomGenerator& random, const WorksheetRequest& request) {
    ClockState clock;
    buildNumberWords(clock);
    clock.level = request.level;
    clock.clockType = request.clockType;
    clock.sprechweise = request.sprechweise;
    if (!request.times.empty()) {
        std::vector<ClockTime> times;
        for (const TimeOfDay& time : request.times) {
            times.push_back(clockTime(clock, {askedHourOf(request.clockType, time.hour), time.minute}));
        }
        return times;
    }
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

// A shuffled order of 0 ... count - 1, not the order itself where there is another.
std::vector<int> shuffledRows(RandomGenerator& random, int count) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = i;
        for (int i = count - 1; i > 0; --i) {
            const int j = drawnBetween(random, 0, i);
            std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
        }
        if (count < 2 || !std::is_sorted(rows.begin(), rows.end())) break;
    }
    return rows;
}

// The everyday sentence of hands at an hour 0-23 of the dial and a minute.
std::string everydaySentence(const WorksheetRequest& request, int hour, int minute) {
    return clockTimeOf(request.clockType, askedHourOf(request.clockType, hour), minute, request.sprechweise)
        .sentences.colloquial;
}

// The face's everyday sentence among two that learners mistake for it: the
// "halb" an hour early (halb zehn read as 8:30), the hands read the wrong way
// round, a quarter of an hour on, an hour on.
ChoiceTask choiceTask(RandomGenerator& random, const ClockTime& time, const WorksheetRequest& request) {
    const int hour = time.hourOfDay();
    const int minute = time.minute;
    const std::string right = time.sentences.colloquial;
    const std::array<std::pair<int, int>, 5> mistakes = {{
        {(hour + 23) % 24, minute},
        {minute / 5, (hour % 12) * 5},
        {(hour + (minute + 15) / 60) % 24, (minute + 15) % 60},
        {(hour + 1) % 24, minute},
        {hour, (minute + 30) % 60},
    }};
    std::vector<std::string> sentences = {right};
    for (const auto& [h, m] : mistakes) {
        const std::string wrong = everydaySentence(request, h, m);
        if (std::find(sentences.begin(), sentences.end(), wrong) == sentences.end()) sentences.push_back(wrong);
        if (sentences.size() == 3) break;
    }
    // Hours further on where the mistakes said the same.
    for (int later = 2; sentences.size() < 3; ++later) {
        const std::string wrong = everydaySentence(request, (hour + later) % 24, minute);
        if (std::find(sentences.begin(), sentences.end(), wrong) == sentences.end()) sentences.push_back(wrong);
    }
    ChoiceTask task{time, {}, 0};
    const std::vector<int> order = shuffledRows(random, 3);
    for (int i = 0; i < 3; ++i) {
        task.sentences[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = sentences[static_cast<std::size_t>(i)];
    }
    task.right = order[0];
    return task;
}

// The exercises a clock sheet asks in turn.
std::vector<ExerciseKind> clockExerciseCycle(WorksheetKind kind) {
    switch (kind) {
    case WorksheetKind::readClock: return {ExerciseKind::readClock};
    case WorksheetKind::drawHands: return {ExerciseKind::drawHands};
    case WorksheetKind::writeTime: return {ExerciseKind::timeToWords, ExerciseKind::wordsToTime};
    case WorksheetKind::match: return {ExerciseKind::matchTime};
    case WorksheetKind::choose: return {ExerciseKind::chooseSentence};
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
        if (kind == ExerciseKind::matchTime) {
            exercises.push_back({kind, MatchTask{time, 0, 0}});
        } else if (kind == ExerciseKind::chooseSentence) {
            exercises.push_back({kind, choiceTask(random, time, request)});
        } else {
            exercises.push_back({kind, time});
        }
    }
    return exercises;
}

// Where a time's hands stand: the 12-hour dial's hour and the minute.
std::pair<int, int> dialTime(const ClockTime& time) { return {time.hourOfDay() % 12, time.minute}; }

// The faces to join stand in groups, each group's digits and sentences in an
// order of their own; no two faces of a group have their hands alike, so
// that every everyday sentence belongs to one face.
void arrangeMatchGroups(RandomGenerator& random, std::vector<Exercise>& exercises) {
    if (exercises.empty() || exercises.front().kind != ExerciseKind::matchTime) return;
    const std::size_t groups = (exercises.size() + matchGroupSize - 1) / matchGroupSize;
    std::vector<std::vector<Exercise>> grouped(groups);
    const auto capacity = [&](std::size_t group) {
        const std::size_t left = exercises.size() - group * matchGroupSize;
        return std::min<std::size_t>(matchGroupSize, left);
    };
    std::vector<Exercise> unplaced;
    for (const Exercise& exercise : exercises) {
        const auto dial = dialTime(std::get<MatchTask>(exercise.task).time);
        bool placed = false;
        for (std::size_t group = 0; group < groups && !placed; ++group) {
            if (grouped[group].size() >= capacity(group)) continue;
            const bool alike = std::any_of(grouped[group].begin(), grouped[group].end(), [&](const Exercise& other) {
                return dialTime(std::get<MatchTask>(other.task).time) == dial;
            });
            if (alike) continue;
            grouped[group].push_back(exercise);
            placed = true;
        }
        if (!placed) unplaced.push_back(exercise);
    }
    // A level with fewer hand positions than a group has faces leaves some over.
    for (const Exercise& exercise : unplaced) {
        for (std::size_t group = 0; group < groups; ++group) {
            if (grouped[group].size() < capacity(group)) {
                grouped[group].push_back(exercise);
                break;
            }
        }
    }
    exercises.clear();
    for (std::vector<Exercise>& group : grouped) {
        const int size = static_cast<int>(group.size());
        const std::vector<int> digitsRows = shuffledRows(random, size);
        const std::vector<int> sentenceRows = shuffledRows(random, size);
        for (int row = 0; row < size; ++row) {
            auto& task = std::get<MatchTask>(group[static_cast<std::size_t>(row)].task);
            task.digitsRow = digitsRows[static_cast<std::size_t>(row)];
            task.sentenceRow = sentenceRows[static_cast<std::size_t>(row)];
            exercises.push_back(group[static_cast<std::size_t>(row)]);
        }
    }
}

std::vector<Exercise> dateExercises(RandomGenerator& random, const WorksheetRequest& request) {
    std::vector<Exercise> exercises;
    while (static_cast<int>(exercises.size()) < request.count) {
        const std::string date = dateText(randomDate(random, request.firstYear, request.lastYear));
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

std::vector<Exercise> dateInUseExercises(RandomGenerator& random, const WorksheetRequest& request) {
    const int count = request.count;
    std::vector<Exercise> exercises;
    // Every day of the year a sheet names, a span's last day too: none twice.
    std::set<std::pair<int, int>> daysNamed;
    while (static_cast<int>(exercises.size()) < count) {
        const DateUse use = dateUseCycle[exercises.size() % dateUseCycle.size()];
        const std::chrono::year_month_day date = randomDate(random, request.firstYear, request.lastYear);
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

// Questions about one month, answered from its printed sheet: a day's
// weekday, how many of a weekday the month has, which day the first ... last
// of a weekday is, and once how many days the month has.
enum class CalendarQuestion { weekdayOfDay, weekdayCount, nthWeekday, monthLength };
constexpr auto calendarCycle = std::to_array<CalendarQuestion>(
    {CalendarQuestion::weekdayOfDay, CalendarQuestion::weekdayCount, CalendarQuestion::nthWeekday});
constexpr std::size_t monthLengthQuestionAt = 5;
constexpr auto nthWords = std::to_array<std::string_view>({"erste", "zweite", "dritte", "vierte"});
constexpr int lastOfMonth = 5;  // "der letzte Montag"

MonthLayout monthLayout(int year, int month) {
    MonthLayout layout{monthNameOf(month) + " " + std::to_string(year), {}, {}};
    // The calendar counts weekdays from Samstag (0): Montag is 2.
    for (int column = 0; column < 7; ++column) layout.weekdays[static_cast<std::size_t>(column)] = weekdayNameOf((column + 2) % 7);
    const int firstColumn = firstColumnOf(dateText(month, 1, year), FirstWeekday::montag);
    for (int day = 1; day <= monthLength(month, year); ++day) layout.days.push_back(sheetCellOf(day, firstColumn));
    return layout;
}

CalendarTask calendarTask(RandomGenerator& random, CalendarQuestion question, int year, int month) {
    const int length = monthLength(month, year);
    const auto weekdayOfDay = [&](int day) { return weekdayOf(dayNumber(std::chrono::year{year} / month / day)); };
    CalendarTask task{year, month, "", "", monthLayout(year, month)};
    switch (question) {
    case CalendarQuestion::weekdayOfDay: {
        const int day = drawnBetween(random, 1, length);
        task.question = "Welcher Wochentag ist der " + std::to_string(day) + ".?";
        task.answer = weekdayNameOf(weekdayOfDay(day));
        break;
    }
    case CalendarQuestion::weekdayCount: {
        const int weekday = drawnBetween(random, 0, 6);
        int count = 0;
        for (int day = 1; day <= length; ++day) count += weekdayOfDay(day) == weekday ? 1 : 0;
        task.question = "Wie viele " + weekdayNameOf(weekday) + "e hat der Monat?";
        task.answer = std::to_string(count);
        break;
    }
    case CalendarQuestion::nthWeekday: {
        const int weekday = drawnBetween(random, 0, 6);
        const int nth = drawnBetween(random, 1, lastOfMonth);
        std::vector<int> days;
        for (int day = 1; day <= length; ++day) {
            if (weekdayOfDay(day) == weekday) days.push_back(day);
        }
        const int day = nth == lastOfMonth ? days.back() : days[static_cast<std::size_t>(nth - 1)];
        const std::string_view nthWord = nth == lastOfMonth ? "letzte" : nthWords[static_cast<std::size_t>(nth - 1)];
        task.question = "Der Wievielte ist der " + std::string(nthWord) + " " + weekdayNameOf(weekday) + "?";
        task.answer = "der " + std::to_string(day) + ".";
        break;
    }
    case CalendarQuestion::monthLength:
        task.question = "Wie viele Tage hat der Monat?";
        task.answer = std::to_string(length);
        break;
    }
    return task;
}

std::vector<Exercise> calendarExercises(RandomGenerator& random, const WorksheetRequest& request) {
    const std::chrono::year_month_day date = randomDate(random, request.firstYear, request.lastYear);
    std::vector<Exercise> exercises;
    // A question asked already moves the cycle on: a month has only seven
    // weekdays to count.
    std::size_t movedOn = 0;
    while (static_cast<int>(exercises.size()) < request.count) {
        const CalendarQuestion question = exercises.size() == monthLengthQuestionAt
                                              ? CalendarQuestion::monthLength
                                              : calendarCycle[(exercises.size() + movedOn) % calendarCycle.size()];
        const Exercise exercise{ExerciseKind::calendarQuestion,
                                calendarTask(random, question, yearOf(date), monthOf(date))};
        if (std::find(exercises.begin(), exercises.end(), exercise) == exercises.end()) {
            exercises.push_back(exercise);
        } else {
            ++movedOn;
        }
    }
    return exercises;
}

// The room to write each use takes: its longest answer, with the longest year words.
std::array<int, dateUses> longestDatesInUse(int firstYear, int lastYear) {
    int longestYear = firstYear;
    for (int year = firstYear; year <= lastYear; ++year) {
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
    return kind != WorksheetKind::dates && kind != WorksheetKind::datesInUse && kind != WorksheetKind::measures &&
           kind != WorksheetKind::calendar;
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

int largestCount(WorksheetKind kind) {
    if (kind == WorksheetKind::dates) return 48;
    return kind == WorksheetKind::calendar ? largestCalendarCount : 24;
}

std::variant<WorksheetRequest, ArgumentError> parseWorksheetArguments(std::span<const std::string> arguments) {
    auto collected = collectOptions(arguments);
    if (auto* error = std::get_if<ArgumentError>(&collected)) return *error;
    const RawOptions& raw = std::get<RawOptions>(collected);
    WorksheetRequest request;

    const auto kind = chosen(lowerCase(raw.kind.value_or("")), kindNames);
    if (!kind) {
        return ArgumentError{"--worksheet wants read-clock, draw-hands, write-time, mixed, match, choose, dates, dates-in-use, "
                             "time-in-use, calendar or measures, not " +
                             quotedText(raw.kind.value_or(""))};
    }
    request.kind = *kind;
    if (!raw.out || raw.out->empty()) return ArgumentError{"--worksheet needs --out FILE.pdf (or - for standard output)"};
    request.outPath = *raw.out;

    if (!usesClock(request.kind) && (raw.level || raw.clock || raw.form)) {
        return ArgumentError{"--level, --clock and --form are for read-clock, draw-hands, write-time, mixed, match, choose and "
                             "time-in-use, not " +
                             std::string(kindName(request.kind))};
    }
    if (raw.level) {
        const auto level = wholeNumber(*raw.level);
        if (!level || *level < 0 || *level > 5) return ArgumentError{"--level wants 0-5, not " + quotedText(*raw.level)};
        request.level = static_cast<int>(*level);
    }
    if (raw.clock) {
        const auto clockType = chosen(lowerCase(*raw.clock), clockNames);
        if (!clockType) return ArgumentError{"--clock wants 12 or 24, not " + quotedText(*raw.clock)};
        request.clockType = *clockType;
    }
    if (raw.form) {
        const auto form = sprechweiseFromWord(lowerCase(*raw.form));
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
        const auto paper = chosen(lowerCase(*raw.paper), paperNames);
        if (!paper) return ArgumentError{"--paper wants a4 or letter, not " + quotedText(*raw.paper)};
        request.paper = *paper;
    }
    if (raw.face) {
        const bool readsFaces = request.kind == WorksheetKind::readClock || request.kind == WorksheetKind::mixed ||
                                request.kind == WorksheetKind::match || request.kind == WorksheetKind::choose;
        if (!readsFaces) {
            return ArgumentError{"--face is for read-clock, mixed, match and choose, not " +
                                 std::string(kindName(request.kind))};
        }
        const auto face = chosen(lowerCase(*raw.face), faceNames);
        if (!face) return ArgumentError{"--face wants dial, hour-hand or digital, not " + quotedText(*raw.face)};
        if (*face == FaceStyle::digital && request.kind == WorksheetKind::match) {
            return ArgumentError{"--face digital is not for match, whose faces are joined to their digits"};
        }
        request.face = *face;
        if (request.face == FaceStyle::hourHand) {
            if (raw.level && (request.level < 1 || request.level > hourHandLevel)) {
                return ArgumentError{"--face hour-hand shows whole and half hours: --level 1 or 2, not " +
                                     quotedText(*raw.level)};
            }
            if (!raw.level) request.level = hourHandLevel;
        }
    }
    if (raw.years) {
        if (request.kind != WorksheetKind::dates && request.kind != WorksheetKind::datesInUse &&
            request.kind != WorksheetKind::calendar) {
            return ArgumentError{"--years is for dates, dates-in-use and calendar, not " + std::string(kindName(request.kind))};
        }
        const auto years = yearRange(*raw.years);
        if (!years) {
            return ArgumentError{"--years wants FROM-TO, years " + std::to_string(firstDateYear) + "-" +
                                 std::to_string(lastDateYear) + " with FROM not after TO, not " + quotedText(*raw.years)};
        }
        request.firstYear = years->first;
        request.lastYear = years->second;
    }
    if (raw.times) {
        if (!usesClock(request.kind) || request.kind == WorksheetKind::timeInUse) {
            return ArgumentError{"--times is for read-clock, draw-hands, write-time, mixed, match and choose, not " +
                                 std::string(kindName(request.kind))};
        }
        if (raw.level || raw.count || raw.classSize) {
            return ArgumentError{"--times gives the sheet's times and their count: leave out --level, --count and --class"};
        }
        auto times = teachersTimes(*raw.times, largestCount(request.kind));
        if (auto* error = std::get_if<ArgumentError>(&times)) return *error;
        request.times = std::get<std::vector<TimeOfDay>>(times);
        request.count = static_cast<int>(request.times.size());
        for (const TimeOfDay& time : request.times) {
            if (request.face == FaceStyle::hourHand && time.minute % 30 != 0) {
                return ArgumentError{"--face hour-hand shows whole and half hours, not " + std::to_string(time.hour) + ":" +
                                     twoDigits(time.minute)};
            }
        }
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

SentenceLengths longestSentences(std::span<const TimeOfDay> times, ClockType clockType, Sprechweise sprechweise) {
    SentenceLengths longest{0, 0};
    for (const TimeOfDay& time : times) {
        const ClockTime asked = clockTimeOf(clockType, askedHourOf(clockType, time.hour), time.minute, sprechweise);
        longest.official = std::max(longest.official, static_cast<int>(asked.sentences.official.size()));
        longest.colloquial = std::max(longest.colloquial, static_cast<int>(asked.sentences.colloquial.size()));
    }
    return longest;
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

std::string levelLine(int level, ClockType clockType, Sprechweise sprechweise, bool ownTimes) {
    const LevelName& name = levelNames[static_cast<std::size_t>(level)];
    const std::string clockName =
        clockType == ClockType::twelveHour ? "12-Stunden-Uhr (12-hour clock)" : "24-Stunden-Uhr (24-hour clock)";
    const std::string times = ownTimes ? std::string("Eigene Uhrzeiten (your teacher's times)")
                                       : "Stufe " + std::to_string(level) + ": " + std::string(name.german) + " (" +
                                             std::string(name.english) + ")";
    return times + std::string(separatorDot) + clockName + std::string(separatorDot) +
           std::string(sprechweiseName(sprechweise));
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
    Worksheet sheet{request.kind,        request.paper, request.level, request.clockType, request.sprechweise, seed, 0, {},
                    !request.times.empty(), request.face, std::nullopt};
    RandomGenerator random;
    random.seedRandom(static_cast<double>(seed));
    switch (request.kind) {
    case WorksheetKind::dates: sheet.exercises = dateExercises(random, request); break;
    case WorksheetKind::measures: sheet.exercises = measureExercises(random, request.count); return sheet;
    case WorksheetKind::datesInUse: sheet.exercises = dateInUseExercises(random, request); break;
    case WorksheetKind::calendar: sheet.exercises = calendarExercises(random, request); break;
    case WorksheetKind::timeInUse:
        for (TimeInUseTask& task :
             timeInUseTasks(random, request.count, request.level, request.clockType, request.sprechweise)) {
            sheet.exercises.push_back({ExerciseKind::timeInUse, std::move(task)});
        }
        break;
    default: sheet.exercises = clockExercises(random, request); break;
    }
    // The first exercise is worked on the sheet, where there are others to do.
    if (sheet.exercises.size() > 1) {
        sheet.example = sheet.exercises.front();
        sheet.exercises.erase(sheet.exercises.begin());
    }
    arrangeMatchGroups(random, sheet.exercises);
    return sheet;
}

// Sheet n of a class is made from seed + n - 1, so a single sheet with a seed
// is the first of a class set with it; a sheet like an earlier one is made
// again from the next seed.
WorksheetSet makeWorksheets(const WorksheetRequest& request, std::uint32_t seed) {
    WorksheetSet set{seed, {},
                     !usesClock(request.kind) ? SentenceLengths{0, 0}
                     : request.times.empty()  ? longestSentences(request.level, request.clockType, request.sprechweise)
                                              : longestSentences(request.times, request.clockType, request.sprechweise),
                     longestDateSentence(),
                     request.kind == WorksheetKind::datesInUse ? longestDatesInUse(request.firstYear, request.lastYear)
                                                                : std::array<int, dateUses>{},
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
