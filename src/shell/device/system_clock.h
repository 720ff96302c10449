// Time of day, date and the seconds-since-midnight counter, from the host's clock.
#pragma once

#include <string>

#include "host.h"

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

// Seconds from `earlier` to `later`, two readings of secondsSinceMidnight,
// counted across midnight.
double secondsBetween(double earlier, double later);

}  // namespace quendolin
