// SPDX-License-Identifier: GPL-3.0-or-later
// Where a point of a window or canvas falls on the 640x350 screen, when the
// picture is scaled into a rectangle of it with borders around.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "device/host.h"

namespace quendolin {

struct PicturePlace {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};

// A press on a border reaches nothing; a drag that leaves the picture goes
// on along its edge.
inline std::optional<PointerEvent> pointerOnScreen(PointerEvent::Action action, double windowX, double windowY,
                                                   const PicturePlace& place) {
    if (place.width <= 0 || place.height <= 0) return std::nullopt;
    const double x = std::floor((windowX - place.x) * 640.0 / place.width);
    const double y = std::floor((windowY - place.y) * 350.0 / place.height);
    const bool inside = x >= 0 && x < 640 && y >= 0 && y < 350;
    if (!inside && action == PointerEvent::Action::press) return std::nullopt;
    return PointerEvent{action, static_cast<int>(std::clamp(x, 0.0, 639.0)), static_cast<int>(std::clamp(y, 0.0, 349.0))};
}

}  // namespace quendolin
