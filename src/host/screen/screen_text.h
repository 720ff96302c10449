// SPDX-License-Identifier: GPL-3.0-or-later
// The text the user sees, read back off the shown picture cell by cell, for
// a host that offers it to a screen reader: in the graphics mode each 8x14
// cell whose ink is one letter, digit or sign of the font, in the text mode
// the characters of the cells.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/display.h"

namespace quendolin {

class ScreenText {
public:
    static constexpr int rows = textRows;

    // Reads again the cells within `area` of the shown picture (all of them
    // after a change of mode). Returns whether any row's text changed.
    bool update(const Display& display, const ChangedArea& area);
    // Row 0-24 in UTF-8, without the blanks at its end.
    std::string row(int index) const;

private:
    void readGraphicsCell(const Display& display, int row, int column);
    std::array<std::uint8_t, textRows * graphicsColumns> cells_{};
    std::optional<ScreenMode> mode_;
};

}  // namespace quendolin
