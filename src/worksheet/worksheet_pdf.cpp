// SPDX-License-Identifier: GPL-3.0-or-later
// The pupils' pages: each exercise a block that takes its room on the page,
// the blocks flowing down the pages of their sheet; then the answer key.
#include "worksheet/worksheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "worksheet/worksheet_drawing.h"

namespace quendolin {

namespace {

using namespace pdf;

constexpr PageSize a4Size = {595.276, 841.890};
constexpr PageSize letterSize = {612.0, 792.0};

// Handwriting: a line per 13 mm for 5 mm letters with their ascenders and
// descenders; a letter with its share of the spaces is about as wide as high.
constexpr double xHeight = handwritingXHeightMillimetres * mm;
constexpr double linePitch = 2.6 * xHeight;
constexpr double handwrittenCharacter = xHeight;
constexpr double roomAboveFirstLine = 1.8 * xHeight;
constexpr double roomBelowLastLine = 0.8 * xHeight;
constexpr double blockGap = 4.0 * mm;

constexpr double labelWidth = 22.0;  // "12." before an exercise
constexpr double readFaceDiameter = 44.0 * mm;
constexpr double drawFaceDiameter = 52.0 * mm;
constexpr double digitsColumnWidth = 64.0;

// "24.12.1999" from the calendar's 12-24-1999.
std::string dateInDigits(const std::string& date) {
    return date.substr(3, 2) + "." + date.substr(0, 2) + "." + date.substr(6);
}

Titles titlesOf(WorksheetKind kind) {
    switch (kind) {
    case WorksheetKind::readClock:
        return {"Wie spät ist es?"_cp, "Look at each clock. Write the time in words two ways: the official way, then the everyday way."};
    case WorksheetKind::drawHands:
        return {"Zeichne die Zeiger!", "Read each time. Draw a short hand for the hour and a long hand for the minutes."};
    case WorksheetKind::writeTime:
        return {"Uhrzeiten", "Write each time in words, the official way and the everyday way. Write each sentence as a time."};
    case WorksheetKind::mixed:
        return {"Uhrzeiten", "Read the clocks and draw the hands. Write the times in words, and the sentences as times."};
    case WorksheetKind::dates:
        return {"Der Wievielte ist heute?", "Write each date as a German sentence. Start with the day of the week."};
    case WorksheetKind::match:
        return {"Was passt zusammen?", "Join each clock to its time in digits, then the time to its sentence, with lines."};
    case WorksheetKind::choose:
        return {"Welcher Satz stimmt?", "Look at each clock. Tick the sentence that tells its time."};
    case WorksheetKind::calendar:
        return {"Der Kalender", "Look at the calendar. Answer each question in German."};
    case WorksheetKind::measures:
        return {"Maße und Gewichte"_cp, "Fill in the tables with the formulas under them, rounded as they say."};
    case WorksheetKind::datesInUse:
        return {"Am Wievielten?", "Write each date in words, the way you say it: am ..., vom ... bis zum ..., or den ... on a letter."};
    case WorksheetKind::timeInUse:
        return {"Um wie viel Uhr?", "Write the time in each sentence in digits. Write each time in digits in words. Write how long it is in words."};
    }
    return {};
}

// The room to write: lines for the longest sentence of the level, each
// sentence starting on a line of its own.

int linesFor(int characters, double lineWidth) {
    return std::max(1, static_cast<int>(std::ceil(characters * handwrittenCharacter / lineWidth)));
}

struct WritingRoom {
    double x;
    double width;
    int lines;
    double height() const { return roomAboveFirstLine + (lines - 1) * linePitch + roomBelowLastLine; }
};

WritingRoom sentencesRoom(const WorksheetSet& set, double x, double right) {
    const double width = right - x;
    return {x, width, linesFor(set.longest.official, width) + linesFor(set.longest.colloquial, width)};
}

void drawWritingLines(cairo_t* cr, const WritingRoom& room, double top) {
    for (int line = 0; line < room.lines; ++line) {
        const double y = top + roomAboveFirstLine + line * linePitch;
        strokeLine(cr, room.x, y, room.x + room.width, y, 0.6);
    }
}

// The exercises' blocks: what each takes on the page, and how it is drawn.

struct Block {
    double x;
    double y;
    double width;
    std::string label;  // "12.", or none for the worked example
    FaceStyle face;     // of a face to read
};

struct BlockShape {
    bool halfWidth;
    double height;
};

constexpr double wordsToTimeHeight = 15.0 * mm;
constexpr double dateGivenHeight = 14.0;
constexpr double tableHeaderHeight = 20.0;
constexpr double tableRowHeight = 10.0 * mm;
constexpr double tableNotesHeight = 26.0;

// Measures stand in one table per category, its rows the exercises together.
std::size_t tableRows(const Worksheet& sheet, std::size_t first) {
    std::size_t last = first;
    const Category category = std::get<MeasureTask>(sheet.exercises[first].task).category;
    while (last < sheet.exercises.size() && sheet.exercises[last].kind == ExerciseKind::measure &&
           std::get<MeasureTask>(sheet.exercises[last].task).category == category)
        ++last;
    return last - first;
}

// The sentences under the tables stand in one block.
std::size_t sentenceRows(const Worksheet& sheet, std::size_t first) {
    std::size_t last = first;
    while (last < sheet.exercises.size() && sheet.exercises[last].kind == ExerciseKind::measureSentence) ++last;
    return last - first;
}
// The exercises a block holds: a table's rows, the sentences together, else one.
std::size_t rowsOfBlock(const Worksheet& sheet, std::size_t first) {
    switch (sheet.exercises[first].kind) {
    case ExerciseKind::measure: return tableRows(sheet, first);
    case ExerciseKind::measureSentence: return sentenceRows(sheet, first);
    default: return 1;
    }
}
constexpr double sentenceNoteHeight = 30.0;
// The rule over them, in UTF-8 for its ÷; the body heights' key follows it exactly.
constexpr std::array<std::string_view, 2> sentencesNote = {
    "Write each measure in American units with the formulas above, rounded as they say;",
    "a height: in = cm ÷ 2.54 (round to whole inches), 1 ft = 12 in."};
constexpr double sentenceRowHeight = 9.0 * mm;
// Each exercise of the time in use has room for its own longest answer.
int longestTimeInUse(const WorksheetSet& set, const Exercise& exercise) {
    return set.longestTimeInUse[static_cast<std::size_t>(std::get<TimeInUseTask>(exercise.task).exercise)];
}

// Each use has room for its own longest answer, whatever the date.
int longestInUse(const WorksheetSet& set, const Exercise& exercise) {
    return set.longestInUse[static_cast<std::size_t>(std::get<DateInUseTask>(exercise.task).use)];
}

// Faces to join: a row each, the face with its time of day under it; the
// group's digits and sentences in the middle and last columns, a dot beside
// each to join from and to.
constexpr double matchFaceDiameter = 22.0 * mm;
constexpr double matchRowHeight = matchFaceDiameter + 20.0;
constexpr double matchDigitsColumn = 0.40;  // of the width
constexpr double matchSentenceColumn = 0.64;
constexpr double matchDigitsWidth = 70.0;
constexpr double dotRadius = 2.2;
constexpr double dotGap = 9.0;
// A face and three sentences to tick.
constexpr double chooseFaceDiameter = 36.0 * mm;
constexpr double tickBoxSize = 4.0 * mm;

// A month sheet over its questions, on every page of its sheet, and a
// question a row with the line for its answer.
constexpr double monthHeadingHeight = 24.0;
constexpr double weekdayRowHeight = 18.0;
constexpr double dayCellHeight = 24.0;
constexpr int weekRows = 6;
constexpr double monthSheetHeight = monthHeadingHeight + weekdayRowHeight + weekRows * dayCellHeight + 12.0;
constexpr double calendarQuestionHeight = 26.0;
constexpr double answerLineWidth = 130.0;

// The worked example's heading above it.
constexpr double exampleHeadingHeight = 14.0;

BlockShape exerciseShape(const WorksheetSet& set, const Worksheet& sheet, const Exercise& exercise, std::size_t index,
                         Paper paper) {
    const double width = bodyWidth(paper);
    switch (exercise.kind) {
    case ExerciseKind::readClock: {
        const WritingRoom room = sentencesRoom(set, margin + labelWidth + readFaceDiameter + columnGap, margin + width);
        return {false, std::max(readFaceDiameter + 20.0, room.height()) + blockGap};
    }
    case ExerciseKind::timeToWords: {
        const WritingRoom room = sentencesRoom(set, margin + labelWidth + digitsColumnWidth + columnGap, margin + width);
        return {false, room.height() + blockGap};
    }
    case ExerciseKind::drawHands: return {true, 34.0 + drawFaceDiameter + blockGap};
    case ExerciseKind::wordsToTime: return {false, wordsToTimeHeight + blockGap};
    case ExerciseKind::date: {
        const int lines = linesFor(set.longestDate, width - labelWidth);
        return {false, dateGivenHeight + lines * linePitch + roomBelowLastLine + blockGap};
    }
    case ExerciseKind::dateInUse: {
        const int lines = linesFor(longestInUse(set, exercise), width - labelWidth);
        return {false, dateGivenHeight + lines * linePitch + roomBelowLastLine + blockGap};
    }
    case ExerciseKind::timeInUse: {
        const int lines = linesFor(longestTimeInUse(set, exercise), width - labelWidth);
        return {false, dateGivenHeight + lines * linePitch + roomBelowLastLine + blockGap};
    }
    case ExerciseKind::measure: {
        const auto rows = static_cast<double>(tableRows(sheet, index));
        return {false, tableHeaderHeight + rows * tableRowHeight + tableNotesHeight + blockGap};
    }
    case ExerciseKind::matchTime: {
        // A group's last row leaves the gap to the next group.
        const bool lastOfGroup = (index + 1) % matchGroupSize == 0 || index + 1 == sheet.exercises.size();
        return {false, matchRowHeight + (lastOfGroup ? blockGap : 0.0)};
    }
    case ExerciseKind::chooseSentence: return {false, chooseFaceDiameter + blockGap};
    case ExerciseKind::calendarQuestion: return {false, calendarQuestionHeight};
    case ExerciseKind::measureSentence: {
        const auto rows = static_cast<double>(sentenceRows(sheet, index));
        return {false, sentenceNoteHeight + rows * sentenceRowHeight + blockGap};
    }
    }
    return {false, 0};
}

BlockShape blockShape(const WorksheetSet& set, const Worksheet& sheet, const PlacedExercise& placed, Paper paper) {
    if (!placed.example) return exerciseShape(set, sheet, sheet.exercises[placed.exercise], placed.exercise, paper);
    BlockShape shape = exerciseShape(set, sheet, *sheet.example, 0, paper);
    shape.height += exampleHeadingHeight;
    return shape;
}

// A face's time of day where the answers need it and the face does not give
// it: a seven-segment display shows the hour of the day.
bool dayPartShown(const ClockTime& time, FaceStyle face) { return time.needsDayPart() && face != FaceStyle::digital; }

void drawLabel(cairo_t* cr, const Block& block) { showText(cr, block.label, block.x, block.y + 14, 11, true); }

void drawReadClock(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const ClockTime& time = clockOf(exercise);
    const FacePlace face = faceAt(block.x + labelWidth, block.y, readFaceDiameter);
    drawFaceToRead(cr, face, time, block.face);
    if (dayPartShown(time, block.face)) showText(cr, time.dayPart, face.centreX, block.y + readFaceDiameter + 13, 9.5, false, Align::centre);
    const double linesX = block.x + labelWidth + readFaceDiameter + columnGap;
    drawWritingLines(cr, sentencesRoom(set, linesX, block.x + block.width), block.y);
}

void drawTimeToWords(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise,
                     const Block& block) {
    drawLabel(cr, block);
    showText(cr, digitsOf(clockOf(exercise)), block.x + labelWidth, block.y + roomAboveFirstLine, 18, true);
    const double linesX = block.x + labelWidth + digitsColumnWidth + columnGap;
    drawWritingLines(cr, sentencesRoom(set, linesX, block.x + block.width), block.y);
}

void drawDrawHands(cairo_t* cr, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const std::vector<std::string> lines = sentenceLines(clockOf(exercise).sentences);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        showText(cr, lines[line], block.x + labelWidth, block.y + 14 + 14 * static_cast<double>(line), 10.5, false,
                 Align::left, block.width - labelWidth - 6);
    }
    drawFace(cr, faceAt(block.x + (block.width - drawFaceDiameter) / 2, block.y + 34, drawFaceDiameter), std::nullopt);
}

constexpr double digitBoxWidth = 15.0 * mm;
constexpr double digitBoxHeight = 11.0 * mm;

void drawWordsToTime(cairo_t* cr, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const ClockTime& time = clockOf(exercise);
    // Without its time of day the colloquial sentence names two times of the
    // 24-hour clock's day; the 12-hour clock's digits are the same for both.
    std::string given = time.givesColloquial ? time.sentences.colloquial : time.sentences.official;
    if (time.givesColloquial && time.needsDayPart()) given += "  (" + time.dayPart + ")";
    const double boxesWidth = 2 * digitBoxWidth + 14;
    const double right = block.x + block.width;
    showText(cr, given, block.x + labelWidth, block.y + 14, 11.5, false, Align::left,
             block.width - labelWidth - boxesWidth - columnGap);
    const double boxTop = block.y + 2;
    strokeBox(cr, right - boxesWidth, boxTop, digitBoxWidth, digitBoxHeight, 0.8);
    showText(cr, ":", right - digitBoxWidth - 7, boxTop + digitBoxHeight * 0.7, 16, true, Align::centre);
    strokeBox(cr, right - digitBoxWidth, boxTop, digitBoxWidth, digitBoxHeight, 0.8);
}

void drawDate(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const DateTask& date = std::get<DateTask>(exercise.task);
    showText(cr, std::string(englishWeekday(date.weekday)) + ", " + dateInDigits(date.date), block.x + labelWidth,
             block.y + 14, 12, true);
    const WritingRoom room{block.x + labelWidth, block.width - labelWidth, linesFor(set.longestDate, block.width - labelWidth)};
    for (int line = 0; line < room.lines; ++line) {
        const double y = block.y + dateGivenHeight + (line + 1) * linePitch;
        strokeLine(cr, room.x, y, room.x + room.width, y, 0.6);
    }
}

void drawDateInUse(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    showText(cr, std::get<DateInUseTask>(exercise.task).given, block.x + labelWidth, block.y + 14, 12, true);
    const WritingRoom room{block.x + labelWidth, block.width - labelWidth,
                           linesFor(longestInUse(set, exercise), block.width - labelWidth)};
    for (int line = 0; line < room.lines; ++line) {
        const double y = block.y + dateGivenHeight + (line + 1) * linePitch;
        strokeLine(cr, room.x, y, room.x + room.width, y, 0.6);
    }
}

// The given text, and lines under it for the longest answer of its exercise.
void drawTimeInUse(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    showText(cr, std::get<TimeInUseTask>(exercise.task).given, block.x + labelWidth, block.y + 14, 12, true);
    const int lines = linesFor(longestTimeInUse(set, exercise), block.width - labelWidth);
    for (int line = 0; line < lines; ++line) {
        const double y = block.y + dateGivenHeight + (line + 1) * linePitch;
        strokeLine(cr, block.x + labelWidth, y, block.x + block.width, y, 0.6);
    }
}

std::string placesNote(int places) {
    if (places == 0) return "whole numbers";
    return std::to_string(places) + (places == 1 ? " decimal place" : " decimal places");
}

void drawMeasureTable(cairo_t* cr, const Worksheet& sheet, std::size_t first, const Block& block) {
    const std::size_t rows = tableRows(sheet, first);
    const Category category = std::get<MeasureTask>(sheet.exercises[first].task).category;
    const MeasureColumns columns = measureColumns(category);
    const double cellWidth = (block.width - labelWidth) / 2;
    const double left = block.x + labelWidth;
    const double top = block.y;
    showText(cr, std::string(columns.american) + " (" + std::string(columns.americanUnit) + ")", left + cellWidth / 2,
             top + 14, 11, true, Align::centre);
    showText(cr, std::string(columns.metric) + " (" + std::string(columns.metricUnit) + ")", left + cellWidth * 1.5,
             top + 14, 11, true, Align::centre);
    const double rowsTop = top + tableHeaderHeight;
    for (std::size_t row = 0; row < rows; ++row) {
        const MeasureTask& task = std::get<MeasureTask>(sheet.exercises[first + row].task);
        const double y = rowsTop + tableRowHeight * static_cast<double>(row);
        showText(cr, numberLabel(first + row), block.x, y + tableRowHeight * 0.65, 11, true);
        for (int column = 0; column < 2; ++column) {
            const double x = left + cellWidth * column;
            strokeBox(cr, x, y, cellWidth, tableRowHeight, 0.8);
            const bool metricColumn = column == 1;
            const std::string_view unit = metricColumn ? columns.metricUnit : columns.americanUnit;
            showText(cr, unit, x + cellWidth - 6, y + tableRowHeight * 0.65, 10, false, Align::right);
            // The number stands clear of its unit, however wide the unit.
            if (metricColumn == task.metricGiven) {
                const double unitLeft = x + cellWidth - 6 - textWidth(cr, unit, 10);
                showText(cr, task.given, std::min(x + cellWidth - 30, unitLeft - 8), y + tableRowHeight * 0.68, 13, true,
                         Align::right);
            }
        }
    }
    const double notesTop = rowsTop + tableRowHeight * static_cast<double>(rows);
    for (int line = 0; line < 2; ++line) {
        const bool metricGiven = line == 1;
        const std::string from = std::string(metricGiven ? columns.metricUnit : columns.americanUnit);
        const std::string to = std::string(metricGiven ? columns.americanUnit : columns.metricUnit);
        showUtf8Text(cr,
                     cp437ToUtf8(from + " to " + to + ":  ") + measureFormula(category, metricGiven) + "   (round to " +
                         placesNote(measurePlaces(category, metricGiven)) + ")",
                     left, notesTop + 11 + 11 * line, 8.5);
    }
}

// The rule over the sentences, then each sentence with the blank for its American measure.
void drawMeasureSentences(cairo_t* cr, const Worksheet& sheet, std::size_t first, const Block& block) {
    for (std::size_t line = 0; line < sentencesNote.size(); ++line) {
        showUtf8Text(cr, std::string(sentencesNote[line]), block.x + labelWidth, block.y + 10 + 11 * static_cast<double>(line),
                     9.5);
    }
    const std::size_t rows = sentenceRows(sheet, first);
    for (std::size_t row = 0; row < rows; ++row) {
        const MeasureSentenceTask& task = std::get<MeasureSentenceTask>(sheet.exercises[first + row].task);
        const double y = block.y + sentenceNoteHeight + sentenceRowHeight * static_cast<double>(row) + 14;
        showText(cr, numberLabel(first + row), block.x, y, 11, true);
        showText(cr, task.given, block.x + labelWidth, y, 11.5, false, Align::left, block.width * 0.6);
        showUtf8Text(cr, "→  " + cp437ToUtf8(task.blank), block.x + block.width, y, 11.5, false, Align::right);
    }
}

void drawDot(cairo_t* cr, double x, double y) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, dotRadius, 0, 2 * M_PI);
    cairo_fill(cr);
}

