// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's picture: a half-size cuckoo clock, a quarter-size month
// sheet and a table panel, drawn in the coordinates of the full-size screens
// and shrunk by logical windows.
#include <array>
#include <cmath>
#include <string_view>

#include "clock/clock_drawing.h"
#include "device/cp437.h"
#include "device/device.h"
#include "menu/main_menu.h"

namespace quendolin {

namespace {

struct Point {
    double x;
    double y;
};
struct Segment {
    Point from;
    Point to;
};

void setClockWindow(Display& d) { d.setWindow(0, -50, 1278, 648); }
void setIdentityWindow(Display& d) { d.setWindow(0, 0, 639, 349); }

void drawSegments(Display& d, std::span<const Segment> segments, int colour) {
    for (const Segment& s : segments) d.drawLine(s.from.x, s.from.y, s.to.x, s.to.y, colour);
}

// Left side panel three lines from column 7 (21 wide), right from column 50 (26 wide).
constexpr std::array<std::string_view, 3> leftCredits = {"Learn German with a", "cuckoo clock, a", "calendar and tables"};
constexpr std::array<std::string_view, 3> rightCredits = {"Telling the time, dates", "and metric measures in", "German, for English ears"};

struct PendulumShape {
    Point bob;
    std::array<Segment, 4> rod;  // empty for the upright rod
    std::array<Point, 2> fills;
    bool upright;
};

constexpr std::array<PendulumShape, 4> pendulumPhases = {{
    {{300, 290}, {}, {}, true},
    {{280, 287},
     {{{{295, 232}, {305, 232}}, {{295, 232}, {280, 270}}, {{305, 232}, {290, 273}}, {{280, 270}, {290, 273}}}},
     {{{300, 234}, {285, 268}}},
     false},
    {{300, 290}, {}, {}, true},
    {{320, 287},
     {{{{295, 232}, {305, 232}}, {{295, 232}, {310, 273}}, {{305, 232}, {320, 270}}, {{310, 273}, {320, 270}}}},
     {{{300, 234}, {315, 268}}},
     false},
}};

// Divides the upper part of the screen: the clock on the left, the month
// sheet top right, the table bottom right.
void drawFrame(Display& d) {
    d.drawBox(0, 0, 639, 256, 15);
    d.drawLine(300, 0, 300, 256, 15);
    d.drawLine(300, 125, 639, 125, 15);
}

// Later shapes stop the fills of earlier ones: the yellow ring and the red
// hub first, then the case around them.
void drawClockFace(Display& d) {
    d.drawCircle(300, 146, 100, 14);
    d.drawCircle(300, 146, 105, 6);
    d.drawCircle(300, 146, 90, 14);
    d.drawCircle(300, 146, 5, 12);
    d.floodFill(300, 76, 14, 14);
    d.floodFill(300, 146, 12, 12);
}

void drawHouse(Display& d) {
    d.drawBox(180, 30, 420, 230, 6);
    d.floodFill(190, 100, 6, 6);
    // The roof, then the eaves overhanging it.
    d.drawLine(180, 30, 300, 2, 6);
    d.drawLine(420, 30, 300, 2, 6);
    d.floodFill(300, 10, 6, 6);
    d.drawLine(150, 35, 300, 0, 10);
    d.drawLine(450, 35, 300, 0, 10);
    clockdraw::drawClosedDoors(d);
}

// The hands show the time at which the menu is drawn and do not move after.
// Colour -1 is the foreground, white after the page change before the picture.
void drawMenuHands(Device& device) {
    Display& d = device.display;
    const std::string time = device.clock.timeOfDay();
    const int h = std::stoi(time.substr(0, 2));
    const int m = std::stoi(time.substr(3, 2));
    constexpr float pi = 3.14159f;
    const float minuteAngle = static_cast<float>(m + 15) * pi / 30.0f;
    d.drawLine(300, 146, 300.0f - 68.0f * std::cos(minuteAngle), 146.0f - 51.0f * std::sin(minuteAngle),
               useForeground);
    const int hourStep = 5 * h + m / 12 + 15;
    const float hourAngle = static_cast<float>(hourStep) * pi / 30.0f;
    d.drawLine(300, 146, 300.0f - 56.0f * std::cos(hourAngle), 146.0f - 42.0f * std::sin(hourAngle),
               useForeground);
}

void drawRestingPendulum(Display& d) {
    d.fillBox(295, 232, 305, 275, 4);
    d.drawCircle(300, 290, 20, 6);
    d.floodFill(300, 281, 6, 6);
}

void drawChains(Display& d) {
    for (int k = 0; k <= 12; ++k) {
        d.drawCircle(240, 235 + 10 * k, 5, 14);
        d.drawCircle(360, 235 + 10 * k, 5, 14);
    }
}

// At half size, in the coordinates of the clock's own screen.
void drawMenuClock(Device& device) {
    Display& d = device.display;
    setClockWindow(d);
    drawClockFace(d);
    drawHouse(d);
    drawMenuHands(device);
    drawRestingPendulum(d);
    drawChains(d);
    // In the current colour, white after the page change.
    d.locate(17, 5);
    d.printText("Tickolino", true);
}

// The cells before the first day are drawn black, invisible on the black
// page; drawing stops after the last day's cell.
void drawSheetCells(Display& d, int firstColumn, int length) {
    const int lastCell = firstColumn - 1 + length;
    for (int cellIndex = 1; cellIndex <= lastCell; ++cellIndex) {
        const int r = (cellIndex - 1) / 7 + 1;
        const int j = (cellIndex - 1) % 7 + 1;
        const int colour = cellIndex < firstColumn ? 0 : 11;
        d.drawBox(88 * j - 78, 42 * r + 44, 88 * j + 10, 42 * r + 86, colour);
    }
}

// At a quarter size, in the coordinates of the calendar's own screen, with a
// layout drawn anew each time: first the column, then the length.
void drawMenuSheet(Device& device, MainMenu& menu) {
    Display& d = device.display;
    d.setWindow(-1280, -50, 1280, 1346);
    d.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, false);
    menu.sheetFirstColumn = static_cast<int>(std::floor(device.random.randomUnit() * 7 + 1));
    menu.sheetLength = static_cast<int>(std::floor(device.random.randomUnit() * 2 + 30));
    d.drawBox(0, 16, 639, 349, 11);
    drawSheetCells(d, menu.sheetFirstColumn, menu.sheetLength);
    d.drawBox(10, 50, 626, 78, 11);  // the weekday header
    d.setColor(11, 0);
    // The grey fill starts in cell (6, 2): it covers the whole field around
    // the cells, or only that cell when a 31-day month starting in column 7
    // has drawn it.
    d.floodFill(180, 320, 7, 11);
    // The sentence bar with its yellow rim, and the title bar.
    d.fillBox(196, 306, 616, 338, 14);
    d.fillBox(200, 308, 612, 334, 0);
    d.fillBox(40, 25, 599, 40, 0);
}

void writeSheetAndTableLabels(Display& d) {
    d.setColor(15, 0);
    d.locate(4, 66);
    d.printText("Monavero", true);
    d.locate(14, 66);
    d.printText("Mesurio", true);
}

// Full size, 10 pixels lower: a frame, a column panel, bars and a grid of dots.
void drawTablePanel(Display& d) {
    d.setWindow(0, -10, 639, 339);
    d.drawBox(320, 128, 480, 230, 12);
    d.fillBox(400, 136, 475, 220, 4);
    d.fillBox(404, 138, 473, 218, 15);
    d.drawLine(438, 138, 438, 218, 4);
    d.drawLine(440, 138, 440, 218, 4);
    d.fillBox(330, 136, 390, 146, 4);
    d.fillBox(330, 196, 390, 220, 4);
    d.fillBox(405, 200, 472, 205, 4);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 10; ++j) d.setPixel(6 * j + 327, 7 * i + 145, i == 3 ? 12 : 15);
    }
}

