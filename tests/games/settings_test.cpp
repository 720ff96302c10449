// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels' keys, marks and pages.
#include <array>
#include <string>
#include <vector>

#include "games/game_parts.h"
#include "games/games_fixture.h"
#include "scoring/progress_screen.h"

namespace quendolin::testing {
namespace {

const KeyPress x = KeyPress::character('x');

// The inside of an option box is light green when the option is marked.
bool marked(const GameBench& bench, int boxTop) {
    return bench.device.display.pixel(bench.device.display.shownPage(), 15, boxTop + 4) == 10;
}

TEST(SetClockSettings, LevelThenClockTypeWithEnterAndEscape) {
    struct Case {
        std::vector<KeyPress> keys;
        int level;
        ClockType type;
    };
    // Enter goes on only once the group has a mark (the level's first it
    // marks itself); ESC starts no game, whatever was marked.
    const std::array<Case, 7> cases = {{
        {{escapeKey}, 0, ClockType::none},
        {{enterKey, enterKey, enterKey, x, enterKey}, 1, ClockType::twelveHour},
        {{enterKey, x, enterKey, x, escapeKey}, 0, ClockType::none},
        {{x, x, x, escapeKey}, 0, ClockType::none},
        {{x, x, x, enterKey, x, x, enterKey}, 3, ClockType::twentyFourHour},
        {{x, x, x, x, x, x, enterKey, x, x, x, escapeKey}, 0, ClockType::none},
        {{ext(scan::f1), enterKey, ext(scan::up), enterKey}, 1, ClockType::twelveHour},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        GameBench bench(60);
        bench.pressAll(cases[i].keys);
        chooseSetClockSettings(bench.device, bench.clock, setTheClockTitle, setTheClockName);
        EXPECT_EQ(bench.clock.level, cases[i].level);
        EXPECT_EQ(bench.clock.clockType, cases[i].type);
    }
}

TEST(SetClockSettings, PanelIsDrawnInViewWithOneMarkPerQuestion) {
    GameBench bench(60);
    bench.press({x, x, x, enterKey, x, x, enterKey});
    chooseSetClockSettings(bench.device, bench.clock, setTheClockTitle, setTheClockName);
    EXPECT_EQ(bench.device.display.shownPage(), 0);
    EXPECT_EQ(bench.text(5, 2, 19), "Stell die Uhr!");
    EXPECT_EQ(bench.text(9, 5, 16), "Volle Stunden");
    EXPECT_EQ(bench.text(12, 5, 16), "Alle 5 Minuten");
    EXPECT_EQ(bench.text(13, 5, 16), "Jede Minute");
    EXPECT_EQ(bench.text(17, 5, 16), "24-Stunden-Uhr");
    EXPECT_EQ(bench.text(21, 52, 21), "\x1B\xD9 Enter = Deine Wahl");
    // Every line stays inside the panel's frame (x 0-165).
    for (int y = 50; y <= 240; ++y) {
        for (int x = 160; x <= 165; ++x) {
            ASSERT_NE(bench.device.display.pixel(0, x, y), 15) << "text over the frame at " << x << "," << y;
        }
    }
    // How the time is given: "Lesen" marked, "Hören" not, f7 to switch.
    EXPECT_EQ(bench.text(14, 2, 2), "f7");
    EXPECT_EQ(bench.text(14, 6, 5), "Lesen");
    EXPECT_EQ(bench.text(14, 13, 5), "H\x94ren");
    EXPECT_EQ(bench.device.display.pixel(0, 33, 188), 10) << "Lesen marked";
    EXPECT_EQ(bench.device.display.pixel(0, 89, 188), 0) << "H\x94ren not";
    EXPECT_EQ(bench.device.display.pixel(0, 84, 188), 15) << "in its empty box";

    GameBench heard(60);
    heard.press({ext(scan::f7), x, enterKey, ext(scan::f7), ext(scan::f7), x, enterKey});
    chooseSetClockSettings(heard.device, heard.clock, setTheClockTitle, setTheClockName);
    EXPECT_EQ(heard.clock.timeGiven, TimeGiven::heard);
    EXPECT_EQ(heard.device.display.pixel(0, 89, 188), 10) << "f7 marks H\x94ren";
    EXPECT_EQ(heard.device.display.pixel(0, 33, 188), 0);
    const std::array<bool, 5> levels = {false, false, true, false, false};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(marked(bench, 100 + 14 * i), levels[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_FALSE(marked(bench, 198 + 14));
    EXPECT_TRUE(marked(bench, 198 + 28));
}

TEST(QuizSettings, EnterMarksTheFirstLevelAndCountsOnlyOnceAnOptionIsMarked) {
    struct Case {
        std::vector<KeyPress> keys;
        int level;
        ClockType type;
        AnswerMode mode;
    };
    const std::array<Case, 4> cases = {{
        {{enterKey, enterKey, enterKey, x, enterKey, enterKey, x, x, enterKey}, 1, ClockType::twelveHour,
         AnswerMode::choosing},
        {{enterKey, enterKey, x, x, enterKey, x, enterKey}, 1, ClockType::twentyFourHour, AnswerMode::typing},
        {{x, x, x, x, x, x, x, enterKey, x, enterKey, x, escapeKey}, 0, ClockType::none, AnswerMode::none},
        {{escapeKey}, 0, ClockType::none, AnswerMode::none},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        GameBench bench(60);
        bench.pressAll(cases[i].keys);
        AnswerMode mode = AnswerMode::typing;
        chooseQuizSettings(bench.device, bench.clock, mode);
        EXPECT_EQ(bench.clock.level, cases[i].level);
        EXPECT_EQ(bench.clock.clockType, cases[i].type);
        EXPECT_EQ(mode, cases[i].mode);
    }
}

TEST(QuizSettings, PanelIsBuiltOnPageOneAndLeavesAnEmptyLegendFrameOnBothPages) {
    // The clock screen's legend on both pages, with page 1 drawn last.
    GameBench bench(2);
    Display& display = bench.device.display;
    for (int page : {0, 1}) {
        display.setPages(page, page);
        drawKeyLegend(bench.device);
    }
    bench.press({x, x, enterKey, x});
    AnswerMode mode = AnswerMode::none;
    EXPECT_THROW(chooseQuizSettings(bench.device, bench.clock, mode), SuiteEnded);
    EXPECT_EQ(display.shownPage(), 1);
    EXPECT_EQ(bench.text(5, 2, 19), "Wie sp\x84t ist es?");
    EXPECT_EQ(bench.text(18, 2, 19), "Antwort?");
    EXPECT_EQ(bench.text(20, 5, 16), "W\x84hlen");
    EXPECT_EQ(bench.text(13, 2, 19), "") << "the legend's text is gone";
    EXPECT_TRUE(marked(bench, 86 + 28));
    EXPECT_TRUE(marked(bench, 184 + 14));
    EXPECT_EQ(display.pixel(1, 0, 290), 12) << "the panel reaches lower than the legend";

    GameBench left(60);
    for (int page : {0, 1}) {
        left.device.display.setPages(page, page);
        drawKeyLegend(left.device);
    }
    left.clock.activePage = 1;
    left.clock.sparePage = 0;
    left.press({enterKey, enterKey, x, enterKey, x, enterKey});
    chooseQuizSettings(left.device, left.clock, mode);
    const Display& after = left.device.display;
    EXPECT_EQ(after.shownPage(), 0);
    EXPECT_EQ(after.drawPage(), 0);
    EXPECT_EQ(left.clock.activePage, 0);
    EXPECT_EQ(left.clock.sparePage, 1);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        for (int row = 5; row <= 17; ++row) {
            EXPECT_EQ(readGraphicsText(after, page, row, 2, 19), std::string(19, ' ')) << row;
        }
        EXPECT_EQ(after.pixel(page, 0, 100), 12) << "the legend frame stays";
        EXPECT_EQ(after.pixel(page, 0, 290), 0) << "the taller panel is gone";
    }
}

}  // namespace
}  // namespace quendolin::testing
