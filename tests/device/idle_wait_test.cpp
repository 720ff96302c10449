// SPDX-License-Identifier: GPL-3.0-or-later
// How long an empty poll sleeps: until the loop that polls can next do
// something different, and never past a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clock/clock_program.h"
#include "device/device.h"
#include "games/games.h"
#include "menu/main_menu.h"
#include "support/test_host.h"

namespace quendolin {
namespace {

using testing::TestHost;

// The virtual times at which the picture the host shows changed.
class FrameTimes : public TestHost {
public:
    using TestHost::TestHost;
    void frameChanged(const Display& display) override {
        TestHost::frameChanged(display);
        times.push_back(monotonicSeconds());
    }
    // Waits that let time pass: when each began.
    void waitForEvents(double deadlineSeconds, KeySink& sink) override {
        if (deadlineSeconds > monotonicSeconds()) sleepStarts.push_back(monotonicSeconds());
        TestHost::waitForEvents(deadlineSeconds, sink);
    }
    std::vector<double> times;
    std::vector<double> sleepStarts;
};

// A loop as the suite writes them: it acts whenever `seconds` have passed
// since it last acted (compared with `comparison`), and polls in between.
// `plainPolls` also reads the time of day in every pass, which tells the
// keyboard nothing: its polls then pause a hundredth each, as every empty
// poll once did.
struct StepLoop {
    enum class Comparison { atLeast, moreThan } comparison;
    double seconds;
};

struct StepRun {
    std::vector<double> steps;
    std::uint64_t polls = 0;
};

StepRun runSteps(StepLoop loop, bool plainPolls, double untilSeconds) {
    TestHost host({2000, 1, 1, 23, 59, 58, 0});  // across midnight too
    Device device(host);
    StepRun run;
    double last = device.clock.secondsSinceMidnight();
    while (host.monotonicSeconds() < untilSeconds) {
        if (plainPolls) (void)device.clock.timeOfDay();
        const double now = device.clock.secondsSinceMidnight();
        const bool due = loop.comparison == StepLoop::Comparison::atLeast ? secondsBetween(last, now) >= loop.seconds
                                                                          : secondsBetween(last, now) > loop.seconds;
        if (due) {
            run.steps.push_back(host.monotonicSeconds());
            last = device.clock.secondsSinceMidnight();
        }
        device.keyboard.pollKey();
    }
    run.polls = device.keyboard.polls();
    return run;
}

TEST(IdleWait, ALoopThatComparesClockReadingsSleepsToTheFlipAndStepsAsBefore) {
    const StepLoop loops[] = {
        {StepLoop::Comparison::atLeast, 0.25},
        {StepLoop::Comparison::moreThan, 0.25},
        {StepLoop::Comparison::atLeast, 6.25},
    };
    for (const StepLoop& loop : loops) {
        const StepRun planned = runSteps(loop, false, 20.0);
        const StepRun plain = runSteps(loop, true, 20.0);
        ASSERT_GE(planned.steps.size(), 3u) << loop.seconds;
        // The same steps at the same virtual times, with far fewer wakeups:
        // after a step one brief poll, then one sleep to the next.
        EXPECT_EQ(planned.steps, plain.steps) << loop.seconds;
        const auto steps = static_cast<double>(planned.steps.size());
        EXPECT_LE(static_cast<double>(planned.polls) / steps, 3.0) << loop.seconds;
        EXPECT_GE(static_cast<double>(plain.polls) / steps, 24.0) << loop.seconds;
        for (std::size_t i = 1; i < planned.steps.size(); ++i)
            EXPECT_NEAR(planned.steps[i] - planned.steps[i - 1], loop.seconds, 0.011) << loop.seconds << " step " << i;
    }
}

// A loop that counts whole seconds since a reading (the clock's minute
// mark) sleeps to the moment the count goes on, not a hundredth at a time.
TEST(IdleWait, ALoopThatRoundsAnIntervalToWholeSecondsSleepsToTheNextOne) {
    TestHost host({2000, 1, 1, 23, 59, 50, 0});  // across midnight too
    Device device(host);
    const double start = device.clock.secondsSinceMidnight();
    std::vector<double> changes;
    double counted = 0;
    while (host.monotonicSeconds() < 20.0) {
        const double whole = secondsBetween(start, device.clock.secondsSinceMidnight()).roundedSeconds();
        if (whole != counted) {
            changes.push_back(host.monotonicSeconds());
            counted = whole;
        }
        device.keyboard.pollKey();
    }
    ASSERT_EQ(changes.size(), 20u);
    // The count goes on at each half second (a hundredth after it where the
    // half rounds to the even count below).
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], static_cast<double>(i) + 0.5, 0.015) << i;
    EXPECT_LE(device.keyboard.polls(), 3 * changes.size()) << "one wakeup or so per second";
}

