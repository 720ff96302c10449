// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, headless: into Mesurio from the menu and back out.
#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace quendolin::testing {

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xAA0000;
constexpr std::uint32_t lightGrey = 0xAAAAAA;

TEST(HeadlessMesurio, RunsFromTheMenuAndBack) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Space Enter\nwait 0.5\nkey Enter\nwait 0.3\nshot first\n"
        "key F10\nwait 0.3\nshot reversed\nkey F2 Up\nwait 0.3\nshot rate\nkey Enter F1\nwait 0.3\n"
        "shot help\nkey Space\nwait 0.3\nshot usage\nkey Space\nwait 0.3\nshot back\n"
        "key Esc Esc\nwait 0.5\nshot menu\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const Shot first = loadShot(run.directory / "first.png");
    ASSERT_EQ(first.width, 640);
    EXPECT_EQ(shotTextModeText(first, 2, 3, 7, red), "Mesurio");
    EXPECT_EQ(shotTextModeText(first, 1, 18, 7, black), "degrees");
    EXPECT_EQ(shotTextModeText(first, 3, 17, 11, red), " 32 degrees");
    EXPECT_EQ(shotTextModeText(first, 3, 30, 7, red), " 0 Grad");
    EXPECT_EQ(shotTextModeText(first, 22, 17, 3, lightGrey), " 51");
    EXPECT_EQ(shotTextModeText(first, 25, 17, 18, black), "C = 5/9 * (F - 32)");

    const Shot reversed = loadShot(run.directory / "reversed.png");
    EXPECT_EQ(shotTextModeText(reversed, 3, 17, 11, red), " 32 degrees");
    EXPECT_EQ(shotTextModeText(reversed, 4, 17, 3, lightGrey), " 34") << "1 C is 33.8 F";
    EXPECT_EQ(shotTextModeText(reversed, 4, 30, 2, lightGrey), " 1");
    EXPECT_EQ(shotTextModeText(reversed, 25, 17, 18, black), "F = (9/5 * C) + 32");

    const Shot rate = loadShot(run.directory / "rate.png");
    EXPECT_EQ(shotTextModeText(rate, 16, 17, 5, black), " 1.69");
    EXPECT_EQ(shotTextModeText(rate, 4, 17, 3, lightGrey), " 34") << "the table stays around the dialog";

    const Shot help = loadShot(run.directory / "help.png");
    EXPECT_EQ(shotTextModeText(help, 1, 15, 13, black), "Using Mesurio");
    EXPECT_EQ(shotTextModeText(help, 4, 3, 37, black), " Mesurio is designed to help you make");
    const Shot usage = loadShot(run.directory / "usage.png");
    EXPECT_EQ(shotTextModeText(usage, 4, 3, 37, black), "  Notice the six categories along the");
    EXPECT_EQ(shotTextModeText(usage, 6, 3, 5, red), "light");

    const Shot back = loadShot(run.directory / "back.png");
    EXPECT_EQ(back.rgb, reversed.rgb) << "closing the help restores the table exactly";

    const Shot menu = loadShot(run.directory / "menu.png");
    EXPECT_EQ(shotText(menu, 14, 66, 7), "Mesurio") << "back in the graphics menu";
}

}  // namespace
// Text-mode cells are 16x14: category 3 ("Height") stands on row 9, table
// row 5 on screen row 7, the key block's down arrow on row 19, column 3.
TEST(HeadlessMesurio, TapsChooseACategoryARowAndScroll) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Space Enter\nwait 0.5\ntap 50 119\nwait 0.3\nshot chosen\n"
        "tap 50 119\nwait 0.3\ntap 400 91\nwait 0.3\nshot row\n"
        "tap 400 20\ntap 463 147\nwait 0.3\nshot divider\ntap 40 259\nwait 0.3\nshot down\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "chosen.png"), 9, 5, 6, red), "Height");
    const Shot row = loadShot(run.directory / "row.png");
    EXPECT_EQ(shotTextModeText(row, 1, 18, 6, black), "inches") << "a second tap opens the table";
    EXPECT_EQ(shotTextModeText(row, 7, 18, 8, red), "4 inches");
    // The table's top border and the line between its cells (column 29) reach nothing.
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "divider.png"), 7, 18, 8, red), "4 inches");
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "down.png"), 8, 18, 8, red), "5 inches");
}

// The rate dialog's row 16: its frame in columns 15 and 25, the down arrow in
// 16, the rate in 17-23, the up arrow in 24 (x 240, 256, 368, 384).
TEST(HeadlessMesurio, RateDialogArrowsAndRateAnswerTaps) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Space Enter\nwait 0.5\nshot menu\nkey F2\nwait 0.3\ntap 375 216\ntap 380 222\nwait 0.3\n"
        "shot up\ntap 232 216\ntap 390 216\ntap 300 209\ntap 247 216\nwait 0.3\nshot down\n"
        "tap 300 216\nwait 0.3\nshot closed\nkey F2\nwait 0.3\nshot again\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "up.png"), 16, 17, 5, black), " 1.70");
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "down.png"), 16, 17, 5, black), " 1.69")
        << "the frame and the line above reach nothing, the down arrow on the left steps down";
    EXPECT_EQ(loadShot(run.directory / "closed.png").rgb, loadShot(run.directory / "menu.png").rgb)
        << "a tap on the rate closes the dialog as Enter does";
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "again.png"), 16, 17, 5, black), " 1.69") << "the rate kept";
}

}  // namespace quendolin::testing
