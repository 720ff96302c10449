// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: its picture, its small animations and the dispatch to the
// three programs.
#pragma once

#include <array>
#include <string_view>

#include "device/cp437.h"
#include "device/display.h"
#include "device/keyboard.h"
#include "german/time_sentences.h"

namespace quendolin {

struct Device;

struct MenuBox {
    int x;
    int y;
};

// Top-left corners of the selection boxes, by program 1-3.
inline constexpr std::array<MenuBox, 3> menuBoxes = {{{30, 180}, {520, 80}, {520, 220}}};

// Menu state, alive for the whole run.
struct MainMenu {
    // 1 clock, 2 calendar, 3 conversion; the program just left stays marked.
    int selectedProgram = 1;
    // The clock's colloquial form, as the learner last chose it.
    Sprechweise sprechweise = Sprechweise::lehrbuch;
    bool cuckooShown = false;
    int pendulumPhase = 1;
    // each phase's step as drawn last, so the next one over the same pixels is a copy
    std::array<RememberedDrawing, 4> pendulumSteps{};
    double lastStepTime = 0.0;
    int sheetFirstColumn = 1;
    int sheetLength = 30;
};

// The key hints on the menu's bottom line, and where each entry stands.
inline constexpr std::string_view menuHintLine = "→ = weiter   Enter = Start   s = Ton   Esc = Ende"_cp;
inline constexpr int menuHintRow = 25;
inline constexpr int menuHintColumn = 16;

// The program whose picture holds a screen point (1 clock, 2 calendar,
// 3 conversion), or 0 on the frame, the cuckoo's doors or below the pictures.
int menuPictureAt(int x, int y);
// What the pointer reaches in the menu: the hints as their keys, the cuckoo's
// doors as the sound key, the pictures handing on the pointer.
void addMenuHitAreas(Keyboard& keyboard);

// Programs the menu starts; tests put their own in.
struct MenuPrograms {
    void (*clock)(Device&, Sprechweise& sprechweise);
    void (*calendar)(Device&);
    void (*conversion)(Device&);
};

MenuPrograms suitePrograms();

// Runs menu cycles until Esc in the menu.
void runMainMenu(Device& device, MainMenu& menu, const MenuPrograms& programs);
// The whole suite: the menu, then pending sound stops.
void runMainMenu(Device& device);

// The picture and its animations, drawn on the current draw page.
void drawMainMenu(Device& device, MainMenu& menu);
void showMenuCuckoo(Device& device);
void stepMenuPendulum(Device& device, MainMenu& menu);
void markSelection(Device& device, int program);
// Tells a screen reader which program is marked.
void announceProgram(Device& device, int program);
void clearSelection(Device& device, int program);

}  // namespace quendolin
