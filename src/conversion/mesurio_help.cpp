// SPDX-License-Identifier: GPL-3.0-or-later
// Mesurio's two help pages, drawn on text page 1 so that its own screen on
// page 0 comes back untouched.
#include <array>
#include <string>
#include <string_view>

#include "conversion/mesurio.h"
#include "conversion/mesurio_screen.h"
#include "device/cp437.h"
#include "device/device.h"

namespace quendolin {

using namespace mesurio;

namespace {

constexpr int firstTextRow = 4;
constexpr int textColumn = 3;

// Each line is at most as long as the second page's line on the same row,
// which therefore covers it completely.
constexpr std::array<std::string_view, 15> aboutPage = {
    " Mesurio is designed to help you make",
    "conversions from the American way",
    "of measurement to the metric system,",
    "which all people in Germany and the",
    "rest of Europe use each day.  It is",
    "useful to get acquainted with this",
    "system and with its conversion",
    "formulas.  After a little while",
    "you'll find that you can do many",
    "conversions in your own head.  Till",
    "then, Mesurio will readily give you",
    "the metric values of the things",
    "that matter most to you, and",
    "it gives them quickly and exactly",
    "whenever you would like to know.",
};

struct HelpSegment {
    int row;
    Colour foreground;
    Colour background;
    std::string_view text;
};

// Segments of a row follow one another; the keys and "Highlight" stand out.
constexpr HelpSegment usagePage[] = {
    {4, Colour::white, Colour::black, "  Notice the six categories along the"},
    {5, Colour::white, Colour::black, "left-hand side of the screen. "},
    {5, Colour::white, Colour::red, "High-"},
    {6, Colour::white, Colour::red, "light"},
    {6, Colour::white, Colour::black, " the category you wish to use   "},
    {7, Colour::white, Colour::black, "and press "},
    {7, Colour::lightRed, Colour::black, "Enter"},
    {7, Colour::white, Colour::black, ".  Immediately the box"},
    {8, Colour::white, Colour::black, "to the right of the screen will fill "},
    {9, Colour::white, Colour::black, "with numbers. Use the up and down    "},
    {10, Colour::white, Colour::black, "arrow keys to highlight the desired  "},
    {11, Colour::white, Colour::black, "number and read across the row for   "},
    {12, Colour::white, Colour::black, "its equivalent; "},
    {12, Colour::lightRed, Colour::black, "f7 "},
    {12, Colour::white, Colour::black, "says it in German."},
    {13, Colour::white, Colour::black, "To change bases, press               "},
    {14, Colour::lightRed, Colour::black, "f10 "},
    {14, Colour::white, Colour::black, "and read across the row in the  "},
    {15, Colour::white, Colour::black, "other direction.  Press "},
    {15, Colour::lightRed, Colour::black, "ESC "},
    {15, Colour::white, Colour::black, "to exit"},
    {16, Colour::white, Colour::black, "to the category menu and "},
    {16, Colour::lightRed, Colour::black, "ESC "},
    {16, Colour::white, Colour::black, "again to"},
    {17, Colour::white, Colour::black, "exit to the main menu.  Pressing PgUp"},
    {18, Colour::white, Colour::black, "and PgDn speeds things up. Try it!   "},
    {21, Colour::white, Colour::black, "Everything can be tapped or clicked."},
};

// After the two pages, where the visitor's tables are in use.
constexpr std::array<std::string_view, 15> visitorPage = {
    " The tables after the first six",
    "(PgDn in the category menu, PgUp",
    "back) are for a visitor: euros,",
    "old marks in euros, speed, fuel",
    "use and body height.",
    "Euro: f2 sets the euros a dollar",
    "buys. It starts at 0.92, near the",
    "European Central Bank's reference",
    "rate of 2023 and 2024 (about 1.08",
    "dollars to the euro).  Mark to Euro",
    "uses the rate fixed for 1999 on:",
    "1 EUR = 1.95583 DM; Money keeps the",
    "old dollar rate of the mark.",
    "Fuel: l/100 km = 235.215 / mpg, and",
    "mpg = 235.215 / (l/100 km).",
};
constexpr int helpLineWidth = 37;

void drawHelpBox(Display& display) {
    display.writeAt(3, 1, frameRow(cp437Char(U'╔'), cp437Char(U'═'), 38, cp437Char(U'╗')), Colour::red, Colour::black);
    const std::string inner = frameRow(cp437Char(U'║'), ' ', 38, cp437Char(U'║'));
    for (int row = 4; row <= 18; ++row) display.writeAt(row, 1, inner, Colour::red, Colour::black);
    display.writeAt(19, 1, frameRow(cp437Char(U'╚'), cp437Char(U'═'), 38, cp437Char(U'╝')), Colour::red, Colour::black);
    display.writeAt(1, 15, "Using Mesurio", Colour::white, Colour::black);
}

void writeUsagePage(Display& display) {
    int row = 0;
    for (const HelpSegment& segment : usagePage) {
        if (segment.row != row) {
            row = segment.row;
            display.locate(row, textColumn);
        }
        display.setColor(segment.foreground, segment.background);
        display.printText(segment.text, false);
    }
}

}  // namespace

void showMesurioHelp(Device& device, bool visitorTables) {
    Display& display = device.display;
    device.screenShown(ScreenKind::pages);
    device.announcer.textIn(Language::english);
    // Page 1 is not cleared: around the box it keeps what it last held.
    display.setPages(1, 1);
    drawHelpBox(display);
    for (std::size_t line = 0; line < aboutPage.size(); ++line) {
        display.writeAt(firstTextRow + static_cast<int>(line), textColumn, aboutPage[line],
                        Colour::white, Colour::black);
    }
    // The key that turns a page is taken, so that it does nothing in Mesurio.
    readKey(device.keyboard);
    writeUsagePage(display);
    readKey(device.keyboard);
    if (visitorTables) {
        for (std::size_t line = 0; line < visitorPage.size(); ++line) {
            std::string text(visitorPage[line]);
            text.resize(helpLineWidth, ' ');
            display.writeAt(firstTextRow + static_cast<int>(line), textColumn, text, Colour::white, Colour::black);
        }
        readKey(device.keyboard);
    }
    display.setPages(0, 0);
}

}  // namespace quendolin
