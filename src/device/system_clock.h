// SPDX-License-Identifier: GPL-3.0-or-later
// Time of day, date and the seconds-since-midnight counter, from the host's clock.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "host.h"
#include "idle_watch.h"

namespace quendolin {

class SystemClock {
public:
    explicit SystemClock(Host& host) : host_(host) {}

    // "hh:mm:ss", rounded to the nearest second (23:59:59.60 reads 24:00:00)
    std::string timeOfDay();
    // "mm-dd-yyyy"
    std::string today();
    // hour*3600 + minute*60 + second + hundredths/100
    double secondsSinceMidnight();

    static std::string formatTimeOfDay(const CivilTime& time);
    static std::string formatDate(const CivilTime& time);

private:
    Host& host_;
};

inline constexpr std::int64_t hundredthsPerDay = 24LL * 3600 * 100;

// Whether year, month and day name a day of the Gregorian calendar.
bool isCivilDate(int year, int month, int day);
// The civil time that many hundredths of a second after `start` (before it
// when negative), across days, months and years.
CivilTime addHundredths(const CivilTime& start, std::int64_t hundredths);

std::int64_t hundredthsSinceMidnight(const CivilTime& time);
// What secondsSinceMidnight reads when the clock stands at that many
// hundredths after midnight.
double readingAt(std::int64_t hundredthsSinceMidnight);

// Seconds from `earlier` to `later`, two readings of secondsSinceMidnight,
// counted across midnight.
double intervalSeconds(double earlier, double later);

// The interval from a stored reading to a fresh one. Compared with a number
// of seconds, or rounded to whole seconds, it also tells the keyboard when
// that answer can next change, so that an empty poll of the loop that makes
// it sleeps until then. Taken as a plain number (a cast, never unawares) it
// tells nothing, and the next empty poll sleeps only briefly.
class ClockInterval {
public:
    ClockInterval(double earlier, double later) : earlier_(earlier), seconds_(intervalSeconds(earlier, later)) {}

    explicit operator double() const {
        idleWatch().unforeseeable = true;
        return seconds_;
    }
    // Whole seconds, halves to the even one.
    double roundedSeconds() const {
        const double rounded = std::nearbyint(seconds_);
        noted(IntervalComparison::rounded, rounded, true);
        return rounded;
    }
    bool operator<(double seconds) const { return noted(IntervalComparison::less, seconds, seconds_ < seconds); }
    bool operator<=(double seconds) const {
        return noted(IntervalComparison::lessOrEqual, seconds, seconds_ <= seconds);
    }
    bool operator>(double seconds) const { return noted(IntervalComparison::greater, seconds, seconds_ > seconds); }
    bool operator>=(double seconds) const {
        return noted(IntervalComparison::greaterOrEqual, seconds, seconds_ >= seconds);
    }

private:
    bool noted(IntervalComparison comparison, double thresholdSeconds, bool result) const {
        idleWatch().noteTest({earlier_, thresholdSeconds, comparison, result});
        return result;
    }

    double earlier_;
    double seconds_;
};

// secondsBetween(stored, fresh) where `fresh` is the reading just taken.
inline ClockInterval secondsBetween(double earlier, double later) { return {earlier, later}; }

}  // namespace quendolin