// "halb zehn" of "Es ist halb zehn.": the column's head says "Es ist ...".
std::string sentenceToJoin(const std::string& sentence) {
    std::string_view text = sentence;
    if (text.starts_with("Es ist ")) text.remove_prefix(7);
    if (text.ends_with('.')) text.remove_suffix(1);
    return std::string(text);
}

std::string digitsLetter(int row) { return std::string(1, static_cast<char>('A' + row)); }
std::string sentenceLetter(int row) { return std::string(1, static_cast<char>('a' + row)); }

// The points that lines join: right of the face, either side of the digits, left of the sentence.
struct MatchDots {
    double faceX, digitsLeftX, digitsRightX, sentenceX, y;
};
MatchDots matchDots(const Block& block) {
    const double digitsX = block.x + block.width * matchDigitsColumn;
    const double sentenceX = block.x + block.width * matchSentenceColumn;
    return {block.x + labelWidth + matchFaceDiameter + dotGap, digitsX - dotGap, digitsX + matchDigitsWidth + dotGap,
            sentenceX - dotGap, block.y + matchFaceDiameter / 2};
}

// A row of a group: this exercise's face, and the digits and the sentence
// whose rows are this one (the worked example's own, in its row of one).
void drawMatchRow(cairo_t* cr, const Worksheet& sheet, const Exercise& exercise, std::size_t index, bool example,
                  const Block& block) {
    drawLabel(cr, block);
    const ClockTime& time = clockOf(exercise);
    const FacePlace face = faceAt(block.x + labelWidth, block.y, matchFaceDiameter);
    drawFaceToRead(cr, face, time, block.face);
    if (dayPartShown(time, block.face)) showText(cr, time.dayPart, face.centreX, block.y + matchFaceDiameter + 10, 8.5, false, Align::centre);
    const int row = example ? 0 : static_cast<int>(index % matchGroupSize);
    const ClockTime* digits = example ? &time : nullptr;
    const ClockTime* sentence = example ? &time : nullptr;
    if (!example) {
        const std::size_t first = index - index % matchGroupSize;
        for (std::size_t other = first; other < std::min(sheet.exercises.size(), first + matchGroupSize); ++other) {
            const MatchTask& task = std::get<MatchTask>(sheet.exercises[other].task);
            if (task.digitsRow == row) digits = &task.time;
            if (task.sentenceRow == row) sentence = &task.time;
        }
    }
    const MatchDots dots = matchDots(block);
    const double digitsX = block.x + block.width * matchDigitsColumn;
    const double sentenceX = block.x + block.width * matchSentenceColumn;
    drawDot(cr, dots.faceX, dots.y);
    drawDot(cr, dots.digitsLeftX, dots.y);
    drawDot(cr, dots.digitsRightX, dots.y);
    drawDot(cr, dots.sentenceX, dots.y);
    const std::string letter = example ? "" : digitsLetter(row) + "  ";
    if (digits != nullptr) showText(cr, letter + digitsOf(*digits), digitsX, dots.y + 5, 13, true);
    if (sentence != nullptr) {
        const std::string sentenceLabel = example ? "" : sentenceLetter(row) + "  ";
        showText(cr, sentenceLabel + sentenceToJoin(sentence->sentences.colloquial), sentenceX, dots.y + 4, 10.5, false,
                 Align::left, block.x + block.width - sentenceX);
    }
    // Over the group's first row, the last column's head.
    if (example || row == 0) showText(cr, "Es ist ...", sentenceX, block.y - 2, 9, true);
}

