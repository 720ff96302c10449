// SPDX-License-Identifier: GPL-3.0-or-later
// Dates drawn for the worksheets: real days of the Gregorian calendar within the years asked.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "calendar/dates.h"
#include "device/random.h"

namespace quendolin::testing {
namespace {

TEST(RandomDate, IsARealDayWithinTheYears) {
    RandomGenerator random;
    std::set<int> months;
    std::set<int> days;
    for (int i = 0; i < 3000; ++i) {
        const std::chrono::year_month_day date = randomDate(random, 1583, 2100);
        const std::string text = dateText(date);
        ASSERT_EQ(text.size(), 10U) << text;
        ASSERT_TRUE(date.ok()) << text;
        EXPECT_GE(yearOf(date), 1583);
        EXPECT_LE(yearOf(date), 2100);
        months.insert(monthOf(date));
        days.insert(dayOf(date));
    }
    EXPECT_EQ(months.size(), 12U);
    EXPECT_EQ(days.size(), 31U);
}

TEST(RandomDate, OneYearGivesThatYear) {
    RandomGenerator random;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(yearOf(randomDate(random, 2000, 2000)), 2000);
}

}  // namespace
}  // namespace quendolin::testing
