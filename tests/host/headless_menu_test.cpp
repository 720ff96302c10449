// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, headless, in its main menu.
#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

constexpr std::uint32_t yellow = 0xFFFF55;
constexpr std::uint32_t white = 0xFFFFFF;

TEST(HeadlessMenu, ShowsTheMenuWithTheCrossAndTheLabels) {
    const HeadlessRun run = runHeadless("wait 3\nshot menu\nkey Space\nwait 0.3\nshot moved\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot menu = loadShot(run.directory / "menu.png");
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(menu.height, 350);
    EXPECT_EQ(shotText(menu, 17, 5, 9), "Tickolino");
    EXPECT_EQ(shotText(menu, 4, 66, 8), "Monavero");
    EXPECT_EQ(shotText(menu, 14, 66, 7), "Mesurio");
    EXPECT_EQ(shotText(menu, 23, 32, 13), "(version 1.0)");
    // The cross runs corner to corner of the clock's box; the others are empty.
    EXPECT_EQ(menu.at(45, 190), yellow);
    EXPECT_EQ(menu.at(535, 90), 0u);
    // The clock's centre lands on pixel (150, 98): the red hub, the hands from it.
    EXPECT_EQ(menu.at(150, 99), 0xFF5555u);
    EXPECT_EQ(menu.at(170, 98), white) << "minute hand points right at 10:15";

    const Shot moved = loadShot(run.directory / "moved.png");
    EXPECT_EQ(moved.at(45, 190), 0u);
    EXPECT_EQ(moved.at(535, 90), yellow);
}

TEST(HeadlessMenu, CuckooCallsOnceAfterTheFirstSecond) {
    const HeadlessRun run = runHeadless("wait 5\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto tones = readTones(run.directory);
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].kind, "note");
    EXPECT_EQ(tones[0].hz, 1175);
    EXPECT_NEAR(tones[0].start, 18 / 18.2, 0.001);
    EXPECT_EQ(tones[1].hz, 880);
    EXPECT_EQ(tones[2].kind, "tone");
    EXPECT_EQ(tones[2].hz, 0);
    EXPECT_NEAR(tones[2].sound, 10 / 18.2, 0.0001);
}

// The pictures, the cuckoo's doors and the hint line answer clicks and taps.
TEST(HeadlessMenu, ClicksAndTapsMarkStartSilenceAndEnd) {
    const HeadlessRun start = runHeadless(
        "wait 3\nshot menu\nclick 450 60\nwait 0.5\nshot marked\n"
        // the frame's lines between the pictures and the name panel below reach nothing
        "click 300 60\nclick 450 125\nclick 300 300\nwait 0.5\nshot still\n"
        "tap 450 60\nwait 3\nshot started\n");
    ASSERT_EQ(start.exitStatus, 0) << start.output;
    const Shot menu = loadShot(start.directory / "menu.png");
    EXPECT_EQ(shotText(menu, 25, 16, 49), "\x1A = weiter   Enter = Start   s = Ton   Esc = Ende");
    for (const char* name : {"marked", "still"}) {
        const Shot marked = loadShot(start.directory / (std::string(name) + ".png"));
        EXPECT_EQ(marked.at(45, 190), 0u) << name;
        EXPECT_EQ(marked.at(535, 90), yellow) << name << ": the calendar is marked";
    }
    EXPECT_EQ(shotText(loadShot(start.directory / "started.png"), 1, 1, 8), "f1 Hilfe")
        << "a second tap on the marked picture starts the calendar";

    // The doors silence the cuckoo and "s = Ton" lets it call again; the
    // other hints move the mark and end the suite.
    const HeadlessRun hints = runHeadless(
        "wait 3\nclick 150 40\nwait 3\ntap 130 342\nwait 0.5\nshot moved\n"
        "tap 380 342\nwait 3\ntap 470 342\nwait 1\nshot never\n");
    ASSERT_EQ(hints.exitStatus, 0) << hints.output;
    const auto tones = readTones(hints.directory);
    ASSERT_EQ(tones.size(), 6u) << "a call at the start and one after the sound came back";
    EXPECT_GT(tones[3].start, 6.5) << "none while silent";
    const Shot moved = loadShot(hints.directory / "moved.png");
    EXPECT_EQ(moved.at(535, 90), yellow) << "→ = weiter marks the next program";
    EXPECT_TRUE(loadShot(hints.directory / "never.png").empty()) << "Esc = Ende ended the suite";
}

}  // namespace
}  // namespace quendolin::testing
