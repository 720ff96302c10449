// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's help pages, opened on a virtual clock.
#include "clock/clock_fixture.h"

namespace quendolin::testing {
namespace {

using ClockHelp = ClockFixture;

// The zoom is seen step by step, over about half a second, as the calendar's
// dissolve is; a key pressed meanwhile waits for the first page.
TEST_F(ClockHelp, TheOpeningZoomIsPacedToBeSeen) {
    host.pressCharAt(0.05, chars::escape);
    const int framesBefore = host.frames();
    showClockHelp(device, clock);
    EXPECT_GE(host.frames() - framesBefore, 30) << "each of the 30 steps is shown";
    EXPECT_GT(host.monotonicSeconds(), 0.45);
    EXPECT_LT(host.monotonicSeconds(), 0.65);
    EXPECT_EQ(clock.clockMode, ClockMode::clockScreen);
}

}  // namespace
}  // namespace quendolin::testing
