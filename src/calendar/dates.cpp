// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/dates.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "device/display.h"
#include "device/random.h"

namespace quendolin {

namespace {

constexpr std::array<int, 12> monthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The value of the digits a field starts with, as a date field is read.
int leadingValue(std::string_view field) {
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 99999) break;  // no date field is longer; keeps garbage from overflowing
    }
    return value;
}

std::string_view field(std::string_view date, std::size_t from, std::size_t count) {
    if (from >= date.size()) return {};
    return date.substr(from, count);
}

}  // namespace

std::chrono::year_month_day readDate(std::string_view date) {
    // A year past what a year_month_day holds stays at its last, which is
    // past the calendar's as well.
    const int year = std::min(leadingValue(field(date, 6, std::string_view::npos)),
                              static_cast<int>(std::chrono::year::max()));
    return {std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(leadingValue(field(date, 0, 2)))},
            std::chrono::day{static_cast<unsigned>(leadingValue(field(date, 3, 2)))}};
}

std::string dateText(int month, int day, int year) {
    char year4[16];
    std::snprintf(year4, sizeof year4, "%04d", year);
    return twoDigits(month) + "-" + twoDigits(day) + "-" + year4;
}

std::string dateText(std::chrono::year_month_day date) { return dateText(monthOf(date), dayOf(date), yearOf(date)); }

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int monthLength(int month, int year) {
    assert(month >= 1 && month <= 12 && "month out of range");
    if (month == 2 && isLeapYear(year)) return 29;
    return monthLengths[static_cast<std::size_t>(month - 1)];
}

int dayNumber(std::chrono::year_month_day date) {
    int m = monthOf(date);
    const int d = dayOf(date);
    int y = yearOf(date);
    if (y < firstCalendarYear) throw YearBeforeCalendar{};
    // January and February count as months 13 and 14 of the year before.
    if (m == 1 || m == 2) {
        y -= 1;
        m += 12;
    }
    const int k = y / 100;
    const int r = y % 100;
    return (k * 146097) / 4 + (r * 1461) / 4 + (153 * m - 457) / 5 + d + 1721119;
}

int dayNumber(std::string_view date) { return dayNumber(readDate(date)); }

int weekdayOf(int dayNumber) { return (dayNumber + 2) % 7; }

std::string stepDate(std::string_view date, StepKind kind, StepDirection direction) {
    const std::chrono::year_month_day read = readDate(date);
    int m = monthOf(read);
    int d = dayOf(read);
    int y = yearOf(read);
    const auto monthForward = [&] {
        if (++m == 13) {
            m = 1;
            ++y;
        }
    };
    const auto monthBackward = [&] {
        if (--m == 0) {
            m = 12;
            --y;
        }
    };
    if (direction == StepDirection::forward) {
        switch (kind) {
        case StepKind::day:
            if (++d > monthLength(m, y)) {
                d = 1;
                monthForward();
            }
            break;
        case StepKind::month: monthForward(); break;
        case StepKind::year: ++y; break;
        }
    } else {
        switch (kind) {
        case StepKind::day:
            if (--d < 1) {
                monthBackward();
                d = monthLength(m, y);
            }
            break;
        case StepKind::month: monthBackward(); break;
        case StepKind::year: --y; break;
        }
    }
    if (y < firstCalendarYear) y = 1992;
    // A month or year step into a shorter month ends at its last day.
    if (kind != StepKind::day) d = std::min(d, monthLength(m, y));
    // A step past the year 9999 would need a fifth year digit: it does nothing.
    if (y > lastCalendarYear) return std::string(date);
    return dateText(m, d, y);
}

std::chrono::year_month_day randomDate(RandomGenerator& random, int firstYear, int lastYear) {
    assert(firstYear >= firstCalendarYear && lastYear >= firstYear && lastYear <= lastCalendarYear && "no such years");
    const auto pick = [&random](int first, int count) {
        return first + static_cast<int>(std::floor(random.randomUnit() * count));
    };
    const int year = pick(firstYear, lastYear - firstYear + 1);
    const int month = pick(1, 12);
    const int day = pick(1, monthLength(month, year));
    return std::chrono::year{year} / month / day;
}

}  // namespace quendolin
