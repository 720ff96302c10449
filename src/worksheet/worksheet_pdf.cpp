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
        return {"Wie spät ist es?"_cp, "What time is it? Write each time in words, the official way and then the everyday way."};
    case WorksheetKind::drawHands:
        return {"Zeichne die Zeiger!", "Draw the hands: a short hour hand and a long minute hand reaching the minute marks."};
    case WorksheetKind::writeTime:
        return {"Uhrzeiten", "Write each time in digits in words, the official way and the everyday way; write each sentence in digits."};
    case WorksheetKind::mixed:
        return {"Uhrzeiten", "Write the times in words or in digits, and draw the hands, as each exercise asks."};
    case WorksheetKind::dates:
        return {"Der Wievielte ist heute?", "What is the date? Write each date (day.month.year) as a German sentence, weekday first."};
    case WorksheetKind::measures:
        return {"Maße und Gewichte"_cp, "Fill in the tables with the formulas under them, rounded as they say."};
    case WorksheetKind::datesInUse:
        return {"Am Wievielten?", "Write each date in words, the ordinal with its ending: am (on), vom ... bis zum (from ... to), den (a letter)."};
    case WorksheetKind::timeInUse:
        return {"Um wie viel Uhr?", "Write the time of each sentence in digits, each time in digits in words after its um (at), ab (from) or bis (until), and how long it is from one time to the other in words."};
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

BlockShape blockShape(const WorksheetSet& set, const Worksheet& sheet, std::size_t index, Paper paper) {
    const double width = bodyWidth(paper);
    switch (sheet.exercises[index].kind) {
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
        const int lines = linesFor(longestInUse(set, sheet.exercises[index]), width - labelWidth);
        return {false, dateGivenHeight + lines * linePitch + roomBelowLastLine + blockGap};
    }
    case ExerciseKind::timeInUse: {
        const int lines = linesFor(longestTimeInUse(set, sheet.exercises[index]), width - labelWidth);
        return {false, dateGivenHeight + lines * linePitch + roomBelowLastLine + blockGap};
    }
    case ExerciseKind::measure: {
        const auto rows = static_cast<double>(tableRows(sheet, index));
        return {false, tableHeaderHeight + rows * tableRowHeight + tableNotesHeight + blockGap};
    }
    case ExerciseKind::measureSentence: {
        const auto rows = static_cast<double>(sentenceRows(sheet, index));
        return {false, sentenceNoteHeight + rows * sentenceRowHeight + blockGap};
    }
    }
    return {false, 0};
}

void drawLabel(cairo_t* cr, std::size_t index, const Block& block) {
    showText(cr, numberLabel(index), block.x, block.y + 14, 11, true);
}

void drawReadClock(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
    const ClockTime& time = clockOf(exercise);
    const FacePlace face = faceAt(block.x + labelWidth, block.y, readFaceDiameter);
    drawFace(cr, face, HandsAt{time.hour, time.minute});
    showText(cr, time.dayPart, face.centreX, block.y + readFaceDiameter + 13, 9.5, false, Align::centre);
    const double linesX = block.x + labelWidth + readFaceDiameter + columnGap;
    drawWritingLines(cr, sentencesRoom(set, linesX, block.x + block.width), block.y);
}

void drawTimeToWords(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, std::size_t index,
                     const Block& block) {
    drawLabel(cr, index, block);
    showText(cr, digitsOf(clockOf(exercise)), block.x + labelWidth, block.y + roomAboveFirstLine, 18, true);
    const double linesX = block.x + labelWidth + digitsColumnWidth + columnGap;
    drawWritingLines(cr, sentencesRoom(set, linesX, block.x + block.width), block.y);
}

void drawDrawHands(cairo_t* cr, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
    const std::vector<std::string> lines = sentenceLines(clockOf(exercise).sentences);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        showText(cr, lines[line], block.x + labelWidth, block.y + 14 + 14 * static_cast<double>(line), 10.5, false,
                 Align::left, block.width - labelWidth - 6);
    }
    drawFace(cr, faceAt(block.x + (block.width - drawFaceDiameter) / 2, block.y + 34, drawFaceDiameter), std::nullopt);
}

constexpr double digitBoxWidth = 15.0 * mm;
constexpr double digitBoxHeight = 11.0 * mm;

void drawWordsToTime(cairo_t* cr, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
    const ClockTime& time = clockOf(exercise);
    // Without its time of day the colloquial sentence names two times of the day.
    const std::string given =
        time.givesColloquial ? time.sentences.colloquial + "  (" + time.dayPart + ")" : time.sentences.official;
    const double boxesWidth = 2 * digitBoxWidth + 14;
    const double right = block.x + block.width;
    showText(cr, given, block.x + labelWidth, block.y + 14, 11.5, false, Align::left,
             block.width - labelWidth - boxesWidth - columnGap);
    const double boxTop = block.y + 2;
    strokeBox(cr, right - boxesWidth, boxTop, digitBoxWidth, digitBoxHeight, 0.8);
    showText(cr, ":", right - digitBoxWidth - 7, boxTop + digitBoxHeight * 0.7, 16, true, Align::centre);
    strokeBox(cr, right - digitBoxWidth, boxTop, digitBoxWidth, digitBoxHeight, 0.8);
}