void drawChoose(cairo_t* cr, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const ChoiceTask& task = std::get<ChoiceTask>(exercise.task);
    drawFaceToRead(cr, faceAt(block.x + labelWidth, block.y, chooseFaceDiameter), task.time, block.face);
    const double x = block.x + labelWidth + chooseFaceDiameter + columnGap;
    for (int option = 0; option < 3; ++option) {
        const double top = block.y + 14 + option * 28.0;
        strokeBox(cr, x, top, tickBoxSize, tickBoxSize, 0.8);
        showText(cr, sentenceLetter(option) + ")  " + task.sentences[static_cast<std::size_t>(option)],
                 x + tickBoxSize + 8, top + tickBoxSize - 1, 11.5, false, Align::left,
                 block.x + block.width - x - tickBoxSize - 8);
    }
}

// The worked example's answer, in grey where the pupil writes it.
void drawWorkedAnswer(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, const Block& block) {
    const Grey grey(cr);
    constexpr double answerSize = 12.0;
    // Text on a writing line of a room whose first line is at top + roomAboveFirstLine.
    const auto onLine = [&](const std::string& text, double x, double width, double lineY) {
        showText(cr, text, x + 4, lineY - 3, answerSize, false, Align::left, width - 8);
    };
    switch (exercise.kind) {
    case ExerciseKind::readClock:
    case ExerciseKind::timeToWords: {
        const double linesX =
            block.x + labelWidth + (exercise.kind == ExerciseKind::readClock ? readFaceDiameter : digitsColumnWidth) + columnGap;
        const WritingRoom room = sentencesRoom(set, linesX, block.x + block.width);
        const TimeSentences& sentences = clockOf(exercise).sentences;
        const double first = block.y + roomAboveFirstLine;
        onLine(sentences.official, room.x, room.width, first);
        const int colloquialLine = linesFor(set.longest.official, room.width);
        onLine(sentences.colloquial, room.x, room.width, first + colloquialLine * linePitch);
        break;
    }
    case ExerciseKind::drawHands: {
        const ClockTime& time = clockOf(exercise);
        drawHands(cr, faceAt(block.x + (block.width - drawFaceDiameter) / 2, block.y + 34, drawFaceDiameter),
                  HandsAt{time.hour, time.minute});
        break;
    }
    case ExerciseKind::wordsToTime: {
        const ClockTime& time = clockOf(exercise);
        const double right = block.x + block.width;
        const double baseline = block.y + 2 + digitBoxHeight * 0.72;
        const std::string digits = digitsOf(time);
        const std::size_t colon = digits.find(':');
        showText(cr, digits.substr(0, colon), right - digitBoxWidth - 14 - digitBoxWidth / 2, baseline, 18, false,
                 Align::centre);
        showText(cr, digits.substr(colon + 1), right - digitBoxWidth / 2, baseline, 18, false, Align::centre);
        break;
    }
    case ExerciseKind::date:
        onLine(std::get<DateTask>(exercise.task).sentence, block.x + labelWidth, block.width - labelWidth,
               block.y + dateGivenHeight + linePitch);
        break;
    case ExerciseKind::dateInUse:
        onLine(std::get<DateInUseTask>(exercise.task).answer, block.x + labelWidth, block.width - labelWidth,
               block.y + dateGivenHeight + linePitch);
        break;
    case ExerciseKind::timeInUse:
        onLine(std::get<TimeInUseTask>(exercise.task).answer, block.x + labelWidth, block.width - labelWidth,
               block.y + dateGivenHeight + linePitch);
        break;
    case ExerciseKind::matchTime: {
        const MatchDots dots = matchDots(block);
        strokeLine(cr, dots.faceX, dots.y, dots.digitsLeftX, dots.y, 1.2);
        strokeLine(cr, dots.digitsRightX, dots.y, dots.sentenceX, dots.y, 1.2);
        break;
    }
    case ExerciseKind::chooseSentence: {
        // A tick in the right box.
        const double x = block.x + labelWidth + chooseFaceDiameter + columnGap;
        const double top = block.y + 14 + std::get<ChoiceTask>(exercise.task).right * 28.0;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x + 0.15 * tickBoxSize, top + 0.5 * tickBoxSize);
        cairo_line_to(cr, x + 0.4 * tickBoxSize, top + 0.85 * tickBoxSize);
        cairo_line_to(cr, x + 0.95 * tickBoxSize, top - 0.1 * tickBoxSize);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    }
    case ExerciseKind::calendarQuestion:
        showText(cr, std::get<CalendarTask>(exercise.task).answer, block.x + block.width - answerLineWidth + 6,
                 block.y + 13, 12);
        break;
    case ExerciseKind::measure:
    case ExerciseKind::measureSentence: break;
    }
}

