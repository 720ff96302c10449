// Faults the storms found, each replayed the way it was found.
#include <gtest/gtest.h>

#include "shell/system_clock.h"
#include "support/headless_run.h"

namespace quendolin::robust {
namespace {

using testing::loadShot;
using testing::runHeadless;
using testing::shotText;

// A clock that runs past the last day a four-digit year can hold used to
// give the calendar the year 0000, and the calendar then ended the suite
// with "Year is less than 1583".
TEST(StormFaults, ClockPastTheYear9999KeepsTheCalendarOnItsLastDay) {
    EXPECT_EQ(SystemClock::formatDate({10000, 1, 1, 0, 0, 2, 0}), "12-31-9999");
    EXPECT_EQ(SystemClock::formatDate({9999, 12, 31, 23, 59, 59, 99}), "12-31-9999");
    const auto run = runHeadless("wait 12\nkey Space\nkey Enter\nwait 10\nshot sheet\n", "9999-12-31 23:59:50.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto sheet = loadShot(run.directory / "sheet.png");
    ASSERT_FALSE(sheet.empty()) << "the suite ended before the sheet was drawn";
    EXPECT_EQ(shotText(sheet, 24, 38, 30), "Freitag, der 31. Dezember 9999");
}

}  // namespace
}  // namespace quendolin::robust