void drawCreditBox(Display& d, int left, int right, int column, const std::array<std::string_view, 3>& lines) {
    d.fillBox(left, 263, right, 311, 0);
    for (int k = 0; k < 3; ++k) {
        d.writeAt(21 + k, column, lines[static_cast<std::size_t>(k)]);
    }
    d.drawBox(left, 263, right, 311, 8);
}

void drawSuiteName(Display& d) {
    d.fillBox(235, 263, 365, 311, 0);
    d.setColor(12, 0);
    d.writeAt(21, 34, "Quendolin");
    d.locate(22, 34);
    d.printText("─────────"_cp, false);  // an underline of single lines
    d.setColor(15, 0);
    d.locate(23, 32);
    d.printText("(version 1.0)", true);
}

// Full size, 14 pixels lower: a red panel with a white inner panel holding
// the credits on either side of the suite's name.
void drawNamePanel(Display& d) {
    d.setWindow(0, -14, 639, 335);
    d.fillBox(25, 248, 615, 330, 4);
    d.drawBox(25, 248, 615, 330, 14);
    d.fillBox(30, 253, 610, 325, 15);
    d.drawBox(30, 253, 610, 325, 0);
    d.setColor(15);
    drawCreditBox(d, 40, 220, 7, leftCredits);
    drawCreditBox(d, 390, 600, 50, rightCredits);
    drawSuiteName(d);
}

