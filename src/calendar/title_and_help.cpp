// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/title_and_help.h"

#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

#include "calendar/dates.h"
#include "calendar/month_sheet.h"
#include "device/cp437.h"
#include "device/device.h"
#include "german/date_sentences.h"

namespace quendolin {

// A bold 8x8 face: strokes two bits wide, the right column and the bottom
// row left blank, since the title stretches the last bit and the last row.
const std::array<TitleGlyph, 8> titleGlyphs = {{
    {0xC6, 0xEE, 0xFE, 0xD6, 0xC6, 0xC6, 0xC6, 0x00},  // M
    {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0x7C, 0x00},  // o
    {0x00, 0x00, 0xDC, 0xE6, 0xC6, 0xC6, 0xC6, 0x00},  // n
    {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00},  // a
    {0x00, 0x00, 0xC6, 0xC6, 0xC6, 0x6C, 0x38, 0x00},  // v
    {0x00, 0x00, 0x7C, 0xC6, 0xFE, 0xC0, 0x7C, 0x00},  // e
    {0x00, 0x00, 0xDC, 0xE6, 0xC0, 0xC0, 0xC0, 0x00},  // r
    {0x00, 0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0x7C, 0x00},  // o
}};

namespace {

struct CreditLine {
    int row;
    int column;
    std::string_view text;
};
constexpr std::array<CreditLine, 6> creditLines = {{
    {8, 6, "Der ewige Kalender"},
    {9, 6, "auf Deutsch"},
    {10, 6, "Version 1.0"},
    {8, 51, "A perpetual calendar"},
    {9, 51, "for learners of German"},
    {10, 51, "from the Quendolin suite"},
}};

// From column 3 to the last column inside the text area's yellow outline.
constexpr int helpLineWidth = 76;

constexpr std::array<std::string_view, 12> helpPageOne = {
    "  Monavero is a perpetual calendar for dates after 1582, which can be used",
    "  in class or at home.  Like the Mesurio program, it is above all a tool: a",
    "  visual aid for learning the days of the week, the months of the year, the",
    "  ordinal numbers and the proper use of dates.  Set it to your birthday and",
    "  find out on which day of the week you were born, or look up dates such as",
    "  March 22, 1832; November 11, 1918; October 3, 1990; or the day of your",
    "  graduation in 1995.  The chosen day is highlighted in blue, and the whole",
    "  calendar is in German.",
    "",
    "  The suite also prints worksheets of dates (quendolin --worksheet dates):",
    "  dates in digits for students to write out in German as Monavero says",
    "  them, with the answer key on the last page.",
};

// Every key of the sheet, one to a line.
constexpr std::array<std::string_view, 12> helpPageTwo = {
    "  To use Monavero:",
    "",
    "   f1    = Help Screen",
    "   f2    = Set any date (Datum): day, month, year in turn, arrows and Enter",
    "   f4    = Change day (Tag)",
    "   f5    = Change month (Monat)",
    "   f6    = Change year (Jahr)",
    "   + / - = Set the direction of f4, f5 and f6 (forward or back)",
    "   f7    = Say the date aloud (Hören)"_cp,
    "   f8    = Finde den Tag! (game)",
    "   f9    = First day of the week: Montag (as in Germany) or Sonntag (US)",
    "   Esc   = Back to the menu",
};

// The chosen day's forms fill the lines after their labels.
constexpr std::array<std::string_view, 12> helpPageThree = {
    "  The chosen day in German:",
    "",
    "  In use:       ",
    "  In a letter:  ",
    "  In numbers:   ",
    "",
    "  The week:     Germany begins it on Montag, as DIN 1355-1 and ISO 8601",
    "                have it; the United States on Sonntag.  f9 turns the",
    "                sheet from one to the other.",
    "",
    "  Tap or click it all: the keys, a day, the month's name (f5), the year (f6)",
    "",
};

constexpr bool fitsHelpWidth(const std::array<std::string_view, 12>& page) {
    for (std::string_view line : page) {
        if (line.size() > helpLineWidth) return false;
    }
    return true;
}
static_assert(fitsHelpWidth(helpPageOne));
static_assert(fitsHelpWidth(helpPageTwo));
static_assert(fitsHelpWidth(helpPageThree));

constexpr std::size_t inUseLine = 2;
constexpr std::size_t letterLine = 3;
constexpr std::size_t numbersLine = 4;

using HelpPage = std::array<std::string, 12>;

HelpPage helpPageOf(const std::array<std::string_view, 12>& lines) {
    HelpPage page;
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = lines[i];
    return page;
}

HelpPage helpPageThreeFor(std::string_view date) {
    HelpPage page = helpPageOf(helpPageThree);
    const std::chrono::year_month_day parts = readDate(date);
    page[inUseLine] += dateInUseLine(date);
    page[letterLine] +=
        writtenDayAndMonth(DateLead::den, dayOf(parts), monthOf(parts)) + " " + std::string(date.substr(6));
    page[numbersLine] += writtenDayAndMonth(DateLead::der, dayOf(parts), monthOf(parts), MonthAs::number);
    return page;
}

constexpr double risePauseSeconds = 0.04;
constexpr double tilePauseSeconds = 0.015;

int randomBelow(RandomGenerator& random, int count) {
    return static_cast<int>(std::floor(random.randomUnit() * count));
}

// Rows 10-21 from column 3, each line filled out to the page's width.
void writeHelpPage(Display& display, const HelpPage& page) {
    for (std::size_t i = 0; i < page.size(); ++i) {
        std::string line(page[i]);
        line.resize(helpLineWidth, ' ');
        display.writeAt(10 + static_cast<int>(i), 3, line);
    }
}

// A help page stays until a key; that key only turns the page, so it and any
// key typed meanwhile are taken from the keyboard here.
void waitToTurnPage(Keyboard& keyboard) {
    keyboard.waitForKey(0);
    while (!keyboard.pollKey().isNone()) {
    }
}

}  // namespace

std::array<int, 8> titleLetterColours(RandomGenerator& random) {
    std::array<int, 8> colours{};
    int previous = -1;
    for (int p = 0; p < 8; ++p) {
        int q = 0;
        do {
            q = randomBelow(random, 6) + 9;
            if (p == 0) q = 11;
            if (p == 5 && previous != 14) q = 14;
        } while (q == previous);
        colours[static_cast<std::size_t>(p)] = q;
        previous = q;
    }
    return colours;
}

std::array<HelpTile, 35> dissolveOrder(RandomGenerator& random) {
    // Redrawing a tile already taken ends for every state of the generator
    // (at most a few hundred draws).
    std::array<HelpTile, 35> order{};
    std::array<bool, 35> taken{};
    for (HelpTile& tile : order) {
        int i = 0;
        int j = 0;
        do {
            i = randomBelow(random, 7);
            j = randomBelow(random, 5);
        } while (taken[static_cast<std::size_t>(i * 5 + j)]);
        taken[static_cast<std::size_t>(i * 5 + j)] = true;
        tile = {i, j};
    }
    return order;
}

namespace {

// Built on page 1 while the sheet stays in view on page 0.
void drawTitlePanel(Display& display) {
    display.setPages(1, 0);
    display.fillBox(25, 87, 615, 150, 14);
    display.fillBox(30, 92, 610, 145, 15);
    display.drawBox(30, 92, 610, 145, 12);
    display.setColor(15);
    for (const CreditLine& line : creditLines) {
        display.writeAt(line.row, line.column, line.text);
    }
    display.fillBox(222, 100, 382, 136, 0);
}

// Each bit's box is mostly covered by the next one, leaving a column one
// pixel wide and two high; each letter comes into view on its own.
void spellTitle(Device& device) {
    Display& display = device.display;
    device.random.seedRandom(device.clock.secondsSinceMidnight());
    display.fillBox(222, 100, 382, 134, 0);
    const std::array<int, 8> colours = titleLetterColours(device.random);
    for (int p = 0; p < 8; ++p) {
        const TitleGlyph& glyph = titleGlyphs[static_cast<std::size_t>(p)];
        for (int r = 0; r < 8; ++r) {
            for (int w = 7; w >= 0; --w) {
                const bool set = (glyph[static_cast<std::size_t>(r)] >> w) & 1;
                display.fillBox(252 - w + 16 * p, 109 + 2 * r, 258 - w + 16 * p, 113 + 2 * r,
                                set ? colours[static_cast<std::size_t>(p)] : 0);
            }
        }
        display.copyPage(1, 0);
    }
}

void dissolveGrid(Device& device) {
    for (const HelpTile& tile : dissolveOrder(device.random)) {
        const double left = 10 + 615.0 * tile.across / 7;
        device.display.fillBox(left, 85 + 43 * tile.down, left + 87.857, 128 + 43 * tile.down, 0);
        device.keyboard.pause(tilePauseSeconds);
    }
}

// Each step blanks the row below, so the heading leaves no trail.
void raiseHeading(Device& device) {
    for (int row = 20; row >= 8; --row) {
        device.display.writeAt(row, 34, "Help Screen");
        device.display.writeAt(row + 1, 34, std::string(12, ' '));
        device.keyboard.pause(risePauseSeconds);
    }
}

}  // namespace

void showCalendarTitle(Device& device) {
    Display& display = device.display;
    device.screenShown(ScreenKind::pages);
    drawTitlePanel(display);
    display.copyPage(1, 0);
    device.keyboard.waitForKey(2);
    spellTitle(device);
    display.setPages(1, 1);
    device.keyboard.waitForKey(3);
}

void showCalendarHelp(Device& device, std::string_view date) {
    Display& display = device.display;
    device.screenShown(ScreenKind::pages);
    device.announcer.textIn(Language::english);
    // The help draws in view; page 1 keeps the sheet for the calendar to restore.
    display.copyPage(0, 1);
    display.setViewport(10, 85, 625, 300, std::nullopt, std::nullopt, true);
    dissolveGrid(device);
    display.clearScreen();
    raiseHeading(device);
    // The text area below the heading, outlined in yellow.
    display.setViewport(10, 125, 625, 300, std::nullopt, 14, true);
    const std::array<HelpPage, 3> pages = {helpPageOf(helpPageOne), helpPageOf(helpPageTwo), helpPageThreeFor(date)};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) display.clearScreen();
        writeHelpPage(display, pages[i]);
        waitToTurnPage(device.keyboard);
    }
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
}

}  // namespace quendolin