constexpr double scoreBoxWidth = 62.0;
constexpr double scoreBoxHeight = 20.0;

// Name and date to fill in, and the box for the page's score: "___ / 4".
void drawNameLine(cairo_t* cr, Paper paper, int exercises) {
    const double y = margin + 72;
    const double right = margin + bodyWidth(paper);
    const double middle = margin + bodyWidth(paper) * 0.45;
    const double scoreLeft = right - scoreBoxWidth;
    const double gap = 8.0;
    showText(cr, "Name:", margin, y, 11);
    strokeLine(cr, margin + textWidth(cr, "Name:", 11) + gap, y + 2, middle - 18, y + 2, 0.6);
    showText(cr, "Datum (date):", middle, y, 11);
    const double scoreLabel = scoreLeft - gap - textWidth(cr, "Punkte:", 11);
    strokeLine(cr, middle + textWidth(cr, "Datum (date):", 11) + gap, y + 2, scoreLabel - 18, y + 2, 0.6);
    showText(cr, "Punkte:", scoreLabel, y, 11);
    strokeBox(cr, scoreLeft, y - scoreBoxHeight + 6, scoreBoxWidth, scoreBoxHeight, 0.8);
    showText(cr, "___ / " + std::to_string(exercises), scoreLeft + scoreBoxWidth / 2, y, 11, false, Align::centre);
}

