// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen colours of the screen by name: the numbers 0-15 of the EGA
// palette that every drawing call and text colour takes.
#pragma once

#include <cstdint>

namespace quendolin {

namespace colour_names {
// Unscoped, so that a name goes wherever the drawing calls take a colour
// number; in a namespace of its own, so that it is written Colour::white and
// no name of it stands loose beside the suite's own.
enum Colour : std::uint8_t {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    lightGrey = 7,
    darkGrey = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    white = 15,
};
}  // namespace colour_names

using colour_names::Colour;

}  // namespace quendolin
