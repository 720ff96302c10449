// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: its picture from the unseeded generator, the selection, the
// sound switch and the return from a program.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "device/device.h"
#include "menu/main_menu.h"
#include "support/screen_text.h"
#include "support/test_host.h"

namespace quendolin {
namespace {

using testing::TestHost;

struct ProgramCalls {
    int clock = 0, calendar = 0, conversion = 0;
    std::optional<bool> soundOffSeen;
};
ProgramCalls calls;

MenuPrograms recordingPrograms() {
    calls = {};
    return {[](Device& d, Sprechweise&) {
                ++calls.clock;
                calls.soundOffSeen = d.sound.soundOff();
                d.display.setColor(12);  // a program may leave any colour behind
            },
            [](Device&) { ++calls.calendar; },
            [](Device& d) {
                ++calls.conversion;
                d.display.setTextMode();
            }};
}

// Presses the keys one after another, a second apart, from second 4 on
// (after the cuckoo), and ends with Esc.
void runMenuWith(TestHost& host, Device& device, MainMenu& menu, const std::vector<HostKey>& keys) {
    double at = 4.0;
    for (const HostKey& key : keys) host.pressAt(at += 1.0, key);
    host.pressCharAt(at + 1.0, chars::escape);
    runMainMenu(device, menu, recordingPrograms());
}

constexpr HostKey ch(std::uint8_t c) { return {HostKey::Kind::character, c}; }

TEST(MainMenu, FirstSheetFromTheUnseededGenerator) {
    TestHost host;
    Device device(host);
    MainMenu menu;
    device.display.setGraphicsMode();
    drawMainMenu(device, menu);
    EXPECT_EQ(menu.sheetFirstColumn, 5);
    EXPECT_EQ(menu.sheetLength, 31);
    // Four grey places, then the first cyan cell in row 1 column 5: cell (1, 5)
    // spans logical x 362-450 and y 86-128, pixels (410, 34)-(432, 44).
    const Display& d = device.display;
    EXPECT_EQ(d.pixel(0, 335, 38), 7) << "grey cell place";
    EXPECT_EQ(d.pixel(0, 400, 38), 7) << "grey cell place";
    EXPECT_EQ(d.pixel(0, 410, 38), 11) << "left edge of day 1's cell";
    EXPECT_EQ(d.pixel(0, 415, 38), 0) << "inside a day cell";
    // Day 31 is row 5 column 7; row 5 column 1 holds day 27 and row 6 is empty.
    EXPECT_EQ(d.pixel(0, 454, 80), 11) << "left edge of day 31's cell";
    EXPECT_EQ(d.pixel(0, 465, 80), 0) << "inside day 31's cell";
    EXPECT_EQ(d.pixel(0, 330, 91), 7) << "row 6 lies in the grey field";
    EXPECT_EQ(testing::readGraphicsText(d, 0, 17, 5, 9), "Tickolino");
    EXPECT_EQ(d.pixel(0, 150, 98), 15) << "hands start at the centre, in white";
}

TEST(MainMenu, HandsShowTheTimeTheMenuWasDrawn) {
    TestHost host({2000, 1, 1, 10, 15, 0, 0});
    Device device(host);
    MainMenu menu;
    device.display.setGraphicsMode();
    drawMainMenu(device, menu);
    // Minute hand to logical (368, 146): pixel (184, 98); hour hand to about (254.7, 121.3).
    EXPECT_EQ(device.display.pixel(0, 184, 98), 15);
    EXPECT_EQ(device.display.pixel(0, 127, 86), 15);
}

TEST(MainMenu, OtherKeysMoveTheSelectionAndOnlyLowerCaseSSwitchesSound) {
    TestHost host;
    Device device(host);
    MainMenu menu;
    runMenuWith(host, device, menu, {ch(' '), {HostKey::Kind::extended, scan::f1}, ch('S')});
    EXPECT_EQ(menu.selectedProgram, 1) << "three presses go round to the clock";
    EXPECT_FALSE(device.sound.soundOff());

    TestHost host2;
    Device device2(host2);
    MainMenu menu2;
    runMenuWith(host2, device2, menu2, {ch('s')});
    EXPECT_TRUE(device2.sound.soundOff());
    EXPECT_EQ(menu2.selectedProgram, 1);
    // The cuckoo called once at the start, and came out silently after "s".
    EXPECT_EQ(host2.sounds().size(), 3u);
}

TEST(MainMenu, EnterRunsTheSelectedProgramAndTheMenuStartsAfresh) {
    TestHost host;
    Device device(host);
    MainMenu menu;
    runMenuWith(host, device, menu,
                {ch('s'), ch(chars::enter), ch('x'), ch(chars::enter), ch('x'), ch(chars::enter), ch(' ')});
    EXPECT_EQ(calls.clock, 1);
    EXPECT_EQ(calls.soundOffSeen, true) << "the clock gets the menu's setting";
    EXPECT_EQ(calls.calendar, 1);
    EXPECT_EQ(calls.conversion, 1);
    EXPECT_TRUE(device.sound.soundOff()) << "the cuckoo stays silent after a program";
    EXPECT_EQ(menu.selectedProgram, 1) << "the selection stayed on Mesurio, one key on from which is the clock";
    EXPECT_EQ(device.display.mode(), ScreenMode::graphics);
    EXPECT_EQ(testing::readGraphicsText(device.display, 0, 17, 5, 9), "Tickolino");
}

// The cross comes back on the program that was left, at the menu's first
// pendulum step; the box it left stays empty.
TEST(MainMenu, TheCrossStaysOnTheProgramThatWasLeft) {
    for (const int program : {2, 3}) {
        TestHost host;
        Device device(host);
        MainMenu menu;
        std::vector<HostKey> keys(static_cast<std::size_t>(program - 1), ch(' '));
        keys.push_back(ch(chars::enter));
        runMenuWith(host, device, menu, keys);
        EXPECT_EQ(menu.selectedProgram, program);
        // The cross's lines meet in the middle of a box 30 by 20.
        const auto crossed = [&](int box) {
            const MenuBox corner = menuBoxes[static_cast<std::size_t>(box - 1)];
            return device.display.pixel(0, corner.x + 15, corner.y + 10) == 14;
        };
        EXPECT_TRUE(crossed(program)) << "the cross in the box of program " << program;
        EXPECT_FALSE(crossed(1)) << "none in Tickolino's box";
    }
}

TEST(MainMenu, LeavingAProgramEndsWhatItWasSaying) {
    TestHost host;
    Device device(host);
    MainMenu menu;
    auto programs = recordingPrograms();
    programs.calendar = [](Device& d) { d.speaker.speak("Der Wievielte ist heute?"); };
    host.pressCharAt(5.0, 'x');
    host.pressCharAt(6.0, chars::enter);
    host.pressCharAt(8.0, chars::escape);
    runMainMenu(device, menu, programs);
    ASSERT_EQ(host.utterances().size(), 1u);
    EXPECT_EQ(host.speechStops(), 1) << "stopped when the calendar returned";
    device.speaker.stop();
    EXPECT_EQ(host.speechStops(), 2) << "and at the end of the suite";
}

TEST(MainMenu, LabelIsWhiteWhateverColourTheProgramLeft) {
    TestHost host;
    Device device(host);
    MainMenu menu;
    runMenuWith(host, device, menu, {ch(chars::enter)});
    EXPECT_EQ(calls.clock, 1);
    // The first pixel row of the "T" of Tickolino holds ink in white.
    int white = 0;
    for (int y = 224; y < 238; ++y)
        for (int x = 32; x < 40; ++x) white += device.display.pixel(0, x, y) == 15;
    EXPECT_GT(white, 0);
}

TEST(MainMenu, ClearSelectionLeavesAYellowOutlineAroundBlack) {
    TestHost host;
    Device device(host);
    device.display.setGraphicsMode();
    markSelection(device, 2);
    clearSelection(device, 2);
    const auto [x, y] = menuBoxes[1];
    const Display& d = device.display;
    EXPECT_EQ(d.pixel(0, x, y), 14);
    EXPECT_EQ(d.pixel(0, x + 30, y + 20), 14);
    for (int py = y + 1; py < y + 20; ++py)
        for (int px = x + 1; px < x + 30; ++px) ASSERT_EQ(d.pixel(0, px, py), 0) << px << "," << py;
}

}  // namespace
}  // namespace quendolin