TEST(IdleWait, AKeyEndsALongSleepAtOnce) {
    // A loop that never looks at the clock can change only on a key: its
    // empty polls sleep until one comes.
    TestHost host;
    Device device(host);
    host.pressCharAt(500.0, 'x');
    KeyPress key;
    while ((key = device.keyboard.pollKey()).isNone()) {
    }
    EXPECT_EQ(key, KeyPress::character('x'));
    EXPECT_NEAR(host.monotonicSeconds(), 500.0, 1e-9);
    EXPECT_LE(device.keyboard.polls(), 3u);
}

TEST(IdleWait, ALoopThatDrawsOrUsesTheTimeOtherwiseKeepsTheShortPause) {
    // Nothing tells when such a loop changes next: it polls every hundredth.
    struct Case {
        const char* what;
        void (*pass)(Device&);
    };
    const Case cases[] = {
        {"drawing on the shown page", [](Device& d) { d.display.setPixel(1, 1, d.display.pixel(0, 1, 1) ^ 1); }},
        {"showing the time of day", [](Device& d) { (void)d.clock.timeOfDay(); }},
        {"an interval as a number",
         [](Device& d) { (void)static_cast<double>(secondsBetween(0.0, d.clock.secondsSinceMidnight())); }},
        {"a reading kept, not compared", [](Device& d) { (void)d.clock.secondsSinceMidnight(); }},
    };
    for (const Case& c : cases) {
        TestHost host;
        Device device(host);
        device.display.setGraphicsMode();
        while (host.monotonicSeconds() < 1.0) {
            c.pass(device);
            device.keyboard.pollKey();
        }
        EXPECT_GE(device.keyboard.polls(), 99u) << c.what;
    }
}

// The screens with a pendulum: its steps keep their quarter seconds, and
// once the cuckoo has gone in each step costs the host one wait, the sleep
// to the next step, with no poll after the drawing.
TEST(IdleWait, EachPendulumStepIsOneWakeupOnTheMenuTheClockAndStellDieUhr) {
    struct Screen {
        const char* name;
        void (*run)(Device&);
        void (*keys)(FrameTimes&);
    };
    const Screen screens[] = {
        {"menu", [](Device& d) { runMainMenu(d); }, [](FrameTimes&) {}},
        {"clock",
         [](Device& d) {
             d.display.setGraphicsMode();
             runClock(d, ClockGames{});
         },
         [](FrameTimes&) {}},
        // The game's panel: the first level, the 12-hour clock; then its first question.
        {"Stell die Uhr!",
         [](Device& d) {
             d.display.setGraphicsMode();
             runClock(d, clockGames);
         },
         [](FrameTimes& host) {
             host.pressExtendedAt(1.0, scan::f8);
             host.pressCharAt(1.5, chars::space);
             host.pressCharAt(2.0, chars::enter);
             host.pressCharAt(2.5, chars::space);
             host.pressCharAt(3.0, chars::enter);
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        FrameTimes host({2000, 1, 1, 10, 15, 30, 0}, 30.0);
        screen.keys(host);
        Device device(host);
        try {
            screen.run(device);
        } catch (const SuiteEnded&) {
        }
        // From when the cuckoo has gone in, every picture is a pendulum step.
        std::vector<double> steps;
        for (double t : host.times) {
            if (t > 10.0) steps.push_back(t);
        }
        ASSERT_GE(steps.size(), 70u);
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i] - steps[i - 1], 0.25, 0.02) << "step at " << steps[i];
        const auto sleeps = std::count_if(host.sleepStarts.begin(), host.sleepStarts.end(),
                                          [&](double t) { return t >= steps.front() && t < steps.back(); });
        EXPECT_EQ(static_cast<std::size_t>(sleeps), steps.size() - 1);
    }
}

}  // namespace
}  // namespace quendolin
