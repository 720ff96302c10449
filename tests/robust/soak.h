// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: the clock screen left running for many virtual hours, across
// midnight, with the cuckoo calling. It checks that the shown time keeps pace
// with the virtual clock and that the heap does not grow.
#pragma once

#include <string>
#include <vector>

namespace quendolin::robust {

struct SoakOptions {
    double hours = 26.0;
    std::string start = "2026-12-20 22:40:10.00";
};

struct SoakResult {
    double virtualHours = 0.0;
    long minuteSteps = 0;
    long expectedSteps = 0;  // the computer's minutes from the build to the end
    long cuckooCalls = 0;
    long cuckooMarks = 0;  // full and quarter hours the clock passed
    double worstStepOffset = 0.0;  // seconds a step came after the computer's minute
    long long liveBytesAfterFirstHour = 0;
    long long liveBytesAtEnd = 0;
    long long allocationsBetweenSteps = 0;  // in quiet quarter seconds (no step, no cuckoo)
    long passesBetweenSteps = 0;            // quiet quarter seconds measured
    std::vector<std::string> faults;
};

SoakResult runSoak(const SoakOptions& options);

}  // namespace quendolin::robust
