// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/month_sheet.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "german/date_sentences.h"

namespace quendolin {

namespace {

// Every key of the sheet but f9, shortened to fit (the help has the long forms).
constexpr std::string_view calendarLegend =
    "f1 Hilfe  f2 Datum  f4 Tag  f5 Monat  f6 Jahr  f7 Hören  f8 Finde den Tag!"_cp;
static_assert(calendarLegend.size() == 74);
// After the direction sign, the way back to the menu.
constexpr std::string_view escapeEntry = "Esc";
constexpr int escapeColumn = directionColumn + 2;
static_assert(escapeColumn + static_cast<int>(escapeEntry.size()) - 1 == graphicsColumns);

// The question in its black band inside the yellow panel.
constexpr std::string_view questionBand = "               Der Wievielte ist heute?            ";

// Each name with the blanks before it in its column's eleven characters,
// from Sonntag; a name keeps its place in the cell whichever day comes first.
struct HeaderName {
    std::string_view name;
    std::size_t indent;
};
constexpr std::array<HeaderName, 7> headerNames = {{
    {"Sonntag", 2}, {"Montag", 2}, {"Dienstag", 1}, {"Mittwoch", 1},
    {"Donnerstag", 0}, {"Freitag", 1}, {"Samstag", 1},
}};
constexpr std::size_t headerColumnWidth = 11;

// Under the answer: the chosen day as it stands in a sentence.
constexpr int inUseRow = 25;

constexpr Colour lineColour = Colour::lightCyan;  // every border the fills stop at
constexpr Colour dayColour = Colour::white;
constexpr Colour chosenColour = Colour::blue;
constexpr Colour panelColour = Colour::yellow;

// Light grey with white dots in columns 3, 5 and 7 of every eight.
constexpr std::array<std::uint8_t, 4> backgroundTile = {0xFF, 0xFF, 0xFF, 0x15};

constexpr int headerTop = 50;
constexpr int headerBottom = 78;

int cellLeft(int column) { return 88 * column - 78; }
int cellTop(int week) { return 42 * week + 44; }
int dayTextRow(int week) { return 8 + 3 * (week - 1); }
int dayTextColumn(int column) { return 11 * column - 1; }

// The text column nearest to centre - length / 2, halves going to the even one.
int centredColumn(int centre, std::size_t length) {
    return static_cast<int>(std::nearbyint(centre - static_cast<double>(length) / 2.0));
}

// A date before 1583 cannot come from the calendar's own stepping or entry;
// should one ever arrive (a machine clock set that far back), the run ends
// with the one message the suite has, and as a failure.
[[noreturn]] void endForEarlyYear(Device& device, const YearBeforeCalendar& early) {
    Display& display = device.display;
    display.printText(early.what(), true);
    display.setPages(std::nullopt, display.drawPage());
    device.keyboard.waitForKey(3);
    throw SuiteEnded{1};
}

}  // namespace

char directionSign(StepDirection direction) { return direction == StepDirection::forward ? '+' : '-'; }

int weekdayColumn(int weekday, FirstWeekday first) {
    // Weekday 1 is Sonntag, 2 Montag.
    const int firstIndex = first == FirstWeekday::sonntag ? 1 : 2;
    return (weekday - firstIndex + 7) % 7 + 1;
}

int firstColumnOf(std::string_view date, FirstWeekday first) {
    std::string firstOfMonth(date);
    firstOfMonth.replace(3, 2, "01");
    return weekdayColumn(weekdayOf(dayNumber(firstOfMonth)), first);
}

std::string weekdayHeaderLine(FirstWeekday first) {
    const std::size_t start = first == FirstWeekday::sonntag ? 0 : 1;
    std::string line;
    for (std::size_t column = 0; column < headerNames.size(); ++column) {
        const HeaderName& name = headerNames[(start + column) % headerNames.size()];
        std::string cell(name.indent, ' ');
        cell += name.name;
        cell.resize(headerColumnWidth, ' ');
        line += cell;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string_view firstWeekdayWord(FirstWeekday first) { return first == FirstWeekday::sonntag ? "sonntag" : "montag"; }

std::optional<FirstWeekday> firstWeekdayFromWord(std::string_view word) {
    for (const FirstWeekday first : {FirstWeekday::montag, FirstWeekday::sonntag}) {
        if (firstWeekdayWord(first) == word) return first;
    }
    return std::nullopt;
}

SheetCell sheetCellOf(int day, int firstColumn) {
    const int index = firstColumn - 1 + day - 1;
    return {index / 7 + 1, index % 7 + 1};
}

std::string answerSentence(std::string_view date) {
    const std::chrono::year_month_day parts = readDate(date);
    return writtenDate(weekdayOf(dayNumber(date)), dayOf(parts), monthOf(parts), date.substr(6));
}

std::string dateInUseLine(std::string_view date) {
    const std::chrono::year_month_day parts = readDate(date);
    return writtenDateInUse(weekdayOf(dayNumber(date)), dayOf(parts), monthOf(parts), date.substr(6));
}

std::string spokenSheetSentences(std::string_view date) {
    const std::chrono::year_month_day parts = readDate(date);
    std::string inUse = spokenDateInUse(weekdayOf(dayNumber(date)), dayOf(parts), monthOf(parts), yearOf(parts));
    inUse[0] = 'A';
    return spokenDateSentence(date) + " " + inUse + ".";
}

std::string spokenDateSentence(std::string_view date) {
    std::string_view question = questionBand;
    question.remove_prefix(question.find_first_not_of(' '));
    question.remove_suffix(question.size() - 1 - question.find_last_not_of(' '));
    const std::chrono::year_month_day parts = readDate(date);
    return std::string(question) + " Heute ist " +
           spokenDate(weekdayOf(dayNumber(date)), dayOf(parts), monthOf(parts), yearOf(parts)) + ".";
}

int dayAt(std::string_view date, FirstWeekday first, int x, int y) {
    const std::chrono::year_month_day parts = readDate(date);
    const int firstColumn = firstColumnOf(date, first);
    for (int day = 1; day <= monthLength(monthOf(parts), yearOf(parts)); ++day) {
        const SheetCell cell = sheetCellOf(day, firstColumn);
        const int left = cellLeft(cell.column), top = cellTop(cell.week);
        if (x > left && x < left + 88 && y > top && y < top + 42) return day;
    }
    return 0;
}

int weekdayHeaderAt(int x, int y) {
    for (int column = 1; column <= 7; ++column) {
        const int left = cellLeft(column);
        if (x > left && x < left + 88 && y > headerTop && y < headerBottom) return column;
    }
    return 0;
}

void addSheetHitAreas(Device& device, std::string_view date, StepDirection direction) {
    Keyboard& keyboard = device.keyboard;
    addLegend(keyboard, 1, 1, calendarLegend);
    // The direction sign turns the direction round; Esc goes back to the menu.
    const StepDirection other = direction == StepDirection::forward ? StepDirection::backward : StepDirection::forward;
    keyboard.addHitArea(cellArea(1, directionColumn, 1, KeyPress::character(static_cast<std::uint8_t>(directionSign(other)))));
    addLegend(keyboard, 1, escapeColumn, escapeEntry);
    // The month's name in the heading steps the month as f5 does, the year the year as f6.
    const std::chrono::year_month_day parts = readDate(date);
    const std::string monthName = monthNameOf(monthOf(parts));
    const int monthColumn = centredColumn(38, monthName.size());
    const int yearColumn = monthColumn + static_cast<int>(monthName.size()) + 1;
    keyboard.addHitArea(cellArea(3, monthColumn, static_cast<int>(monthName.size()), KeyPress::extended(scan::f5)));
    keyboard.addHitArea(cellArea(3, yearColumn, static_cast<int>(std::to_string(yearOf(parts)).size()),
                                 KeyPress::extended(scan::f6)));
    keyboard.addHitArea({0, 79, 639, 349, HitArea::handOnPointer()});
}

void drawCalendarLegend(Device& device, StepDirection direction) {
    Display& display = device.display;
    display.setColor(lineColour, 0);
    display.writeAt(1, 1, calendarLegend);
    display.writeAt(1, directionColumn, std::string(1, directionSign(direction)));
    display.writeAt(1, escapeColumn, escapeEntry);
    display.setColor(dayColour, 0);
}

namespace {

void outlineFrame(Display& display) { display.drawBox(0, 16, 639, 349, lineColour); }

void outlineCell(Display& display, SheetCell cell) {
    display.drawBox(cellLeft(cell.column), cellTop(cell.week), cellLeft(cell.column) + 88, cellTop(cell.week) + 42,
                    lineColour);
}

// One outlined cell per day; the places before the first and after the last
// day stay undrawn, so the background fill covers them.
void drawDayCells(Display& display, int firstColumn, int length) {
    for (int n = 1; n <= length; ++n) outlineCell(display, sheetCellOf(n, firstColumn));
}

void drawWeekdayHeader(Display& display, FirstWeekday first) {
    display.drawBox(10, headerTop, 626, headerBottom, lineColour);
    display.setColor(lineColour, 0);
    display.writeAt(5, 3, weekdayHeaderLine(first));
    display.setColor(dayColour, 0);
}

void outlineHeaderCell(Display& display, int column) {
    display.drawBox(cellLeft(column), headerTop, cellLeft(column) + 88, headerBottom, lineColour);
}
void fillHeaderCell(Display& display, int column) { display.floodFill(88 * column - 73, 52, chosenColour, lineColour); }

// The chosen day's digits and weekday name are light cyan, the colour the
// blue fills stop at, so they stay readable on the blue.
void writeDayNumbers(Display& display, int firstColumn, int length, int chosenDay) {
    for (int n = 1; n <= length; ++n) {
        const SheetCell cell = sheetCellOf(n, firstColumn);
        const bool chosen = n == chosenDay;
        if (chosen) {
            display.setColor(lineColour, 0);
            outlineHeaderCell(display, cell.column);
        }
        display.writeAt(dayTextRow(cell.week), dayTextColumn(cell.column), Display::formatTwoColumns(n));
        if (chosen) {
            fillHeaderCell(display, cell.column);
            display.floodFill(88 * cell.column - 73, 42 * (cell.week - 1) + 88, chosenColour, lineColour);
            display.setColor(dayColour, 0);
        }
    }
}

// Everything inside the frame that is not a day cell or the header.
void fillSheetBackground(Display& display) { display.floodFillPattern(600, 340, backgroundTile, lineColour); }

// Leaves the text colour at light cyan: the question and the answer use it too.
void writeMonthHeading(Display& display, const std::string& monthName, int year) {
    display.setColor(lineColour, 0);
    display.writeAt(3, 5, std::string(70, ' '));
    display.writeAt(3, centredColumn(38, monthName.size()), monthName);
    display.printNumber(year, NumberEnding::none);
}

// Black text bands inside the yellow panel; the band of the date in use
// stands on the frame's bottom edge.
void drawQuestionPanel(Display& display) {
    display.fillBox(196, 306, 616, 349, panelColour);
    display.writeAt(23, 26, questionBand);
    display.writeAt(24, 26, std::string(questionBand.size(), ' '));
    display.writeAt(inUseRow, 26, std::string(questionBand.size(), ' '));
}

void writeAnswer(Display& display, std::string_view date) {
    const std::string sentence = answerSentence(date);
    display.writeAt(24, centredColumn(53, sentence.size()), sentence);
    const std::string inUse = dateInUseLine(date);
    display.writeAt(inUseRow, centredColumn(53, inUse.size()), inUse);
}

void buildSheet(Device& device, std::string_view date, StepDirection direction, FirstWeekday first) {
    Display& display = device.display;
    const int firstColumn = firstColumnOf(date, first);
    const std::chrono::year_month_day parts = readDate(date);
    const int length = monthLength(monthOf(parts), yearOf(parts));
    display.clearScreen();
    drawCalendarLegend(device, direction);
    outlineFrame(display);
    drawDayCells(display, firstColumn, length);
    drawWeekdayHeader(display, first);
    writeDayNumbers(display, firstColumn, length, dayOf(parts));
    fillSheetBackground(display);
    writeMonthHeading(display, monthNameOf(monthOf(parts)), yearOf(parts));
    drawQuestionPanel(display);
    writeAnswer(display, date);
}

// A fresh visit starts from two blank pages.
void clearBothPages(Display& display) {
    display.setPages(1, 0);
    display.clearScreen();
    display.setPages(0, 1);
    display.clearScreen();
}

}  // namespace

void drawMonthSheet(Device& device, std::string_view date, bool firstDraw, StepDirection direction,
                    FirstWeekday first) {
    Display& display = device.display;
    if (firstDraw) clearBothPages(display);
    // Build on page 0 while the old picture stays in view.
    display.setPages(0, 1);
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
    try {
        buildSheet(device, date, direction, first);
    } catch (const YearBeforeCalendar& early) {
        endForEarlyYear(device, early);
    }
    // Into view; page 1 keeps the clean copy the overlays restore from.
    display.setPages(std::nullopt, 0);
    display.copyPage(0, 1);
}

void highlightWeekdayHeader(Display& display, int column) {
    outlineHeaderCell(display, column);
    fillHeaderCell(display, column);
}

}  // namespace quendolin
