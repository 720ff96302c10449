// SPDX-License-Identifier: GPL-3.0-or-later
// Shots as PNG files: the picture never holds more than 16 colours, so a
// 4-bit palette PNG keeps every pixel at a fraction of the size and time of
// an RGB one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quendolin {

// A whole PNG file of width x height pixels (0xRRGGBB, row by row, width
// even), or nothing when they hold more than 16 colours or the encoder fails.
std::optional<std::string> encodeShotPng(std::span<const std::uint32_t> rgb, int width, int height);

}  // namespace quendolin
