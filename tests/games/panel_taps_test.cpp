// SPDX-License-Identifier: GPL-3.0-or-later
// The clock games' panels by the pointer, run by the real program headless:
// every group's options tapped in any order, the Enter line starting the
// game with what is marked, ESC = zurück leaving without a game, and the
// last choices kept in the record marked the next time.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

constexpr const char* startTime = "2026-12-20 10:16:00.00";
constexpr std::uint32_t green = 0x55FF55;
constexpr std::uint32_t yellow = 0xFFFF55;

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = shotText(shot, row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string tapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 0.6\n"; }

// Whether the title on `row` from column 2 is written in yellow, the active group's colour.
bool activeTitle(const Shot& shot, int row) {
    for (int y = (row - 1) * 14; y < row * 14; ++y) {
        for (int x = 8; x < 8 * 20; ++x) {
            if (shot.at(x, y) == yellow) return true;
        }
    }
    return false;
}

// An option's box: row r of the panel's text has its box at x 10-20.
bool marked(const Shot& shot, int boxTop) { return shot.at(15, boxTop + 4) == green; }

const std::string toSetClockPanel = "key Enter\nwait 5\nkey F8\nwait 1\n";
const std::string toQuizPanel = "key Enter\nwait 5\nkey F10\nwait 1\n";
// The Enter line (row 21 from column 52) and ESC = zurück (row 21, columns 7-18).
const std::string tapEnter = tapAt(460, 287);
const std::string tapEscape = tapAt(100, 287);

// "Stell die Uhr!": its boxes at y 100 + 14 i (levels) and 198 + 14 i (clock types).
TEST(PanelTaps, SetTheClocksGroupsTakeTapsInAnyOrder) {
    const HeadlessRun run = runHeadless(toSetClockPanel + "shot panel\n" + tapAt(60, 217) + "shot type\n" +
                                            tapAt(60, 147) + "shot level\n" + tapEnter + "wait 0.5\nshot q1\n",
                                        startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot panel = loadShot(run.directory / "panel.png");
    EXPECT_EQ(textAt(panel, 21, 7, 12), "ESC = zur\x81""ck");
    EXPECT_TRUE(activeTitle(panel, 7)) << "the level's group is the active one";
    EXPECT_FALSE(activeTitle(panel, 15));
    const Shot type = loadShot(run.directory / "type.png");
    EXPECT_TRUE(marked(type, 198 + 14)) << "the clock type tapped before any level";
    EXPECT_TRUE(activeTitle(type, 15)) << "its group now the active one";
    EXPECT_FALSE(activeTitle(type, 7));
    const Shot level = loadShot(run.directory / "level.png");
    EXPECT_TRUE(marked(level, 100 + 42) && marked(level, 198 + 14)) << "both marks stand";
    const Shot q1 = loadShot(run.directory / "q1.png");
    ASSERT_EQ(textAt(q1, 7, 2, 12), "Frage:  1") << "the Enter line started the game";
    EXPECT_EQ(textAt(q1, 21, 7, 12), "") << "ESC = zur\x81""ck went with the panel";
}

// The quiz's boxes at y 86 + 14 i, 184 + 14 i and 240 + 14 i: the answer
// mode first, then the clock, then the level.
TEST(PanelTaps, TheQuizsGroupsTakeTapsInAnyOrderAndTheEnterLineWaitsForEveryOne) {
    const HeadlessRun run = runHeadless(toQuizPanel + tapAt(60, 273) + tapAt(60, 217) + tapEnter + "shot waiting\n" +
                                            tapAt(60, 161) + tapEnter + "wait 0.5\nshot q1\n",
                                        startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot waiting = loadShot(run.directory / "waiting.png");
    EXPECT_EQ(textAt(waiting, 5, 2, 19), "Wie sp\x84t ist es?") << "no level marked: still the panel";
    EXPECT_TRUE(activeTitle(waiting, 7)) << "the level's group, unmarked, made the active one";
    EXPECT_FALSE(activeTitle(waiting, 18));
    const Shot q1 = loadShot(run.directory / "q1.png");
    EXPECT_EQ(textAt(q1, 20, 52, 16), "Antwort:  w\x84hlen") << "the quiz started with the word list";
}

// ESC = zurück leaves either panel for the clock, marks or none, and no game comes.
TEST(PanelTaps, EscOnEitherPanelGoesBackToTheClockWithoutAGame) {
    for (const std::string& panel : {toSetClockPanel, toQuizPanel}) {
        const HeadlessRun run = runHeadless(panel + tapAt(60, 147) + tapAt(60, 217) + tapEscape + "wait 1\nshot clock\n" +
                                                "wait 5\nshot later\n",
                                            startTime);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        for (const char* name : {"clock", "later"}) {
            const Shot shot = loadShot(run.directory / (std::string(name) + ".png"));
            EXPECT_EQ(textAt(shot, 5, 2, 10), "f1 = Hilfe") << name;
            EXPECT_NE(textAt(shot, 21, 7, 12), "ESC = zur\x81""ck") << name;
            EXPECT_NE(textAt(shot, 7, 2, 6), "Frage:") << name;
        }
    }
}

// A whole game kept in the record: the next panel shows its level and clock
// marked, and the Enter line alone starts the same game.
TEST(PanelTaps, TheLastChoicesStandMarkedOnTheNextPanel) {
    const RecordFolder folder;
    const std::string record = "--record '" + (folder.path / "record.sqlite").string() + "'";
    std::string script = toSetClockPanel + tapAt(60, 133) + tapAt(60, 231) + tapEnter;
    for (int question = 1; question <= 20; ++question) script += "key Enter\nwait 1\nkey x\nwait 4\n";
    script += "key Space\nwait 2\nkey F8\nwait 1\nshot again\n" + tapEnter + "wait 0.5\nshot q1\n";
    const HeadlessRun run = runHeadless(script, startTime, record);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot again = loadShot(run.directory / "again.png");
    for (int option = 1; option <= 5; ++option) EXPECT_EQ(marked(again, 100 + 14 * option), option == 2) << option;
    EXPECT_FALSE(marked(again, 198 + 14));
    EXPECT_TRUE(marked(again, 198 + 28)) << "the 24-hour clock";
    const Shot q1 = loadShot(run.directory / "q1.png");
    EXPECT_EQ(textAt(q1, 7, 2, 12), "Frage:  1");
}

}  // namespace
}  // namespace quendolin::testing