const CalendarTask* calendarTaskOf(const Worksheet& sheet) {
    const Exercise& first = sheet.example ? *sheet.example : sheet.exercises.front();
    return std::get_if<CalendarTask>(&first.task);
}

// Where a sheet's exercises start on each of its pages: under the month sheet
// on a calendar's.
double bodyTopOf(const Worksheet& sheet) { return bodyTop + (calendarTaskOf(sheet) ? monthSheetHeight : 0.0); }

// The month as the calendar lays it out: Montag first, each day in its
// weekday's column and its week's row.
void drawMonthSheet(cairo_t* cr, const CalendarTask& task, Paper paper) {
    const double width = bodyWidth(paper);
    const double cellWidth = width / 7;
    double y = bodyTop;
    showText(cr, task.layout.heading, margin + width / 2, y + 16, 15, true, Align::centre);
    y += monthHeadingHeight;
    for (std::size_t column = 0; column < task.layout.weekdays.size(); ++column) {
        showText(cr, task.layout.weekdays[column], margin + cellWidth * (static_cast<double>(column) + 0.5), y + 12, 10,
                 true, Align::centre, cellWidth - 4);
    }
    y += weekdayRowHeight;
    for (std::size_t day = 0; day < task.layout.days.size(); ++day) {
        const SheetCell cell = task.layout.days[day];
        const double x = margin + cellWidth * (cell.column - 1);
        const double top = y + dayCellHeight * (cell.week - 1);
        strokeBox(cr, x, top, cellWidth, dayCellHeight, 0.6);
        showText(cr, std::to_string(day + 1), x + cellWidth / 2, top + dayCellHeight * 0.68, 12, false, Align::centre);
    }
}

