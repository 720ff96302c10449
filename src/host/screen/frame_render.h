// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the shown page into RGB pixels, the same for every host.
#pragma once

#include <cstdint>
#include <span>

#include "device/display.h"

namespace quendolin {

// 0xRRGGBB of an EGA display colour 0-63: each of the six bits adds 0xAA
// (primary) or 0x55 (secondary) to its channel.
std::uint32_t egaRgb(int displayColour);

inline constexpr int frameWidth = 640;
inline constexpr int frameHeight = 350;

// Fills 640x350 pixels (0xRRGGBB, row by row) with what the user sees: the
// shown page through the palette; text cells are 16x14 pixels, no cursor.
void renderFrame(const Display& display, std::span<std::uint32_t> rgb);
// The same within one rectangle of the graphics picture; other modes are
// rendered whole.
void renderFrame(const Display& display, std::span<std::uint32_t> rgb, PixelRect area);
// Brings `shown` (the pixels last shown, 0xRRGGBB) up to the graphics
// picture within one rectangle, looking only at the page's colour numbers:
// `shownNumbers` holds those of the picture last shown, which had the same
// palette. Both are updated; returns the rectangle of pixels that changed
// (empty when none did). Only for graphics mode. The target under the
// pointer counts as changed pixels where it is drawn in its ink; its pixels
// stand in `shownNumbers` as the ink's number with highlightMark set.
inline constexpr std::uint8_t highlightMark = 0x80;
PixelRect renderChanges(const Display& display, std::span<std::uint32_t> shown,
                        std::span<std::uint8_t> shownNumbers, PixelRect area);

}  // namespace quendolin
