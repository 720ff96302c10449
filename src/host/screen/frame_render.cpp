// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/screen/frame_render.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <optional>
#include <vector>

#include "device/display.h"
#include "device/font.h"

namespace quendolin {

std::uint32_t egaRgb(int displayColour) {
    const auto channel = [displayColour](int primaryBit, int secondaryBit) {
        return ((displayColour >> primaryBit) & 1) * 0xAAu + ((displayColour >> secondaryBit) & 1) * 0x55u;
    };
    return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

namespace {

std::array<std::uint32_t, 16> paletteColours(const Display& display) {
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = egaRgb(display.paletteEntry(i));
    return colours;
}

// The text mode's cell at (row, column), 0-based, with its ink in `ink`.
void renderCell(std::span<std::uint32_t> rgb, const TextCell& cell, int row, int column, std::uint32_t ink,
                std::uint32_t paper) {
    const auto glyph = glyphRows(cell.character);
    for (int line = 0; line < cellHeight; ++line) {
        auto out = rgb.begin() + (row * cellHeight + line) * frameWidth + column * 16;
        for (int bit = 0; bit < cellWidth; ++bit) {
            const std::uint32_t colour = (glyph[static_cast<std::size_t>(line)] & (0x80 >> bit)) ? ink : paper;
            out[2 * bit] = colour;
            out[2 * bit + 1] = colour;
        }
    }
}

// The target under the pointer, where it falls within `within`.
void renderHighlight(const Display& display, std::span<std::uint32_t> rgb, PixelRect within) {
    const std::optional<Highlight> highlight = display.highlight();
    if (!highlight) return;
    const auto colours = paletteColours(display);
    const PixelRect area{std::max(highlight->area.left, within.left), std::max(highlight->area.top, within.top),
                         std::min(highlight->area.right, within.right), std::min(highlight->area.bottom, within.bottom)};
    if (area.empty()) return;
    const std::uint32_t ink = colours[static_cast<std::size_t>(highlight->ink & 15)];
    if (display.mode() == ScreenMode::graphics) {
        const auto pixels = display.pagePixels(display.shownPage());
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                const auto i = static_cast<std::size_t>(y * frameWidth + x);
                if ((pixels[i] & 15) != highlight->paper) rgb[i] = ink;
            }
        }
        return;
    }
    const auto cells = display.pageCells(display.shownPage());
    for (int row = area.top / cellHeight; row <= area.bottom / cellHeight && row < textRows; ++row) {
        for (int column = area.left / 16; column <= area.right / 16 && column < textColumns; ++column) {
            const TextCell cell = cells[static_cast<std::size_t>(row * textColumns + column)];
            renderCell(rgb, cell, row, column, ink, colours[cell.background & 7]);
        }
    }
}

}  // namespace

void renderFrame(const Display& display, std::span<std::uint32_t> rgb, PixelRect area) {
    assert(rgb.size() == static_cast<std::size_t>(frameWidth * frameHeight));
    if (display.mode() != ScreenMode::graphics) {
        renderFrame(display, rgb);
        return;
    }
    const auto colours = paletteColours(display);
    const auto pixels = display.pagePixels(display.shownPage());
    for (int y = area.top; y <= area.bottom; ++y) {
        const auto from = static_cast<std::size_t>(y * frameWidth + area.left);
        for (std::size_t i = from; i <= from + static_cast<std::size_t>(area.right - area.left); ++i)
            rgb[i] = colours[pixels[i] & 15];
    }
    renderHighlight(display, rgb, area);
}

PixelRect renderChanges(const Display& display, std::span<std::uint32_t> shown,
                        std::span<std::uint8_t> shownNumbers, PixelRect area) {
    assert(shown.size() == static_cast<std::size_t>(frameWidth * frameHeight));
    assert(shownNumbers.size() == shown.size());
    assert(display.mode() == ScreenMode::graphics);
    const auto colours = paletteColours(display);
    const auto pixels = display.pagePixels(display.shownPage());
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    // The target under the pointer is shown in its ink: those pixels are
    // kept as the ink's number with highlightMark set, so that they differ
    // from the page's own numbers and come back once the highlight goes.
    const std::optional<Highlight> highlight = display.highlight();
    std::vector<std::uint8_t> wanted;
    PixelRect changed{frameWidth, frameHeight, -1, -1};
    for (int y = area.top; y <= area.bottom; ++y) {
        const auto row = static_cast<std::size_t>(y * frameWidth + area.left);
        const std::uint8_t* now = pixels.data() + row;
        if (highlight && y >= highlight->area.top && y <= highlight->area.bottom) {
            wanted.assign(now, now + width);
            const int from = std::max(highlight->area.left, area.left);
            const int to = std::min(highlight->area.right, area.right);
            for (int x = from; x <= to; ++x) {
                std::uint8_t& number = wanted[static_cast<std::size_t>(x - area.left)];
                if ((number & 15) != highlight->paper)
                    number = static_cast<std::uint8_t>(highlightMark | (highlight->ink & 15));
            }
            now = wanted.data();
        }
        std::uint8_t* before = shownNumbers.data() + row;
        if (std::memcmp(now, before, width) == 0) continue;
        std::size_t first = 0, last = width - 1;
        while (now[first] == before[first]) ++first;
        while (now[last] == before[last]) --last;
        for (std::size_t x = first; x <= last; ++x) {
            before[x] = now[x];
            shown[row + x] = colours[now[x] & 15];
        }
        changed.left = std::min(changed.left, area.left + static_cast<int>(first));
        changed.right = std::max(changed.right, area.left + static_cast<int>(last));
        changed.top = std::min(changed.top, y);
        changed.bottom = y;
    }
    return changed;
}

void renderFrame(const Display& display, std::span<std::uint32_t> rgb) {
    assert(rgb.size() == static_cast<std::size_t>(frameWidth * frameHeight));
    const auto colours = paletteColours(display);
    switch (display.mode()) {
    case ScreenMode::startup:
        std::fill(rgb.begin(), rgb.end(), 0u);
        return;
    case ScreenMode::graphics: {
        const auto pixels = display.pagePixels(display.shownPage());
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = colours[pixels[i] & 15];
        renderHighlight(display, rgb, wholeScreen);
        return;
    }
    case ScreenMode::text: {
        const auto cells = display.pageCells(display.shownPage());
        for (int row = 0; row < textRows; ++row) {
            for (int column = 0; column < textColumns; ++column) {
                const TextCell cell = cells[static_cast<std::size_t>(row * textColumns + column)];
                renderCell(rgb, cell, row, column, colours[cell.foreground & 15], colours[cell.background & 7]);
            }
        }
        renderHighlight(display, rgb, wholeScreen);
        return;
    }
    }
}

}  // namespace quendolin
