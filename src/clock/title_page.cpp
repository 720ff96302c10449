// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's title page: banner, key legend, the lower band with the credits
// panels and the pendulum window.
#include <array>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;

// Left panel: three lines of at most 21 characters from column 7; right
// panel: at most 25 from column 50, of which the help's footer hides 22.
constexpr int leftCreditsColumn = 7;
constexpr int rightCreditsColumn = 50;
constexpr std::size_t leftCreditsWidth = 21;
constexpr std::size_t rightCreditsWidth = 25;
constexpr int firstCreditsRow = 20;
constexpr std::array<std::string_view, 3> leftCredits = {"Quendolin:", "learning German", "for English speakers"};
constexpr std::array<std::string_view, 3> rightCredits = {"Tickolino teaches the", "time in German, on the",
                                                          "24- and 12-hour clock"};

constexpr bool fitsWidth(const std::array<std::string_view, 3>& lines, std::size_t width) {
    for (std::string_view line : lines) {
        if (line.size() > width) return false;
    }
    return true;
}
static_assert(fitsWidth(leftCredits, leftCreditsWidth) && fitsWidth(rightCredits, rightCreditsWidth),
              "credits wider than their panels");

struct LegendRow {
    int row;
    std::string_view text;
};
constexpr std::array<LegendRow, 14> legendRows = {{
    {4, "f9 = Sprechweise"},
    {5, "f1 = Hilfe"},
    {6, "f2 = Zeit stellen"},
    {7, "f3 = Zurückstellen"_cp},
    {8, "f4 = Stunden"},
    {9, "f5 = Minuten"},
    {10, "f6 = Minuten +/- 5"},
    {11, "f8 = Stell die Uhr!"},
    {12, "f10 = Wie spät?"_cp},
    {13, "{ESC} = Aufhören"_cp},
    {14, "f7 = Vorlesen      "},
    {15, "+ = vor  - = zurück"_cp},
    {16, "w = Wann?"},
    {17, "←┘ Enter = Kuckuck"_cp},
}};

void writeCredits(Display& display, int column, const std::array<std::string_view, 3>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        display.writeAt(firstCreditsRow + static_cast<int>(i), column, lines[i]);
    }
}

void blankCredits(Display& display, int column, std::size_t width) {
    const std::string blanks(width, ' ');
    for (int row = firstCreditsRow; row < firstCreditsRow + 3; ++row) display.writeAt(row, column, blanks);
}

void drawBanner(Display& display) {
    display.fillBox(445, 43, 595, 70, 4);  // a red shadow
    display.fillBox(440, 48, 590, 75, 0);
    display.drawBox(440, 48, 590, 75, 12);
    display.setColor(textColour);
    display.writeAt(5, 58, "Tickolino");
}

void drawLowerBand(Display& display) {
    display.fillBox(25, 248, 615, 330, 4);
    display.drawBox(25, 248, 615, 330, 14);
    display.fillBox(30, 253, 610, 325, 15);
    display.drawBox(30, 253, 610, 325, 0);
    display.setColor(textColour);
}

void drawLeftCreditsPanel(Display& display) {
    display.fillBox(40, 263, 220, 311, 0);
    writeCredits(display, leftCreditsColumn, leftCredits);
    display.drawBox(40, 263, 220, 311, 8);
    display.setColor(textColour);
}

void drawRightCreditsPanel(Display& display) {
    display.fillBox(390, 263, 600, 311, 0);
    display.setColor(textColour);
    writeCredits(display, rightCreditsColumn, rightCredits);
    display.drawBox(390, 263, 600, 311, 8);
}

void drawPendulumWindow(Display& display) {
    display.fillBox(235, 263, 365, 311, 0);
    display.drawCircle(300, 290, 20, 6);  // the bob, hanging straight
    display.floodFill(300, 290, 6, 6);
    display.fillBox(295, 232, 305, 275, 4);  // the rod
}

void clearLeftCreditsPanel(Display& display) {
    blankCredits(display, leftCreditsColumn, leftCreditsWidth);
    display.drawBox(40, 263, 220, 311, 8);
}

void clearRightCreditsPanel(Display& display) {
    display.setColor(textColour);
    display.fillBox(390, 263, 600, 311, 0);
    display.setColor(textColour);
    blankCredits(display, rightCreditsColumn, rightCreditsWidth);
    display.drawBox(390, 263, 600, 311, 8);
}

}  // namespace

void drawKeyLegend(Device& device) {
    Display& display = device.display;
    display.fillBox(5, legendShadowTop, 170, 235, 4);
    display.fillBox(0, legendFrameTop, 165, 240, 0);
    display.drawBox(0, legendFrameTop, 165, 240, 12);
    display.setColor(textColour);
    for (const LegendRow& line : legendRows) display.writeAt(line.row, 2, line.text);
}

void addKeyLegendAreas(Keyboard& keyboard) {
    for (const LegendRow& line : legendRows) addLegend(keyboard, line.row, 2, line.text);
}

void drawTitlePage(Device& device, ClockState& clock) {
    Display& display = device.display;
    drawBanner(display);
    drawLowerBand(display);
    drawLeftCreditsPanel(display);
    drawRightCreditsPanel(display);
    drawPendulumWindow(display);
    drawKeyLegend(device);
    // A fresh screen always steps forward.
    display.writeAt(2, 76, clock.directionSigns[static_cast<std::size_t>(Direction::forward)]);
}

void clearCreditPanels(Device& device, ClockState& clock) {
    Display& display = device.display;
    clearLeftCreditsPanel(display);
    clearRightCreditsPanel(display);
    display.copyPage(clock.activePage, clock.sparePage);
}

}  // namespace quendolin
