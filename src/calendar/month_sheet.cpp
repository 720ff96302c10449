#include "calendar/month_sheet.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "clock/spoken_numbers.h"
#include "shell/device/device.h"

namespace quendolin {

namespace {

constexpr std::array<std::string_view, 7> weekdayNames = {
    "Samstag", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag"};
constexpr std::array<std::string_view, 12> monthNames = {
    "Januar", "Februar", "M\x84rz", "April", "Mai", "Juni", "Juli",
    "August", "September", "Oktober", "November", "Dezember"};

constexpr std::string_view calendarLegend =
    " f1 Hilfe    f2 Was ist?    f4 Tag    f5 Monat    f6 Jahr                 ";
static_assert(calendarLegend.size() == 74);
constexpr int directionColumn = 75;

// The question in its black band inside the yellow panel.
constexpr std::string_view questionBand = "               Der wievielte ist heute?            ";

constexpr std::string_view weekdayHeader =
    "  Sonntag    Montag    Dienstag   Mittwoch  Donnerstag  Freitag    Samstag";

constexpr int lineColour = 11;  // light cyan: every border the fills stop at
constexpr int dayColour = 15;
constexpr int chosenColour = 1;
constexpr int panelColour = 14;

// Light grey with white dots in columns 3, 5 and 7 of every eight.
constexpr std::array<std::uint8_t, 4> backgroundTile = {0xFF, 0xFF, 0xFF, 0x15};

int cellLeft(int column) { return 88 * column - 78; }
int cellTop(int week) { return 42 * week + 44; }
int dayTextRow(int week) { return 8 + 3 * (week - 1); }
int dayTextColumn(int column) { return 11 * column - 1; }

// The text column nearest to centre - length / 2, halves going to the even one.
int centredColumn(int centre, std::size_t length) {
    return static_cast<int>(std::nearbyint(centre - static_cast<double>(length) / 2.0));
}

void writeAt(Display& display, int row, int column, std::string_view text) {
    display.locate(row, column);
    display.printText(text, false);
}

// A date before 1583 cannot come from the calendar's own stepping or entry;
// should one ever arrive, the run ends with the one message the suite has.
[[noreturn]] void endForEarlyYear(Device& device, const YearBeforeCalendar& early) {
    Display& display = device.display;
    display.printText(early.what(), true);
    display.setPages(std::nullopt, display.drawPage());
    device.keyboard.waitForKey(3);
    throw SuiteEnded{};
}

}  // namespace

std::string monthNameOf(int month) {
    if (month < 1 || month > 12) return {};
    return std::string(monthNames[static_cast<std::size_t>(month - 1)]);
}

std::string weekdayNameOf(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    return std::string(weekdayNames[static_cast<std::size_t>(weekday)]);
}

char directionSign(StepDirection direction) { return direction == StepDirection::forward ? '+' : '-'; }

int firstColumnOf(std::string_view date) {
    std::string first(date);
    first.replace(3, 2, "01");
    const int k = weekdayOf(dayNumber(first));
    return k == 0 ? 7 : k;
}

SheetCell sheetCellOf(int day, int firstColumn) {
    const int index = firstColumn - 1 + day - 1;
    return {index / 7 + 1, index % 7 + 1};
}

std::string answerSentence(std::string_view date) {
    const DateParts parts = readDate(date);
    return weekdayNameOf(weekdayOf(dayNumber(date))) + ", der " + std::string(date.substr(3, 2)) + ". " +
           monthNameOf(parts.month) + " " + std::string(date.substr(6));
}

std::string spokenDateSentence(std::string_view date) {
    std::string_view question = questionBand;
    question.remove_prefix(question.find_first_not_of(' '));
    question.remove_suffix(question.size() - 1 - question.find_last_not_of(' '));
    const DateParts parts = readDate(date);
    return std::string(question) + " Heute ist " + weekdayNameOf(weekdayOf(dayNumber(date))) + ", der " +
           ordinalAfterDer(parts.day) + " " + monthNameOf(parts.month) + " " + yearWords(parts.year) + ".";
}

void drawCalendarLegend(Device& device, StepDirection direction) {
    Display& display = device.display;
    display.setColor(lineColour, 0);
    writeAt(display, 1, 1, calendarLegend);
    writeAt(display, 1, directionColumn, std::string(1, directionSign(direction)));
    display.setColor(dayColour, 0);
}

namespace {

// Steps 3 to 13 of the sheet, on page 0.
void buildSheet(Device& device, std::string_view date, StepDirection direction) {
    Display& display = device.display;
    // 3. Where the first of the month stands.
    const int firstColumn = firstColumnOf(date);
    // 4.
    const DateParts parts = readDate(date);
    const std::string monthName = monthNameOf(parts.month);
    const int length = monthLength(parts.month, parts.year);
    // 5.
    display.clearScreen();
    drawCalendarLegend(device, direction);
    // 6.
    display.drawBox(0, 16, 639, 349, lineColour);
    // 7. One outlined cell per day; cells outside the month stay undrawn.
    for (int n = 1; n <= length; ++n) {
        const SheetCell cell = sheetCellOf(n, firstColumn);
        display.drawBox(cellLeft(cell.column), cellTop(cell.week), cellLeft(cell.column) + 88,
                        cellTop(cell.week) + 42, lineColour);
    }
    // 8.
    display.drawBox(10, 50, 626, 78, lineColour);
    display.setColor(lineColour, 0);
    writeAt(display, 5, 3, weekdayHeader);
    display.setColor(dayColour, 0);
    // 9. The chosen day's digits and weekday stay light cyan on the blue.
    for (int n = 1; n <= length; ++n) {
        const SheetCell cell = sheetCellOf(n, firstColumn);
        const bool chosen = n == parts.day;
        if (chosen) {
            display.setColor(lineColour, 0);
            display.drawBox(cellLeft(cell.column), 50, cellLeft(cell.column) + 88, 78, lineColour);
        }
        writeAt(display, dayTextRow(cell.week), dayTextColumn(cell.column), Display::formatTwoColumns(n));
        if (chosen) {
            display.floodFill(88 * cell.column - 73, 52, chosenColour, lineColour);
            display.floodFill(88 * cell.column - 73, 42 * (cell.week - 1) + 88, chosenColour, lineColour);
            display.setColor(dayColour, 0);
        }
    }
    // 10. Everything inside the frame that is not a day cell or the header.
    display.floodFillPattern(600, 340, backgroundTile, lineColour);
    // 11. Heading: month name and year.
    display.setColor(lineColour, 0);
    writeAt(display, 3, 5, std::string(70, ' '));
    display.locate(3, centredColumn(38, monthName.size()));
    display.printText(monthName, false);
    display.printNumber(parts.year, NumberEnding::none);
    // 12. The question panel.
    display.fillBox(196, 306, 616, 338, panelColour);
    writeAt(display, 23, 26, questionBand);
    writeAt(display, 24, 26, std::string(51, ' '));
    // 13. The answer.
    const std::string sentence = answerSentence(date);
    writeAt(display, 24, centredColumn(53, sentence.size()), sentence);
}

}  // namespace

void drawMonthSheet(Device& device, std::string_view date, bool firstDraw, StepDirection direction) {
    Display& display = device.display;
    // 1. A fresh visit starts from two blank pages.
    if (firstDraw) {
        display.setPages(1, 0);
        display.clearScreen();
        display.setPages(0, 1);
        display.clearScreen();
    }
    // 2. Build on page 0 while the old picture stays in view.
    display.setPages(0, 1);
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
    try {
        buildSheet(device, date, direction);
    } catch (const YearBeforeCalendar& early) {
        endForEarlyYear(device, early);
    }
    // 14. Into view; page 1 keeps the clean copy the overlays restore from.
    display.setPages(std::nullopt, 0);
    display.copyPage(0, 1);
}

}  // namespace quendolin
