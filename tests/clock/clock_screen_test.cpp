// SPDX-License-Identifier: GPL-3.0-or-later
// The clock screen: stepping the time, the running clock, its keys and sound.
#include <array>
#include <string>
#include <vector>

#include "clock/clock_fixture.h"
#include "clock/clock_program.h"
#include "device/cp437.h"
#include "games/games.h"

namespace quendolin::testing {
namespace {

constexpr int cuckooHz = 1175;

TEST(ClockSteps, HoursAndMinutesWrapInBothDirections) {
    struct Case {
        int hour;
        int minute;
        MinuteStep step;
        Direction direction;
        int wantHour;
        int wantMinute;
    };
    const std::array<Case, 6> minuteCases = {{
        {23, 59, MinuteStep::one, Direction::forward, 0, 0},
        {0, 0, MinuteStep::one, Direction::backward, 23, 59},
        {10, 3, MinuteStep::five, Direction::backward, 9, 58},
        {12, 58, MinuteStep::five, Direction::forward, 13, 3},
        {24, 59, MinuteStep::one, Direction::forward, 0, 0},
        {24, 0, MinuteStep::one, Direction::backward, 23, 59},
    }};
    for (const Case& c : minuteCases) {
        int hour = c.hour;
        int minute = c.minute;
        stepMinutes(c.step, c.direction, hour, minute);
        EXPECT_EQ(hour, c.wantHour) << c.hour << ":" << c.minute;
        EXPECT_EQ(minute, c.wantMinute) << c.hour << ":" << c.minute;
    }
    const std::array<std::array<int, 3>, 5> hourCases = {{{23, 0, 0}, {0, 1, 23}, {9, 0, 10}, {24, 0, 0}, {24, 1, 23}}};
    for (const auto& [given, backward, want] : hourCases) {
        int hour = given;
        stepHour(backward ? Direction::backward : Direction::forward, hour);
        EXPECT_EQ(hour, want) << given << (backward ? " back" : " on");
    }
}

// runClock from a given start, with keys at virtual seconds, until Esc.
class ClockRun {
public:
    explicit ClockRun(CivilTime start, double limitSeconds = 3600.0) : host(start, limitSeconds), device(host) {
        device.display.setGraphicsMode();
    }
    ClockRun& key(double at, std::uint8_t c) {
        host.pressCharAt(at, c);
        return *this;
    }
    ClockRun& extended(double at, std::uint8_t code) {
        host.pressExtendedAt(at, code);
        return *this;
    }
    ClockRun& escapeAt(double at, const ClockGames& games = clockGames) {
        host.pressCharAt(at, chars::escape);
        runClock(device, games);
        return *this;
    }
    std::string text(int row, int column, int length = 12) const {
        return trimmedRight(readGraphicsText(device.display, device.display.shownPage(), row, column, length));
    }
    int calls() const {
        int count = 0;
        for (const SoundEntry& e : host.sounds()) count += e.kind == SoundKind::note && e.hz == cuckooHz;
        return count;
    }
    // The cuckoo's notes that begin at or after a virtual second.
    int callsFrom(double seconds) const {
        int count = 0;
        for (const SoundEntry& e : host.sounds()) {
            count += e.kind == SoundKind::note && e.hz == cuckooHz && e.startSeconds >= seconds;
        }
        return count;
    }

