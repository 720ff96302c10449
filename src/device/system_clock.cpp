// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_clock.h"

#include <chrono>
#include <cstdio>

namespace quendolin {

std::string SystemClock::formatTimeOfDay(const CivilTime& time) {
    int seconds = time.hour * 3600 + time.minute * 60 + time.second + (time.hundredths >= 50 ? 1 : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (seconds / 3600) % 100, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::string SystemClock::formatDate(const CivilTime& time) {
    // Four year digits end at 9999: a clock beyond that stays on its last day
    // rather than wrapping to a year the calendar refuses.
    if (time.year > 9999) return "12-31-9999";
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month % 100, time.day % 100,
                  time.year % 10000);
    return text;
}

// The time of day or the date on screen changes at moments no comparison
// tells the keyboard about.
std::string SystemClock::timeOfDay() {
    idleWatch().unforeseeable = true;
    return formatTimeOfDay(host_.civilTime());
}

std::string SystemClock::today() {
    idleWatch().unforeseeable = true;
    return formatDate(host_.civilTime());
}

double SystemClock::secondsSinceMidnight() {
    ++idleWatch().clockReadings;
    return readingAt(hundredthsSinceMidnight(host_.civilTime()));
}

bool isCivilDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    return (std::chrono::year{year} / month / day).ok();
}

CivilTime addHundredths(const CivilTime& start, std::int64_t hundredths) {
    const std::int64_t clock = hundredthsSinceMidnight(start) + hundredths;
    std::int64_t days = clock / hundredthsPerDay;
    std::int64_t inDay = clock % hundredthsPerDay;
    if (inDay < 0) {
        inDay += hundredthsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::year{start.year} / start.month / start.day} +
                                           std::chrono::days{days}};
    CivilTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(unsigned{date.month()});
    t.day = static_cast<int>(unsigned{date.day()});
    t.hundredths = static_cast<int>(inDay % 100);
    t.second = static_cast<int>(inDay / 100 % 60);
    t.minute = static_cast<int>(inDay / 6000 % 60);
    t.hour = static_cast<int>(inDay / 360000);
    return t;
}

std::int64_t hundredthsSinceMidnight(const CivilTime& time) {
    return ((time.hour * 60LL + time.minute) * 60 + time.second) * 100 + time.hundredths;
}

double readingAt(std::int64_t hundredths) {
    const auto seconds = static_cast<int>(hundredths / 100);
    const auto rest = static_cast<int>(hundredths % 100);
    return seconds + rest / 100.0;
}

double intervalSeconds(double earlier, double later) {
    const double difference = later - earlier;
    return difference < 0 ? difference + 24 * 3600 : difference;
}

}  // namespace quendolin
