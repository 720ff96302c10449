// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/main_menu.h"

#include "calendar/calendar_program.h"
#include "calendar_game/find_the_day.h"
#include "clock/clock_program.h"
#include "conversion/mesurio.h"
#include "measures_game/measures_game.h"
#include "device/device.h"
#include "games/games.h"

namespace quendolin {

namespace {

struct PictureArea {
    HitArea area;
    int program;
};

// Inside the frame's white lines; the cuckoo's doors are the sound symbol.
constexpr HitArea cuckooDoors{132, 32, 168, 54, KeyPress::character('s')};
constexpr std::array<PictureArea, 3> pictureAreas = {{
    {{1, 1, 299, 255, HitArea::handOnPointer()}, 1},
    {{301, 1, 638, 124, HitArea::handOnPointer()}, 2},
    {{301, 126, 638, 255, HitArea::handOnPointer()}, 3},
}};

struct HintEntry {
    int offset;
    int length;
    KeyPress key;
};

constexpr std::array<HintEntry, 4> hintEntries = {{
    {0, 10, KeyPress::extended(scan::right)},
    {13, 13, KeyPress::character(chars::enter)},
    {29, 7, KeyPress::character('s')},
    {39, 10, KeyPress::character(chars::escape)},
}};

// The clock with its two games.
void runClockAndGames(Device& device, Sprechweise& sprechweise) {
    runClock(device, clockGames, sprechweise);
}

// The calendar with its game.
void runCalendarAndGame(Device& device) { runCalendar(device, calendarGames); }

// Mesurio with its game.
void runMesurioAndGame(Device& device) { runMesurio(device, MesurioGames{runMeasuresGame}); }

}  // namespace

MenuPrograms suitePrograms() { return {runClockAndGames, runCalendarAndGame, runMesurioAndGame}; }

int menuPictureAt(int x, int y) {
    if (cuckooDoors.contains(x, y)) return 0;
    for (const PictureArea& picture : pictureAreas) {
        if (picture.area.contains(x, y)) return picture.program;
    }
    return 0;
}

void addMenuHitAreas(Keyboard& keyboard) {
    for (const HintEntry& entry : hintEntries) {
        keyboard.addHitArea(cellArea(menuHintRow, menuHintColumn + entry.offset, entry.length, entry.key));
    }
    keyboard.addHitArea(cuckooDoors);
    for (const PictureArea& picture : pictureAreas) keyboard.addHitArea(picture.area);
}

namespace {

// Builds the picture on page 0 while the blank page 1 is shown.
void buildMenu(Device& device, MainMenu& menu) {
    Display& display = device.display;
    display.setGraphicsMode();
    display.setPages(0, 0);
    display.clearScreen();
    display.copyPage(0, 1);
    display.setPages(0, 1);
    menu.pendulumPhase = 1;
    menu.cuckooShown = false;
    display.clearScreen();
    drawMainMenu(device, menu);
    display.setPages(std::nullopt, 1);
    display.copyPage(0, 1);
    display.setPages(std::nullopt, 0);
    device.screenShown(ScreenKind::mainMenu);
    // Heard at once, though the mark is drawn after the cuckoo's call.
    announceProgram(device, menu.selectedProgram);
    addMenuHitAreas(device.keyboard);
}

// A picture tapped selects its program, or starts it when it is selected
// already.
bool tapStarts(MainMenu& menu, Device& device, TapTracker& tap, KeyPress key) {
    const int program = tap.tapped(key, menuPictureAt(key.x, key.y));
    if (program == 0) return false;
    if (program == menu.selectedProgram) return true;
    clearSelection(device, menu.selectedProgram);
    menu.selectedProgram = program;
    markSelection(device, program);
    return false;
}

void startProgram(Device& device, MainMenu& menu, const MenuPrograms& programs) {
    Display& display = device.display;
    display.setWindow(0, 0, 639, 349);
    display.setPages(0, 0);
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, false);
    display.clearScreen();
    switch (menu.selectedProgram) {
    case 1: programs.clock(device, menu.sprechweise); break;
    case 2: programs.calendar(device); break;
    default: programs.conversion(device); break;
    }
    // What a program was saying ends with it.
    device.speaker.stopSpeech();
}

}  // namespace

void runMainMenu(Device& device, MainMenu& menu, const MenuPrograms& programs) {
    for (;;) {
        buildMenu(device, menu);
        TapTracker tap;
        for (bool idle = true; idle;) {
            if (!menu.cuckooShown) {
                showMenuCuckoo(device);
                menu.cuckooShown = true;
            }
            const double t = device.clock.secondsSinceMidnight();
            if (secondsBetween(menu.lastStepTime, t) >= 0.25) {
                stepMenuPendulum(device, menu);
                menu.lastStepTime = device.clock.secondsSinceMidnight();
                markSelection(device, menu.selectedProgram);
                // The next pass's comparison tells when the step after is due.
                device.keyboard.drawnOnSchedule();
                continue;
            }
            const KeyPress key = device.keyboard.pollKey();
            if (key.isNone()) continue;
            if (key.isPointer()) {
                idle = !tapStarts(menu, device, tap, key);
            } else if (key.isCharacter('s')) {
                device.sound.toggle();
                showMenuCuckoo(device);
            } else if (key.isCharacter(chars::enter)) {
                idle = false;
            } else if (key.isCharacter(chars::escape)) {
                return;
            } else {
                clearSelection(device, menu.selectedProgram);
                menu.selectedProgram = menu.selectedProgram % 3 + 1;
            }
        }
        startProgram(device, menu, programs);
    }
}

void runMainMenu(Device& device) {
    MainMenu menu;
    runMainMenu(device, menu, suitePrograms());
    device.speaker.stop();
}

}  // namespace quendolin
