// SPDX-License-Identifier: GPL-3.0-or-later
// A short soak of the clock screen across midnight (the long one is in bench/).
#include <gtest/gtest.h>

#include "robust/soak.h"

namespace quendolin::robust {
namespace {

TEST(Soak, ClockScreenKeepsPaceAcrossMidnightWithoutGrowing) {
    SoakOptions options;
    options.hours = 1.75;
    options.start = "2026-12-31 23:20:10.00";
    const SoakResult result = runSoak(options);
    std::printf("soak: %.2f h, %ld steps, %ld cuckoo calls at %ld marks, a step at most %.2f s after the minute, "
                "heap %lld -> %lld bytes, %lld allocations in %ld quiet quarter seconds\n",
                result.virtualHours, result.minuteSteps, result.cuckooCalls, result.cuckooMarks,
                result.worstStepOffset, result.liveBytesAfterFirstHour, result.liveBytesAtEnd,
                result.allocationsBetweenSteps, result.passesBetweenSteps);
    for (const std::string& fault : result.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(result.minuteSteps, 105);
    // 23:30 twice, 23:45 three times, midnight twelve, a quarter past once and
    // so on to one o'clock.
    EXPECT_EQ(result.cuckooCalls, 2 + 3 + 12 + 1 + 2 + 3 + 1);
    EXPECT_GT(result.passesBetweenSteps, 20000);
}

}  // namespace
}  // namespace quendolin::robust
