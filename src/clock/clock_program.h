// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo clock program.
#pragma once

#include "german/time_sentences.h"

namespace quendolin {

struct Device;
struct ClockState;

// The games the clock screen starts with f8, f10 and w. They draw with the
// clock's own operations, so whoever starts the clock hands them in; one
// left null is a key without a meaning.
struct ClockGames {
    void (*setTheClock)(Device&, ClockState&) = nullptr;
    void (*quiz)(Device&, ClockState&) = nullptr;
    void (*timeInUse)(Device&, ClockState&) = nullptr;
};

// sprechweise is the learner's choice of colloquial form, kept from one visit
// to the next; the clock may change it. The cuckoo follows the suite's sound
// setting (device.sound), which s on the clock switches for the whole suite.
void runClock(Device& device, const ClockGames& games, Sprechweise& sprechweise);
// A visit in the textbook's form.
void runClock(Device& device, const ClockGames& games);

}  // namespace quendolin
