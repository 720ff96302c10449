// SPDX-License-Identifier: GPL-3.0-or-later
// Day numbers, weekdays, leap years and the stepping of date texts.
#include <gtest/gtest.h>

#include "calendar/dates.h"
#include "calendar/month_sheet.h"
#include "device/display.h"

namespace quendolin {
namespace {

TEST(Dates, DayNumbersAndWeekdays) {
    struct Row {
        const char* date;
        int dayNumber;  // 0: not checked
        const char* weekday;
    };
    const Row rows[] = {
        {"01-01-2000", 2451545, "Samstag"},   {"01-01-1583", 2299239, "Samstag"},
        {"12-31-9999", 5373484, "Freitag"},   {"03-22-1832", 0, "Donnerstag"},
        {"11-11-1918", 0, "Montag"},          {"10-03-1990", 0, "Mittwoch"},
        {"03-03-1993", 2449050, "Mittwoch"},  {"02-31-1993", 2449050, "Mittwoch"},
        {"02-29-2000", 0, "Dienstag"},        {"03-01-1900", 0, "Donnerstag"},
        {"12-20-2026", 0, "Sonntag"},         {"07-04-1776", 0, "Donnerstag"},
    };
    for (const Row& row : rows) {
        const int n = dayNumber(row.date);
        if (row.dayNumber != 0) {
            EXPECT_EQ(n, row.dayNumber) << row.date;
        }
        EXPECT_EQ(weekdayNameOf(weekdayOf(n)), row.weekday) << row.date;
    }
}

TEST(Dates, YearsBefore1583HaveNoDayNumber) {
    EXPECT_THROW(dayNumber("12-31-1582"), YearBeforeCalendar);
    EXPECT_NO_THROW(dayNumber("01-01-1583"));
}

TEST(Dates, LeapYearsAndFebruary) {
    for (int year : {1600, 2000, 2400, 1996, 2024}) EXPECT_TRUE(isLeapYear(year)) << year;
    for (int year : {1700, 1800, 1900, 2100, 2200, 2300, 2500, 1999}) EXPECT_FALSE(isLeapYear(year)) << year;
    EXPECT_EQ(monthLength(2, 1900), 28);
    EXPECT_EQ(monthLength(2, 2100), 28);
    EXPECT_EQ(monthLength(2, 2000), 29);
    EXPECT_EQ(monthLength(2, 1600), 29);
    EXPECT_EQ(monthLength(4, 2001), 30);
    EXPECT_EQ(monthLength(12, 2001), 31);
}

TEST(Dates, Stepping) {
    using K = StepKind;
    constexpr auto fwd = StepDirection::forward;
    constexpr auto back = StepDirection::backward;
    struct Row {
        const char* from;
        StepKind kind;
        StepDirection direction;
        const char* to;
    };
    const Row rows[] = {
        {"02-28-1900", K::day, fwd, "03-01-1900"},   {"02-28-2000", K::day, fwd, "02-29-2000"},
        {"12-31-1999", K::day, fwd, "01-01-2000"},   {"03-01-2000", K::day, back, "02-29-2000"},
        {"01-01-2001", K::day, back, "12-31-2000"},  {"12-15-1999", K::month, fwd, "01-15-2000"},
        {"01-15-2000", K::month, back, "12-15-1999"},
        // A month or year step to a shorter month ends at that month's last day.
        {"01-31-1993", K::month, fwd, "02-28-1993"}, {"02-29-2000", K::year, fwd, "02-28-2001"},
        {"03-31-2000", K::month, back, "02-29-2000"}, {"10-31-1999", K::month, fwd, "11-30-1999"},
        {"02-29-2000", K::year, back, "02-28-1999"}, {"02-29-1996", K::year, fwd, "02-28-1997"},
        {"12-31-1999", K::month, fwd, "01-31-2000"}, {"03-31-1583", K::month, back, "02-28-1583"},
        {"02-29-1584", K::year, back, "02-28-1583"},
        // A day beyond its month's end, which only a typed date text can hold.
        {"02-31-1993", K::day, fwd, "03-01-1993"},
        {"02-31-1993", K::day, back, "02-30-1993"},  {"05-05-2000", K::year, back, "05-05-1999"},
        // Below 1583 the year becomes 1992; month and day stay as stepped.
        {"01-01-1583", K::day, back, "12-31-1992"},  {"05-05-1583", K::year, back, "05-05-1992"},
        {"01-10-1583", K::month, back, "12-10-1992"},
        // The date text keeps four year digits: a step past 9999 does nothing.
        {"06-15-9998", K::year, fwd, "06-15-9999"},  {"06-15-9999", K::year, fwd, "06-15-9999"},
        {"12-15-9999", K::month, fwd, "12-15-9999"}, {"12-31-9999", K::day, fwd, "12-31-9999"},
        {"12-30-9999", K::day, fwd, "12-31-9999"},   {"06-15-9999", K::year, back, "06-15-9998"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(stepDate(row.from, row.kind, row.direction), row.to)
            << row.from << " kind " << static_cast<int>(row.kind) << " dir " << static_cast<int>(row.direction);
    }
}

TEST(Dates, TextForms) {
    EXPECT_EQ(twoDigits(5), "05");
    EXPECT_EQ(twoDigits(12), "12");
    EXPECT_EQ(dateText(3, 7, 1600), "03-07-1600");
    const std::chrono::year_month_day parts = readDate("02-31-1993");
    EXPECT_EQ(monthOf(parts), 2);
    EXPECT_EQ(dayOf(parts), 31);
    EXPECT_EQ(yearOf(parts), 1993);
}

// Whatever the keys do, a date stays ten characters, names a day its month
// has and never falls below 1583.
TEST(Dates, EveryStepFromTheEdgesStaysATenCharacterCalendarDate) {
    for (const char* start : {"01-01-1583", "12-31-9999", "02-29-2000", "01-31-1583", "08-31-1999"}) {
        for (StepKind kind : {StepKind::day, StepKind::month, StepKind::year}) {
            for (StepDirection direction : {StepDirection::forward, StepDirection::backward}) {
                std::string date = start;
                for (int i = 0; i < 400; ++i) {
                    date = stepDate(date, kind, direction);
                    ASSERT_EQ(date.size(), 10u) << start;
                    ASSERT_NO_THROW(dayNumber(date)) << date;
                    const std::chrono::year_month_day parts = readDate(date);
                    ASSERT_LE(dayOf(parts), monthLength(monthOf(parts), yearOf(parts))) << start << " gave " << date;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quendolin
