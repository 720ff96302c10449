// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing helpers shared by the clock's source files.
#pragma once

#include "device/display.h"

namespace quendolin::clockdraw {

// The two door leaves under the roof, shut.
inline void drawClosedDoors(Display& display) {
    display.drawBox(280, 15, 320, 50, 0);
    display.drawLine(300, 15, 300, 50, 0);
}

}  // namespace quendolin::clockdraw
