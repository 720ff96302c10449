// SPDX-License-Identifier: GPL-3.0-or-later
// The report card: percentage, verdict rows, the English panel and its keys.
#include <array>
#include <set>
#include <string>

#include "games/games_fixture.h"
#include "scoring/report_card.h"

namespace quendolin::testing {
namespace {

TEST(ReportCard, VerdictRowsAndTheEnglishPanel) {
    struct Case {
        int right;
        int wrong;
        int percentIn;  // 0: worked out from the counts
        int percent;
        std::string verdict;
        std::string underVerdict;  // rows 10 and 11 left of the bird
        std::set<std::string> litEnglish;
        std::string sixthEnglish;
    };
    const std::array<Case, 10> cases = {{
        {20, 0, 0, 100, "Ausgezeichnet!", "", {"Excellent!"}, "Try again!"},
        // Few answers: the card says why it does not give the best verdict.
        {9, 0, 0, 100, "Sehr gut!", "Nur 9 Antworten:|Spiel weiter!", {"Very good!", "Only 9 answers: play on!"},
         "Only 9 answers: play on!"},
        {1, 0, 0, 100, "Sehr gut!", "Nur 1 Antwort:|Spiel weiter!", {"Very good!", "Only 1 answer: play on!"},
         "Only 1 answer: play on!"},
        {17, 3, 0, 85, "Gut!", "", {"Good!"}, "Try again!"},
        {14, 6, 0, 70, "Das wird schon!", "", {"You're getting there!"}, "Try again!"},
        // Rounded, not cut: 2 of 3 is 67 %.
        {2, 1, 0, 67, "Übung macht den Meister!"_cp, "Nur 3 Antworten:|Spiel weiter!",
         {"Practice makes perfect!", "Only 3 answers: play on!"}, "Only 3 answers: play on!"},
        {0, 5, 0, 0, "Übung macht den Meister!"_cp, "Nur 5 Antworten:|Spiel weiter!",
         {"Practice makes perfect!", "Only 5 answers: play on!"}, "Only 5 answers: play on!"},
        {3, 9, 0, 25, "Übung macht den Meister!"_cp, "  Versuch's noch", {"Practice makes perfect!", "Try again!"},
         "Try again!"},
        {12, 3, 89, 89, "Gut!", "", {"Good!"}, "Try again!"},  // a handed percentage is graded as it is
        {10, 0, 100, 100, "Ausgezeichnet!", "", {"Excellent!"}, "Try again!"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + "/" + std::to_string(c.wrong) + "/" + std::to_string(c.percentIn));
        GameBench bench(60);
        bench.press({ext(scan::f1), ext(scan::f1), ch('x')});
        int percent = c.percentIn;
        showReportCard(bench.device, CardPages{}, c.right, c.wrong, percent);
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(bench.text(9, 40, 26), c.verdict);
        // The bird stands from column 55 on in rows 10 and 11.
        std::string under = bench.text(10, 38, 16);
        const std::string second = bench.text(11, 38, 16);
        if (!second.empty()) under += "|" + second;
        EXPECT_EQ(under, c.underVerdict);
        EXPECT_EQ(bench.text(10, 58, 7), c.underVerdict == "  Versuch's noch" ? "einmal!" : "");
        EXPECT_EQ(bench.text(13, 20, 17), "Ergebnis: " + Display::formatNumber(c.percent) + " %");
        if (c.percentIn == 0) {
            EXPECT_EQ(bench.text(9, 20, 12), "Richtig: " + Display::formatNumber(c.right));
            EXPECT_EQ(bench.text(11, 20, 12), "Falsch:  " + Display::formatNumber(c.wrong));
        } else {
            EXPECT_EQ(bench.text(9, 20, 12), "") << "no counts beside a handed percentage";
        }
        // Six English lines from row 15, the earned ones white, the others dark grey.
        EXPECT_EQ(bench.text(15, 43, 23), "Excellent!");
        EXPECT_EQ(bench.text(20, 43, 24), c.sixthEnglish);
        std::set<std::string> lit;
        for (int row = 15; row <= 20; ++row) {
            const std::string line = bench.text(row, 43, 24);
            ASSERT_FALSE(line.empty()) << row;
            const std::set<int> ink = bench.inkColours(row, 43, static_cast<int>(line.size()));
            EXPECT_TRUE(ink == std::set<int>{15} || ink == std::set<int>{8}) << line;
            if (ink == std::set<int>{15}) lit.insert(line);
        }
        EXPECT_EQ(lit, c.litEnglish);
    }
}

// The one rule of every game and every figure: the share of right answers,
// rounded to the nearest whole percent, a half upwards.
TEST(ReportCard, TheShareOfRightAnswersIsRoundedNotCut) {
    const struct {
        int right;
        int wrong;
        int percent;
    } cases[] = {{2, 1, 67}, {1, 2, 33}, {1, 7, 13}, {17, 3, 85}, {19, 1, 95}, {1, 1, 50},
                 {2, 0, 100}, {0, 20, 0}, {1, 199, 1}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(answerSharePercent(c.right, c.wrong), c.percent) << c.right << "/" << c.wrong;
}

TEST(ReportCard, BirdStandsOnItsPerch) {
    GameBench bench(60);
    bench.press({ch('x')});
    int percent = 0;
    showReportCard(bench.device, CardPages{}, 17, 3, percent);
    const Display& display = bench.device.display;
    EXPECT_EQ(display.pixel(0, 434, 143), 1) << "body";
    EXPECT_EQ(display.pixel(0, 440, 133), 9) << "head";
    EXPECT_EQ(display.pixel(0, 438, 137), 15) << "eye";
    EXPECT_EQ(display.pixel(0, 440, 142), 14) << "beak";
    EXPECT_EQ(display.pixel(0, 435, 158), 14) << "left foot on the perch";
    EXPECT_EQ(display.pixel(0, 445, 158), 14) << "right foot";
    EXPECT_EQ(display.pixel(0, 426, 140), 0) << "no wing bar";
    EXPECT_EQ(display.pixel(0, 500, 180), 6) << "perch";
}

TEST(ReportCard, PendingKeysDoNotCloseTheCardAndNothingToGradeShowsNone) {
    GameBench bench(60);
    bench.press({ch('x'), enterKey});  // pressed while the last question still showed
    bench.device.keyboard.pause(0.5);
    bench.host.pressCharAt(3.0, 'y');
    int percent = 0;
    showReportCard(bench.device, CardPages{}, 3, 0, percent);
    EXPECT_GT(bench.host.monotonicSeconds(), 2.9) << "only the key pressed on the card closes it";

    GameBench none(60);
    none.press({ch('x')});
    none.device.keyboard.pause(0.5);
    int zero = 0;
    showReportCard(none.device, CardPages{}, 0, 0, zero);
    EXPECT_LT(none.host.monotonicSeconds(), 1.0);
    EXPECT_EQ(none.device.display.pixel(0, 100, 100), 0) << "no card drawn";
    EXPECT_EQ(none.device.keyboard.pendingKeys(), 1u) << "and no key taken";
}

}  // namespace
}  // namespace quendolin::testing
