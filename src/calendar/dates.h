// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as the calendar holds them: the ten characters mm-dd-yyyy of the
// system date, read into a year_month_day whose day may run past its
// month's end; day numbers, weekdays, leap years and stepping.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quendolin {

class RandomGenerator;

enum class StepKind : unsigned char { day, month, year };
enum class StepDirection : unsigned char { forward, backward };
// The day a week starts on: Montag in Germany (DIN 1355-1, ISO 8601),
// Sonntag on the calendars of the United States.
enum class FirstWeekday : unsigned char { montag, sonntag };

inline constexpr int firstCalendarYear = 1583;
inline constexpr int lastCalendarYear = 9999;  // the date text holds four year digits

// Raised by dayNumber for a year the Gregorian day count does not cover.
struct YearBeforeCalendar : std::domain_error {
    YearBeforeCalendar() : std::domain_error("Year is less than 1583") {}
};

// Month from characters 1-2, day from 4-5, year from 7 on, each read as the
// leading digits of its field.
std::chrono::year_month_day readDate(std::string_view date);
// month-day-year with two-digit month and day and a four-digit year.
std::string dateText(int month, int day, int year);
std::string dateText(std::chrono::year_month_day date);

// A date's fields as the calendar counts with them.
constexpr int yearOf(std::chrono::year_month_day date) { return static_cast<int>(date.year()); }
constexpr int monthOf(std::chrono::year_month_day date) { return static_cast<int>(unsigned{date.month()}); }
constexpr int dayOf(std::chrono::year_month_day date) { return static_cast<int>(unsigned{date.day()}); }

// The Julian day number; the day may run past its month's end and counts on
// into the next month. Throws YearBeforeCalendar below 1583.
int dayNumber(std::chrono::year_month_day date);
int dayNumber(std::string_view date);
// 0 Saturday, 1 Sunday ... 6 Friday.
int weekdayOf(int dayNumber);
bool isLeapYear(int year);
int monthLength(int month, int year);
// One day, month or year on or back; a month or year step keeps the day of
// the month, or gives the month's last day where the new month is shorter.
std::string stepDate(std::string_view date, StepKind kind, StepDirection direction);
// A real date between 1 January of firstYear and 31 December of lastYear:
// year, month and day of the month drawn in that order.
std::chrono::year_month_day randomDate(RandomGenerator& random, int firstYear, int lastYear);

}  // namespace quendolin
