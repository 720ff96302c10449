// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing helpers shared by the clock's source files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "device/display.h"

namespace quendolin::clockdraw {

// 0-99 as two characters: "05" or " 5".
inline std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}
inline std::string twoColumns(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", value % 100);
    return text;
}

// The two door leaves under the roof, shut.
inline void drawClosedDoors(Display& display) {
    display.drawBox(280, 15, 320, 50, 0);
    display.drawLine(300, 15, 300, 50, 0);
}

}  // namespace quendolin::clockdraw