void drawCalendarQuestion(cairo_t* cr, const Exercise& exercise, const Block& block) {
    drawLabel(cr, block);
    const CalendarTask& task = std::get<CalendarTask>(exercise.task);
    const double right = block.x + block.width;
    showText(cr, task.question, block.x + labelWidth, block.y + 14, 12, false, Align::left,
             block.width - labelWidth - answerLineWidth - columnGap);
    strokeLine(cr, right - answerLineWidth, block.y + 16, right, block.y + 16, 0.6);
}

// Below the first row of a group of faces to join, the height of the others,
// which go on the same page.
double restOfGroup(const WorksheetSet& set, const Worksheet& sheet, const PlacedExercise& placed, Paper paper) {
    if (placed.example || sheet.exercises[placed.exercise].kind != ExerciseKind::matchTime ||
        placed.exercise % matchGroupSize != 0) {
        return 0.0;
    }
    double height = 0.0;
    for (std::size_t other = placed.exercise + 1;
         other < std::min(sheet.exercises.size(), placed.exercise + matchGroupSize); ++other) {
        PlacedExercise next = placed;
        next.exercise = other;
        height += blockShape(set, sheet, next, paper).height;
    }
    return height;
}

// Blocks flow down the page; a half-width block shares its row with the next.
template <typename Place>
void flowBlocks(const WorksheetSet& set, std::size_t sheetIndex, Paper paper, int firstPage, Place&& place) {
    const Worksheet& sheet = set.sheets[sheetIndex];
    int page = firstPage;
    const double top = bodyTopOf(sheet);
    double y = top;
    double rowHeight = 0;
    bool rightHalfFree = false;
    const double halfWidth = (bodyWidth(paper) - columnGap) / 2;
    // The worked example first, then the exercises.
    const bool hasExample = sheet.example.has_value();
    for (std::size_t item = 0; item < sheet.exercises.size() + (hasExample ? 1 : 0);) {
        const bool example = hasExample && item == 0;
        const std::size_t index = example ? 0 : item - (hasExample ? 1 : 0);
        PlacedExercise placed{page, sheetIndex, index, margin, y, 0, 0, std::nullopt, example};
        const BlockShape shape = blockShape(set, sheet, placed, paper);
        const std::size_t taken = example ? 1 : rowsOfBlock(sheet, index);
        placed.height = shape.height;
        if (shape.halfWidth && rightHalfFree) {
            placed.x = margin + halfWidth + columnGap;
            placed.y = y - rowHeight;
            placed.width = halfWidth;
            place(placed);
            y += std::max(0.0, shape.height - rowHeight);
            rightHalfFree = false;
            item += taken;
            continue;
        }
        if (y + shape.height + restOfGroup(set, sheet, placed, paper) > bodyBottom(paper) && y > top) {
            ++page;
            y = top;
        }
        placed.page = page;
        placed.y = y;
        placed.width = shape.halfWidth ? halfWidth : bodyWidth(paper);
        place(placed);
        rowHeight = shape.height;
        rightHalfFree = shape.halfWidth;
        y += shape.height;
        item += taken;
    }
}

