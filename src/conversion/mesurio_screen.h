// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by Mesurio's screen, rate dialog and help.
#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion_tables.h"
#include "device/display.h"
#include "device/keyboard.h"

namespace quendolin::mesurio {

// A frame row: a corner or side, `width` fill characters, a corner or side.
std::string frameRow(char left, char fill, int width, char right);

// The double-line box of the table with its divider, rows 2-23 from column 16.
void drawTableBox(Display& display);

// One table row of a category's table at `screenRow`; the highlighted row
// carries the unit labels after its numbers.
void writeTableRow(Display& display, int screenRow, Category category, ConversionDirection direction, int base,
                   int rate, bool highlighted);

// Waits for the next key and takes it from the buffer.
KeyPress readKey(Keyboard& keyboard);

}  // namespace quendolin::mesurio
