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
    int foreground;
    int background;
    std::string_view text;
};

// Segments of a row follow one another; the keys and "Highlight" stand out.
constexpr HelpSegment usagePage[] = {
    {4, white, black, "  Notice the six categories along the"},
    {5, white, black, "left-hand side of the screen. "},
    {5, white, red, "High-"},
    {6, white, red, "light"},
    {6, white, black, " the category you wish to use   "},
    {7, white, black, "and press "},
    {7, lightRed, black, "Enter"},
    {7, white, black, ".  Immediately the box"},
    {8, white, black, "to the right of the screen will fill "},
    {9, white, black, "with numbers. Use the up and down    "},
    {10, white, black, "arrow keys to highlight the desired  "},
    {11, white, black, "number and read across the row for   "},
    {12, white, black, "its equivalent; "},
    {12, lightRed, black, "f7 "},
    {12, white, black, "says it in German."},
    {13, white, black, "To change bases, press               "},
    {14, lightRed, black, "f10 "},
    {14, white, black, "and read across the row in the  "},
    {15, white, black, "other direction.  Press "},
    {15, lightRed, black, "ESC "},
    {15, white, black, "to exit"},
    {16, white, black, "to the category menu and "},
    {16, lightRed, black, "ESC "},
    {16, white, black, "again to"},
    {17, white, black, "exit to the main menu.  Pressing PgUp"},
    {18, white, black, "and PgDn speeds things up. Try it!   "},
};

void drawHelpBox(Display& display) {
    writeAt(display, 3, 1, frameRow(cp437Char(U'╔'), cp437Char(U'═'), 38, cp437Char(U'╗')), red, black);
    const std::string inner = frameRow(cp437Char(U'║'), ' ', 38, cp437Char(U'║'));
    for (int row = 4; row <= 18; ++row) writeAt(display, row, 1, inner, red, black);
    writeAt(display, 19, 1, frameRow(cp437Char(U'╚'), cp437Char(U'═'), 38, cp437Char(U'╝')), red, black);
    writeAt(display, 1, 15, "Using Mesurio", white, black);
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

void showMesurioHelp(Device& device) {
    Display& display = device.display;
    device.screenShown(ScreenKind::pages);
    // Page 1 is not cleared: around the box it keeps what it last held.
    display.setPages(1, 1);
    drawHelpBox(display);
    for (std::size_t line = 0; line < aboutPage.size(); ++line) {
        writeAt(display, firstTextRow + static_cast<int>(line), textColumn, aboutPage[line], white, black);
    }
    // The key that turns a page is taken, so that it does nothing in Mesurio.
    readKey(device.keyboard);
    writeUsagePage(display);
    readKey(device.keyboard);
    display.setPages(0, 0);
}

}  // namespace quendolin
