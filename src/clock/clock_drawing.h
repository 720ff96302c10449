// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of the clock that its source files, its games and the menu's
// picture share: the doors, the bird and its call.
#pragma once

#include "device/display.h"

namespace quendolin {
class Speaker;
}

namespace quendolin::clockdraw {

// The cuckoo in the open doors: body and wings, head, eyes and beak.
void drawCuckoo(Display& display);
// One call of the bird, then its rest of about half a second.
void playCuckooCall(Speaker& speaker);

// The two door leaves under the roof, shut.
inline void drawClosedDoors(Display& display) {
    display.drawBox(280, 15, 320, 50, 0);
    display.drawLine(300, 15, 300, 50, 0);
}

}  // namespace quendolin::clockdraw