const Exercise& exerciseOf(const Worksheet& sheet, const PlacedExercise& placed) {
    return placed.example ? *sheet.example : sheet.exercises[placed.exercise];
}

// Where an exercise's own drawing starts: under the worked example's heading.
double exerciseTop(const PlacedExercise& placed) { return placed.y + (placed.example ? exampleHeadingHeight : 0.0); }

std::optional<FacePlace> facePlaceOf(const Exercise& exercise, const PlacedExercise& placed) {
    const double top = exerciseTop(placed);
    switch (exercise.kind) {
    case ExerciseKind::readClock: return faceAt(placed.x + labelWidth, top, readFaceDiameter);
    case ExerciseKind::drawHands:
        return faceAt(placed.x + (placed.width - drawFaceDiameter) / 2, top + 34, drawFaceDiameter);
    case ExerciseKind::matchTime: return faceAt(placed.x + labelWidth, top, matchFaceDiameter);
    case ExerciseKind::chooseSentence: return faceAt(placed.x + labelWidth, top, chooseFaceDiameter);
    default: return std::nullopt;
    }
}

int sheetPages(const std::vector<PlacedExercise>& layout, std::size_t sheet) {
    int first = -1;
    int last = -1;
    for (const PlacedExercise& placed : layout) {
        if (placed.sheet != sheet) continue;
        if (first < 0) first = placed.page;
        last = placed.page;
    }
    return last - first + 1;
}

