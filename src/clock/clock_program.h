// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo clock program.
#pragma once

namespace quendolin {

struct Device;

// soundOff is the main menu's cuckoo setting; the clock may change it.
void runClock(Device& device, int& soundOff);

}  // namespace quendolin
