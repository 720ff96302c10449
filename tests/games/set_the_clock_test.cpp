// SPDX-License-Identifier: GPL-3.0-or-later
// "Stell die Uhr!": the hour of the hands and leaving the game.
#include <array>

#include "games/game_parts.h"
#include "games/games.h"
#include "games/games_fixture.h"

namespace quendolin::testing {
namespace {

TEST(SetClockHour, TwelveHourClockReadsOneToTwelve) {
    struct Case {
        ClockType type;
        int hour;
        int want;
    };
    const std::array<Case, 9> cases = {{
        {ClockType::twelveHour, 0, 12},  // stepped back from 1: twelve, as on the face
        {ClockType::twelveHour, 12, 12},
        {ClockType::twelveHour, 1, 1},
        {ClockType::twelveHour, 13, 1},
        {ClockType::twelveHour, 23, 11},
        {ClockType::twentyFourHour, 0, 0},
        {ClockType::twentyFourHour, 13, 13},
        {ClockType::twentyFourHour, 24, 0},
        {ClockType::none, 0, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(setHourInRange(c.type, c.hour), c.want) << static_cast<int>(c.type) << " " << c.hour;
    }
}

TEST(SetTheClock, EscapeWhileAWrongAnswerIsShownEndsTheGameWithItsCard) {
    GameBench bench(120);
    // Level "Stunden" on the 24-hour clock; 0:01 is never asked, Escape in the pause.
    bench.press({ch('x'), enterKey, ch('x'), ch('x'), enterKey});
    bench.press({ext(scan::f5), enterKey, escapeKey, ch('x')});
    EXPECT_NO_THROW(runSetTheClockGame(bench.device, bench.clock));
    EXPECT_EQ(bench.text(9, 20, 12), "Richtig:  0");
    EXPECT_EQ(bench.text(11, 20, 12), "Falsch:   1");
    EXPECT_EQ(bench.text(7, 2, 10), "Frage:  1") << "no second question";
}

// The hour that the official phrase on the right names ("Es ist neun" / "Uhr").
int officialHour(const GameBench& bench) {
    const std::string words = bench.text(8, 56);
    const std::string hourWord = words.substr(std::string("Es ist ").size());
    if (hourWord == "ein") return 1;
    for (int hour = 0; hour < 24; ++hour) {
        if (bench.clock.numberWords[static_cast<std::size_t>(hour)] == hourWord) return hour;
    }
    return -1;
}

TEST(SetTheClock, AfterAWrongAnswerTheDigitsShowTheAskedTime) {
    // Level "Stunden" on the 24-hour clock: 0:01 is wrong whatever the hour;
    // the run ends while the game waits for a key after the answer.
    GameBench bench(3.0);
    bench.press({ch('x'), enterKey, ch('x'), ch('x'), enterKey});
    bench.press({ext(scan::f5), enterKey});
    EXPECT_THROW(runSetTheClockGame(bench.device, bench.clock), SuiteEnded);
    ASSERT_EQ(bench.text(25, 2, 28), "Dr\x81" "ck auf eine Taste, bitte!");
    const int asked = officialHour(bench);
    ASSERT_GE(asked, 0) << bench.text(8, 56);
    EXPECT_EQ(bench.text(2, 62, 8), Display::formatNumber(asked) + ".00");
}

}  // namespace
}  // namespace quendolin::testing