// White on black like the credits, below the name panel.
void drawHintLine(Display& d) {
    setIdentityWindow(d);
    d.fillBox(0, (menuHintRow - 1) * cellHeight, 639, 349, 0);
    d.setColor(15, 0);
    d.writeAt(menuHintRow, menuHintColumn, menuHintLine);
}

void drawSelectionBoxes(Display& d) {
    setIdentityWindow(d);
    for (const MenuBox& box : {menuBoxes[0], menuBoxes[2], menuBoxes[1]}) {
        d.drawBox(box.x, box.y, box.x + 30, box.y + 20, 14);
    }
}

void drawOpenDoors(Display& d) {
    d.fillBox(280, 15, 320, 50, 0);
    static constexpr std::array<Segment, 4> leftDoor = {
        {{{265, 22}, {280, 15}}, {{265, 22}, {265, 57}}, {{265, 57}, {280, 50}}, {{280, 15}, {280, 50}}}};
    static constexpr std::array<Segment, 4> rightDoor = {
        {{{335, 22}, {320, 15}}, {{335, 22}, {335, 57}}, {{335, 57}, {320, 50}}, {{320, 15}, {320, 50}}}};
    drawSegments(d, leftDoor, 10);
    d.floodFill(270, 20, 10, 10);
    drawSegments(d, rightDoor, 10);
    d.floodFill(330, 40, 10, 10);
}

// The case colour covers the bird and the open doors.
void shutDoors(Display& d) {
    d.fillBox(265, 15, 335, 57, 6);
    clockdraw::drawClosedDoors(d);
}

void eraseMenuPendulum(Display& d) { d.fillBox(250, 236, 350, 311, 0); }

void drawPendulum(Display& d, const PendulumShape& shape) {
    if (shape.upright) {
        d.fillBox(295, 232, 305, 275, 4);
    } else {
        drawSegments(d, shape.rod, 4);
        for (const Point& p : shape.fills) d.floodFill(p.x, p.y, 4, 4);
    }
    d.drawCircle(shape.bob.x, shape.bob.y, 20, 6);
    d.floodFill(shape.bob.x, shape.bob.y - 9, 6, 6);
}

}  // namespace

// Later acts draw over earlier ones and fills stop at colours drawn before
// them, so the order is the picture.
void drawMainMenu(Device& device, MainMenu& menu) {
    Display& d = device.display;
    drawFrame(d);
    drawMenuClock(device);
    drawMenuSheet(device, menu);
    writeSheetAndTableLabels(d);
    drawTablePanel(d);
    drawNamePanel(d);
    drawSelectionBoxes(d);
    drawHintLine(d);
}

// Keys pressed meanwhile cut the waits short and stay for the menu.
void showMenuCuckoo(Device& device) {
    Display& d = device.display;
    setClockWindow(d);
    clockdraw::drawClosedDoors(d);
    device.keyboard.waitForKey(1);
    drawOpenDoors(d);
    clockdraw::drawCuckoo(d);
    if (!device.sound.soundOff()) clockdraw::playCuckooCall(device.speaker);
    device.keyboard.waitForKey(1);
    shutDoors(d);
    setIdentityWindow(d);
}

void stepMenuPendulum(Device& device, MainMenu& menu) {
    Display& d = device.display;
    setClockWindow(d);
    const auto phase = static_cast<std::size_t>(menu.pendulumPhase - 1);
    d.drawRemembered(menu.pendulumSteps[phase], [&] {
        eraseMenuPendulum(d);
        drawPendulum(d, pendulumPhases[phase]);
    });
    menu.pendulumPhase = menu.pendulumPhase % 4 + 1;
    setIdentityWindow(d);
}

// What a screen reader hears of the program marked, in the captions' English.
constexpr std::array<std::string_view, 3> programMeanings = {
    "Tickolino, the cuckoo clock", "Monavero, the calendar", "Mesurio, the tables of measures"};

void announceProgram(Device& device, int program) {
    device.announcer.say(programMeanings[static_cast<std::size_t>(program - 1)], Language::english);
}

void markSelection(Device& device, int program) {
    const MenuBox box = menuBoxes[static_cast<std::size_t>(program - 1)];
    announceProgram(device, program);
    device.display.drawLine(box.x, box.y, box.x + 30, box.y + 20, 14);
    device.display.drawLine(box.x, box.y + 20, box.x + 30, box.y, 14);
}

void clearSelection(Device& device, int program) {
    Display& d = device.display;
    const MenuBox box = menuBoxes[static_cast<std::size_t>(program - 1)];
    d.drawBox(box.x, box.y, box.x + 30, box.y + 20, 14);
    d.setViewport(box.x + 2, box.y + 2, box.x + 28, box.y + 18, std::nullopt, 0, false);
    d.clearScreen();
    d.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, false);
}

}  // namespace quendolin