void drawExercise(cairo_t* cr, const WorksheetSet& set, const Worksheet& sheet, const PlacedExercise& placed) {
    const Exercise& exercise = exerciseOf(sheet, placed);
    const Block block{placed.x, exerciseTop(placed), placed.width, placed.example ? "" : numberLabel(placed.exercise),
                      sheet.face};
    if (placed.example) {
        const Grey grey(cr);
        showText(cr, "Beispiel (example)", placed.x, placed.y + 9, 9.5, true);
    }
    switch (exercise.kind) {
    case ExerciseKind::readClock: drawReadClock(cr, set, exercise, block); break;
    case ExerciseKind::drawHands: drawDrawHands(cr, exercise, block); break;
    case ExerciseKind::timeToWords: drawTimeToWords(cr, set, exercise, block); break;
    case ExerciseKind::wordsToTime: drawWordsToTime(cr, exercise, block); break;
    case ExerciseKind::date: drawDate(cr, set, exercise, block); break;
    case ExerciseKind::measure: drawMeasureTable(cr, sheet, placed.exercise, block); break;
    case ExerciseKind::measureSentence: drawMeasureSentences(cr, sheet, placed.exercise, block); break;
    case ExerciseKind::dateInUse: drawDateInUse(cr, set, exercise, block); break;
    case ExerciseKind::timeInUse: drawTimeInUse(cr, set, exercise, block); break;
    case ExerciseKind::matchTime: drawMatchRow(cr, sheet, exercise, placed.exercise, placed.example, block); break;
    case ExerciseKind::chooseSentence: drawChoose(cr, exercise, block); break;
    case ExerciseKind::calendarQuestion: drawCalendarQuestion(cr, exercise, block); break;
    }
    if (placed.example) drawWorkedAnswer(cr, set, exercise, block);
}

// The exercises a page asks: a table's rows and the sentences each, the worked example none.
int exercisesOnPage(const WorksheetSet& set, const std::vector<PlacedExercise>& layout, int page) {
    int count = 0;
    for (const PlacedExercise& placed : layout) {
        if (placed.page != page || placed.example) continue;
        const Worksheet& sheet = set.sheets[placed.sheet];
        count += static_cast<int>(rowsOfBlock(sheet, placed.exercise));
    }
    return count;
}

void drawPupilPages(cairo_t* cr, const WorksheetSet& set) {
    const std::vector<PlacedExercise> layout = exerciseLayout(set);
    int shownPage = -1;
    int pageInSheet = 0;
    for (std::size_t at = 0; at < layout.size(); ++at) {
        const PlacedExercise& placed = layout[at];
        const Worksheet& sheet = set.sheets[placed.sheet];
        if (placed.page != shownPage) {
            const bool newSheet = at == 0 || layout[at - 1].sheet != placed.sheet;
            pageInSheet = newSheet ? 1 : pageInSheet + 1;
            shownPage = placed.page;
            drawTitle(cr, titlesOf(sheet.kind), sheet.paper, sheet.number);
            if (usesClock(sheet.kind)) {
                showText(cr, levelLine(sheet.level, sheet.clockType, sheet.sprechweise, sheet.ownTimes), margin, margin + 50, 9.5, false, Align::left,
                         bodyWidth(sheet.paper));
            }
            drawNameLine(cr, sheet.paper, exercisesOnPage(set, layout, placed.page));
            if (const CalendarTask* month = calendarTaskOf(sheet)) drawMonthSheet(cr, *month, sheet.paper);
            // The pupils' pages count themselves alone and give no seed, which would make the key.
            const std::string page = pageOf(pageInSheet, sheetPages(layout, placed.sheet));
            drawFooter(cr, sheet.paper,
                       sheet.number > 0 ? "Blatt " + std::to_string(sheet.number) + std::string(separator) + page : page);
        }
        drawExercise(cr, set, sheet, placed);
        const bool pageEnds = at + 1 == layout.size() || layout[at + 1].page != placed.page;
        if (pageEnds) cairo_show_page(cr);
    }
}

}  // namespace

PageSize pageSize(Paper paper) { return paper == Paper::letter ? letterSize : a4Size; }

double paperMinuteHandDegrees(int minute) { return minute * 6.0; }
double paperHourHandDegrees(int hour, int minute) { return (hour % 12) * 30.0 + minute * 0.5; }

std::vector<PlacedExercise> exerciseLayout(const WorksheetSet& set) {
    std::vector<PlacedExercise> layout;
    int nextPage = 0;
    for (std::size_t sheet = 0; sheet < set.sheets.size(); ++sheet) {
        flowBlocks(set, sheet, set.sheets[sheet].paper, nextPage, [&](PlacedExercise placed) {
            placed.face = facePlaceOf(exerciseOf(set.sheets[sheet], placed), placed);
            layout.push_back(placed);
        });
        nextPage = layout.back().page + 1;
    }
    return layout;
}

std::string worksheetPdf(const WorksheetSet& set) {
    if (set.sheets.empty()) throw std::logic_error("a worksheet set without sheets");
    const Worksheet& first = set.sheets.front();
    const PageSize size = pageSize(first.paper);
    std::string bytes;
    pdf::Surface surface(cairo_pdf_surface_create_for_stream(pdf::appendBytes, &bytes, size.width, size.height),
                    cairo_surface_destroy);
    // No creation date, so that a seed makes the same file every time.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, cp437ToUtf8(titlesOf(first.kind).german).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quendolin");
    {
        pdf::Cairo cr(cairo_create(surface.get()), cairo_destroy);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        drawPupilPages(cr.get(), set);
        pdf::drawKey(cr.get(), set);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("cannot draw the worksheet: ") +
                                     cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot draw the worksheet: ") +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return bytes;
}

}  // namespace quendolin