    TestHost host;
    Device device;
};

constexpr CivilTime at(int hour, int minute, int second, int hundredths = 0) {
    return {2000, 1, 1, hour, minute, second, hundredths};
}

TEST(ClockScreen, ShowsTheComputersTimeMinuteByMinute) {
    struct Case {
        CivilTime start;
        double escape;
        std::string digits;
    };
    const std::array<Case, 6> cases = {{
        {at(10, 15, 40), 10, "10.15"},
        // The computer's minute, not a minute counted from the build.
        {at(10, 15, 40), 25, "10.16"},
        {at(10, 15, 40), 85, "10.17"},
        // Eleven calls at 11:00 do not cost the next minute.
        {at(10, 59, 0), 125, "11.01"},
        // Across midnight.
        {at(23, 59, 30), 95, "0.01"},
        {at(23, 58, 30), 45, "23.59"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start.hour) + ":" + std::to_string(c.start.minute) + " esc " +
                     std::to_string(c.escape));
        ClockRun run(c.start);
        run.escapeAt(c.escape);
        EXPECT_EQ(run.text(2, 62, 8), " " + c.digits);
    }
    ClockRun quarter(at(10, 15, 40));
    quarter.escapeAt(10);
    EXPECT_EQ(quarter.calls(), 1) << "the build at a quarter past calls once";
}

// Whatever was open meanwhile, the clock comes back to the computer's time,
// with no run of calls for the hours it missed.
TEST(ClockScreen, ComesBackToTheComputersTimeFromWhateverWasOpen) {
    struct Case {
        const char* what;
        CivilTime start;
        std::vector<std::pair<double, KeyPress>> keys;
        double escape;
        std::string digits;
        int calls;
    };
    const auto f = [](std::uint8_t code) { return KeyPress::extended(code); };
    const auto c = [](std::uint8_t code) { return KeyPress::character(code); };
    const std::vector<Case> cases = {
        {"three minutes of help", at(10, 5, 0), {{5, f(scan::f1)}, {185, c(chars::escape)}}, 186, "10.08", 0},
        {"the help's pages turned", at(10, 5, 0),
         {{5, f(scan::f1)}, {60, f(scan::pageDown)}, {120, f(scan::pageDown)}, {245, c(chars::escape)}}, 246,
         "10.09", 0},
        {"the time box left as it was", at(10, 5, 0),
         {{5, f(scan::f2)}, {90, c(chars::enter)}, {185, c(chars::enter)}}, 186, "10.08", 0},
        {"a game's panel", at(10, 5, 0), {{5, f(scan::f8)}, {185, c(chars::escape)}}, 190, "10.08", 0},
        {"hours of help", at(10, 50, 0), {{5, f(scan::f1)}, {3 * 3600 + 1800, c(chars::escape)}}, 3 * 3600 + 1802,
         "14.20", 0},
        // The hour it comes back to calls once for itself, not for those it missed.
        {"help until one o'clock", at(10, 50, 0), {{5, f(scan::f1)}, {2 * 3600 + 600 + 5, c(chars::escape)}},
         2 * 3600 + 600 + 20, "13.00", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ClockRun run(test.start, test.escape + 60);
        for (const auto& [seconds, key] : test.keys) {
            if (key.kind == KeyPress::Kind::extended) run.extended(seconds, key.code);
            else run.key(seconds, key.code);
        }
        run.escapeAt(test.escape);
        EXPECT_EQ(run.text(2, 62, 8), " " + test.digits);
        EXPECT_EQ(run.calls(), test.calls);
    }
}

// A time the learner sets runs on from there, a minute every 60 seconds
// counted from the screen's build; F3 goes back to the computer's time.
TEST(ClockScreen, ATimeSetRunsOnFromItselfUntilF3) {
    ClockRun stepped(at(10, 15, 40));
    stepped.extended(10, scan::f4).escapeAt(66);
    EXPECT_EQ(stepped.text(2, 62, 8), " 11.16");

    // Up twice in the box's hour field: 12.15.
    ClockRun boxed(at(10, 15, 40));
    boxed.extended(10, scan::f2).extended(11, scan::up).extended(11.5, scan::up).key(12, chars::enter);
    boxed.key(13, chars::enter).escapeAt(40);
    EXPECT_EQ(boxed.text(2, 62, 8), " 12.15");

    ClockRun back(at(10, 15, 40));
    back.extended(10, scan::f4).extended(30, scan::f3).escapeAt(85);
    EXPECT_EQ(back.text(2, 62, 8), " 10.17");
}

TEST(ClockScreen, TheCornerNamesTheTimeOfDayByHourAndMinute) {
    const struct {
        CivilTime start;
        const char* name;
    } cases[] = {
        {at(0, 0, 10), "Mitternacht"},
        {at(0, 30, 0), "Nacht"},
        {at(17, 30, 0), "Nachmittag"},
        {at(18, 5, 0), "Abend"},
    };
    for (const auto& c : cases) {
        ClockRun run(c.start);
        run.escapeAt(8);
        EXPECT_EQ(run.text(2, 5, 11), c.name) << c.start.hour << ":" << c.start.minute;
    }
}

TEST(ClockScreen, MidnightReadAsHour24StaysUntilTheNextHourStep) {
    ClockRun midnight(at(23, 59, 59, 60));
    midnight.escapeAt(20);
    EXPECT_EQ(midnight.text(2, 62, 8), " 24.00");
    EXPECT_EQ(midnight.text(2, 5, 11), "Mitternacht");
    EXPECT_EQ(midnight.text(8, 56, 24), "Es ist vierundzwanzig");
    EXPECT_EQ(midnight.text(14, 56, 24), "zwölf Uhr."_cp);
    EXPECT_EQ(midnight.calls(), 12);

    ClockRun forward(at(23, 59, 59, 60));
    forward.extended(20, scan::f4).escapeAt(40);
    EXPECT_EQ(forward.text(2, 62, 8), " 0.00");

    ClockRun backward(at(23, 59, 59, 60));
    backward.key(20, '-').extended(21, scan::f4).escapeAt(40);
    EXPECT_EQ(backward.text(2, 62, 8), " 23.00");
    EXPECT_EQ(backward.text(2, 76, 1), "-");
}

TEST(ClockScreen, CreditsAreBlankedAfterSixAndAQuarterSeconds) {
    ClockRun early(at(10, 16, 0));
    early.escapeAt(6);
    EXPECT_NE(early.text(20, 7, 21), "");
    EXPECT_NE(early.text(20, 50, 25), "");
    ClockRun late(at(10, 16, 0));
    late.escapeAt(7);
    EXPECT_EQ(late.text(20, 7, 21), "");
    EXPECT_EQ(late.text(22, 50, 25), "");
}

TEST(ClockScreen, SoundKeySilencesTheCuckooForTheWholeSuite) {
    ClockRun run(at(10, 16, 0));
    run.key(2, 's').key(3, chars::enter).extended(10, scan::f8).key(11, chars::escape);
    run.key(20, chars::enter).escapeAt(28);
    EXPECT_EQ(run.calls(), 0) << "the game's panel left, the cuckoo is still silent";
    EXPECT_TRUE(run.device.sound.soundOff()) << "the menu and the games follow the same setting";

    // Silenced before the clock opened: the build's call at a quarter past is silent too.
    ClockRun silenced(at(10, 15, 0));
    silenced.device.sound.toggle();
    silenced.escapeAt(10);
    EXPECT_EQ(silenced.calls(), 0);
}

// A key during a call ends it at once and then acts: s silences, an F-key
// does its work, any other key just ends the call.
TEST(ClockScreen, AKeyEndsTheCuckoosCallAtOnceAndActs) {
    static double gameStartedAt = -1;
    const ClockGames games{[](Device& device, ClockState&) { gameStartedAt = device.host.monotonicSeconds(); },
                           nullptr};
    struct Case {
        const char* what;
        KeyPress key;
    };
    const std::array<Case, 4> cases = {{
        {"F8", KeyPress::extended(scan::f8)},
        {"s", KeyPress::character('s')},
        {"x", KeyPress::character('x')},
        {"F5", KeyPress::extended(scan::f5)},
    }};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        gameStartedAt = -1;
        // Eleven o'clock: eleven calls, about 13 seconds of the bird.
        ClockRun run(at(11, 0, 0));
        if (test.key.kind == KeyPress::Kind::extended) run.extended(4, test.key.code);
        else run.key(4, test.key.code);
        run.escapeAt(30, games);
        EXPECT_GT(run.calls(), 0);
        EXPECT_GE(run.host.stops(), 1) << "what was queued still sounds";
        if (test.key.isExtended(scan::f8)) {
            // Back from the game, the screen's build at eleven calls anew.
            EXPECT_NEAR(gameStartedAt, 4.0, 0.3);
        } else {
            EXPECT_EQ(run.callsFrom(4.3), 0) << "the call goes on after the key";
        }
        if (test.key.isCharacter('s')) {
            EXPECT_TRUE(run.device.sound.soundOff());
        }
        if (test.key.isExtended(scan::f5)) {
            EXPECT_EQ(run.text(2, 62, 8), " 11.01");
        }
    }

    // The silent call flashes its balloon for 44 seconds; a key ends it too.
    gameStartedAt = -1;
    ClockRun silent(at(11, 0, 0));
    silent.device.sound.toggle();
    silent.extended(6, scan::f8).escapeAt(30, games);
    EXPECT_NEAR(gameStartedAt, 6.0, 0.3);
}

TEST(ClockScreen, KeysWithoutMeaningChangeNothingAnywhere) {
    ClockRun run(at(10, 16, 0));
    double t = 8;
    const auto junk = [&] {
        for (std::uint8_t c : {'x', 'S', ' ', '\t', '\b', '0'}) run.key(t += 0.3, c);
        for (std::uint8_t s : {scan::f7, scan::f9, scan::f11, scan::f12, scan::left, scan::home, scan::altA}) {
            run.extended(t += 0.3, s);
        }
    };
    junk();
    run.extended(t += 0.3, scan::f2);  // time box, both fields
    junk();
    run.key(t += 0.3, chars::enter);
    junk();
    run.key(t += 0.3, chars::enter);
    run.extended(t += 0.3, scan::f1);  // help
    junk();
    for (int i = 0; i < 12; ++i) run.extended(t += 0.3, scan::pageUp);
    run.key(t += 0.3, chars::escape);
    junk();
    run.escapeAt(t + 2);
    EXPECT_LT(t + 2, 60.0) << "the test must end before the first minute step";
    EXPECT_EQ(run.text(2, 62, 8), " 10.16");
    EXPECT_EQ(run.text(2, 76, 1), "+");
    EXPECT_EQ(run.text(5, 2, 19), "f1 = Hilfe");
    EXPECT_EQ(run.text(1, 57, 17), "") << "the time box is gone";
    EXPECT_EQ(run.calls(), 0);
}

}  // namespace
}  // namespace quendolin::testing
