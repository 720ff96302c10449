// SPDX-License-Identifier: GPL-3.0-or-later
// What the program did between two polls of the keyboard, as far as it tells
// when a pass through a polling loop can next differ from the one just made:
// the clock readings it took, the comparisons of clock intervals it made with
// secondsBetween, and whether it did anything whose effect on later passes
// nobody can foretell (a wait, a sound, a clock reading put to another use).
// The keyboard reads it at every poll to decide how long an empty poll may
// sleep, then starts it afresh. One per process, as the program has one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quendolin {

// `rounded`: the interval rounded to whole seconds (halves to the even one)
// is thresholdSeconds.
enum class IntervalComparison : std::uint8_t { less, lessOrEqual, greater, greaterOrEqual, rounded };

// One comparison `secondsBetween(earlier, later) <op> thresholdSeconds` and
// the answer the program got.
struct IntervalTest {
    double earlier = 0.0;
    double thresholdSeconds = 0.0;
    IntervalComparison comparison = IntervalComparison::less;
    bool result = false;
};

struct IdleWatch {
    static constexpr std::size_t capacity = 8;

    std::array<IntervalTest, capacity> tests{};
    std::size_t testCount = 0;
    std::uint64_t clockReadings = 0;
    bool unforeseeable = false;

    void noteTest(const IntervalTest& test);
    void clear() { *this = IdleWatch{}; }
};

IdleWatch& idleWatch();

// Whether a comparison made at another reading would answer differently.
bool answersDifferently(const IntervalTest& test, double later);

}  // namespace quendolin
