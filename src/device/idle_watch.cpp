// SPDX-License-Identifier: GPL-3.0-or-later
#include "idle_watch.h"

#include <cmath>

#include "system_clock.h"

namespace quendolin {

IdleWatch& idleWatch() {
    static IdleWatch watch;
    return watch;
}

void IdleWatch::noteTest(const IntervalTest& test) {
    // More comparisons than a polling loop makes: treat the pass as one
    // whose next change cannot be foretold.
    if (testCount == capacity) {
        unforeseeable = true;
        return;
    }
    tests[testCount++] = test;
}

bool answersDifferently(const IntervalTest& test, double later) {
    const double seconds = intervalSeconds(test.earlier, later);
    bool result = false;
    switch (test.comparison) {
    case IntervalComparison::less: result = seconds < test.thresholdSeconds; break;
    case IntervalComparison::lessOrEqual: result = seconds <= test.thresholdSeconds; break;
    case IntervalComparison::greater: result = seconds > test.thresholdSeconds; break;
    case IntervalComparison::greaterOrEqual: result = seconds >= test.thresholdSeconds; break;
    case IntervalComparison::rounded: result = std::nearbyint(seconds) == test.thresholdSeconds; break;
    }
    return result != test.result;
}

}  // namespace quendolin
