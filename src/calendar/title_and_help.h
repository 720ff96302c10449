// SPDX-License-Identifier: GPL-3.0-or-later
// The two overlays on the month sheet: the title panel that spells the
// program's name letter by letter, and the three help pages.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quendolin {

struct Device;
class RandomGenerator;

using TitleGlyph = std::array<std::uint8_t, 8>;  // rows top first, bit 7 leftmost
extern const std::array<TitleGlyph, 8> titleGlyphs;

// The colours 9-14 of the eight letters: the first light cyan, the sixth
// yellow when it may be, no two neighbours alike.
std::array<int, 8> titleLetterColours(RandomGenerator& random);

struct HelpTile {
    int across;  // 0-6
    int down;    // 0-4
};
// The 35 tiles of the help's dissolve in the order they go black.
std::array<HelpTile, 35> dissolveOrder(RandomGenerator& random);

// Shows the title over the sheet; returns with the panel on both pages.
void showCalendarTitle(Device& device);
// The help over the sheet on page 0: the calendar, its keys, then the chosen
// date's forms and the week's first day; returns with the whole screen as viewport.
void showCalendarHelp(Device& device, std::string_view date);

}  // namespace quendolin
