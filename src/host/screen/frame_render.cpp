// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/screen/frame_render.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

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
