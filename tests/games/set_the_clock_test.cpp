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

}  // namespace
}  // namespace quendolin::testing