void drawDate(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
    const DateTask& date = std::get<DateTask>(exercise.task);
    showText(cr, std::string(englishWeekday(date.weekday)) + ", " + dateInDigits(date.date), block.x + labelWidth,
             block.y + 14, 12, true);
    const WritingRoom room{block.x + labelWidth, block.width - labelWidth, linesFor(set.longestDate, block.width - labelWidth)};
    for (int line = 0; line < room.lines; ++line) {
        const double y = block.y + dateGivenHeight + (line + 1) * linePitch;
        strokeLine(cr, room.x, y, room.x + room.width, y, 0.6);
    }
}

void drawDateInUse(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
    showText(cr, std::get<DateInUseTask>(exercise.task).given, block.x + labelWidth, block.y + 14, 12, true);
    const WritingRoom room{block.x + labelWidth, block.width - labelWidth,
                           linesFor(longestInUse(set, exercise), block.width - labelWidth)};
    for (int line = 0; line < room.lines; ++line) {
        const double y = block.y + dateGivenHeight + (line + 1) * linePitch;
        strokeLine(cr, room.x, y, room.x + room.width, y, 0.6);
    }
}

// The given text, and lines under it for the longest answer of its exercise.
void drawTimeInUse(cairo_t* cr, const WorksheetSet& set, const Exercise& exercise, std::size_t index, const Block& block) {
    drawLabel(cr, index, block);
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

void drawNameLine(cairo_t* cr, Paper paper) {
    const double y = margin + 72;
    const double right = margin + bodyWidth(paper);
    const double middle = margin + bodyWidth(paper) * 0.58;
    const double gap = 8.0;
    showText(cr, "Name:", margin, y, 11);
    strokeLine(cr, margin + textWidth(cr, "Name:", 11) + gap, y + 2, middle - 18, y + 2, 0.6);
    showText(cr, "Datum (date):", middle, y, 11);
    strokeLine(cr, middle + textWidth(cr, "Datum (date):", 11) + gap, y + 2, right, y + 2, 0.6);
}

// Blocks flow down the page; a half-width block shares its row with the next.
template <typename Place>
void flowBlocks(const WorksheetSet& set, std::size_t sheetIndex, Paper paper, int firstPage, Place&& place) {
    const Worksheet& sheet = set.sheets[sheetIndex];
    int page = firstPage;
    double y = bodyTop;
    double rowHeight = 0;
    bool rightHalfFree = false;
    for (std::size_t index = 0; index < sheet.exercises.size();) {
        const BlockShape shape = blockShape(set, sheet, index, paper);
        const ExerciseKind kind = sheet.exercises[index].kind;
        const std::size_t taken = kind == ExerciseKind::measure           ? tableRows(sheet, index)
                                  : kind == ExerciseKind::measureSentence ? sentenceRows(sheet, index)
                                                                          : 1;
        const double halfWidth = (bodyWidth(paper) - columnGap) / 2;
        if (shape.halfWidth && rightHalfFree) {
            place(PlacedExercise{page, sheetIndex, index, margin + halfWidth + columnGap, y - rowHeight, halfWidth,
                                 shape.height, std::nullopt});
            y += std::max(0.0, shape.height - rowHeight);
            rightHalfFree = false;
            index += taken;
            continue;
        }
        if (y + shape.height > bodyBottom(paper) && y > bodyTop) {
            ++page;
            y = bodyTop;
        }
        place(PlacedExercise{page, sheetIndex, index, margin, y, shape.halfWidth ? halfWidth : bodyWidth(paper),
                             shape.height, std::nullopt});
        rowHeight = shape.height;
        rightHalfFree = shape.halfWidth;
        y += shape.height;
        index += taken;
    }
}

std::optional<FacePlace> facePlaceOf(const Exercise& exercise, const PlacedExercise& placed) {
    switch (exercise.kind) {
    case ExerciseKind::readClock: return faceAt(placed.x + labelWidth, placed.y, readFaceDiameter);
    case ExerciseKind::drawHands:
        return faceAt(placed.x + (placed.width - drawFaceDiameter) / 2, placed.y + 34, drawFaceDiameter);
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
    const Exercise& exercise = sheet.exercises[placed.exercise];
    const Block block{placed.x, placed.y, placed.width};
    switch (exercise.kind) {
    case ExerciseKind::readClock: drawReadClock(cr, set, exercise, placed.exercise, block); break;
    case ExerciseKind::drawHands: drawDrawHands(cr, exercise, placed.exercise, block); break;
    case ExerciseKind::timeToWords: drawTimeToWords(cr, set, exercise, placed.exercise, block); break;
    case ExerciseKind::wordsToTime: drawWordsToTime(cr, exercise, placed.exercise, block); break;
    case ExerciseKind::date: drawDate(cr, set, exercise, placed.exercise, block); break;
    case ExerciseKind::measure: drawMeasureTable(cr, sheet, placed.exercise, block); break;
    case ExerciseKind::measureSentence: drawMeasureSentences(cr, sheet, placed.exercise, block); break;
    case ExerciseKind::dateInUse: drawDateInUse(cr, set, exercise, placed.exercise, block); break;
    case ExerciseKind::timeInUse: drawTimeInUse(cr, set, exercise, placed.exercise, block); break;
    }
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
                showText(cr, levelLine(sheet.level, sheet.clockType, sheet.sprechweise), margin, margin + 50, 9.5, false, Align::left,
                         bodyWidth(sheet.paper));
            }
            drawNameLine(cr, sheet.paper);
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
            placed.face = facePlaceOf(set.sheets[sheet].exercises[placed.exercise], placed);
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
