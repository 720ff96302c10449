// SPDX-License-Identifier: GPL-3.0-or-later
// After a wrong answer every game goes on at any key or a tap anywhere, and
// Esc (the key or its legend entry) ends the game, the wrong answer counted;
// run by the real program headless.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = shotText(shot, row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// "Stell die Uhr!" at every minute on the 12-hour clock, answered at once
// with the hands at twelve: wrong, then a tap where nothing is (right of the
// sentences) goes on; wrong again, the legend's {ESC} = Aufhören (row 16) ends it.
TEST(GoingOn, SetTheClockGoesOnAtATapAnywhereAndEndsAtEsc) {
    std::string script = "key Enter\nwait 5\nkey F8\nwait 1\n";
    for (const char* key : {"x", "x", "x", "x", "x", "Enter", "x", "Enter"}) script += "key " + std::string(key) + "\nwait 0.2\n";
    script += "wait 1\nkey Enter\nwait 1\nshot wrong1\ntap 630 150\nwait 1\nshot q2\n"
              "key Enter\nwait 1\nshot wrong2\ntap 20 217\nwait 1\nshot card\n";
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(textAt(loadShot(run.directory / "wrong1.png"), 20, 50, 7), "Falsch!");
    EXPECT_EQ(textAt(loadShot(run.directory / "q2.png"), 7, 2, 12), "Frage:  2") << "the tap on nothing went on";
    ASSERT_EQ(textAt(loadShot(run.directory / "wrong2.png"), 20, 50, 7), "Falsch!");
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 11), "Richtig:  0");
    EXPECT_EQ(textAt(card, 11, 20, 11), "Falsch:   2") << "the game ended with both wrong answers";
}

// "Finde den Tag!" answered at once on the 1st: wrong; Esc ends the game
// where it used to go on to the next question.
TEST(GoingOn, FindTheDayEndsAtEscAfterAWrongAnswer) {
    const HeadlessRun run = runHeadless("wait 3.5\nkey Space Enter\nwait 7\nkey F8\nwait 0.5\nkey Enter\nwait 1\n"
                                        "key Enter\nwait 1.5\nshot wrong\nkey Esc\nwait 1.5\nshot card\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(textAt(loadShot(run.directory / "wrong.png"), 24, 31, 7), "Falsch!");
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 11), "Richtig:  0");
    EXPECT_EQ(textAt(card, 11, 20, 11), "Falsch:   1");
}

}  // namespace
}  // namespace quendolin::testing
