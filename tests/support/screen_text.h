// SPDX-License-Identifier: GPL-3.0-or-later
// Reads text back from the screen by matching 8x14 cells against the font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quendolin {
class Display;
}

namespace quendolin::testing {

// Whether the pixel at (x, y) of a picture is ink.
using InkAt = std::function<bool(int x, int y)>;

// The code page 437 text of `length` cells from (row, column) of a graphics
// picture; '?' for a cell no glyph matches.
std::string readCells(const InkAt& ink, int row, int column, int length);
// The same for a page of the display in the graphics mode (ink: not colour 0).
std::string readGraphicsText(const Display& display, int page, int row, int column, int length);

}  // namespace quendolin::testing
