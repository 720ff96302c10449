// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/screen/screen_text.h"

#include <algorithm>
#include <vector>

#include "device/cp437.h"
#include "device/font.h"

namespace quendolin {

namespace {

using GlyphBits = std::array<std::uint8_t, fontGlyphBytes>;

// The legends' Enter sign is a left arrow and this corner.
constexpr std::uint8_t enterSignCorner = 0xD9;

// Characters worth reading out: letters (German and other Latin ones),
// digits, signs, the four arrows of the legends and the corner of their
// Enter sign. Lines, blocks and shades of the pictures are not text.
bool isText(std::uint8_t code) {
    return (code > 32 && code < 127) || (code >= 0x18 && code <= 0x1B) || (code >= 0x80 && code <= 0xA5) ||
           code == 0xE1 || code == enterSignCorner;
}

struct Glyph {
    GlyphBits bits;
    std::uint8_t code;
};

// The font's glyphs sorted by their ink, the first of equal glyphs winning.
const std::vector<Glyph>& glyphCodes() {
    static const std::vector<Glyph> codes = [] {
        std::vector<Glyph> found;
        for (int code = 0; code < 256; ++code) {
            if (!isText(static_cast<std::uint8_t>(code))) continue;
            Glyph glyph{{}, static_cast<std::uint8_t>(code)};
            const auto rows = glyphRows(glyph.code);
            std::copy(rows.begin(), rows.end(), glyph.bits.begin());
            found.push_back(glyph);
        }
        std::sort(found.begin(), found.end(),
                  [](const Glyph& a, const Glyph& b) { return a.bits < b.bits || (a.bits == b.bits && a.code < b.code); });
        return found;
    }();
    return codes;
}

std::uint8_t codeOf(const GlyphBits& bits) {
    const auto& codes = glyphCodes();
    const auto found = std::lower_bound(codes.begin(), codes.end(), bits,
                                        [](const Glyph& glyph, const GlyphBits& wanted) { return glyph.bits < wanted; });
    return found != codes.end() && found->bits == bits ? found->code : ' ';
}

}  // namespace

void ScreenText::readGraphicsCell(const Display& display, int row, int column) {
    const auto pixels = display.pagePixels(display.shownPage());
    GlyphBits bits{};
    for (int line = 0; line < cellHeight; ++line) {
        const auto at = static_cast<std::size_t>((row * cellHeight + line) * screenWidth + column * cellWidth);
        for (int x = 0; x < cellWidth; ++x) {
            if (pixels[at + static_cast<std::size_t>(x)] != 0) bits[static_cast<std::size_t>(line)] |= 0x80 >> x;
        }
    }
    cells_[static_cast<std::size_t>(row * graphicsColumns + column)] = codeOf(bits);
}

bool ScreenText::update(const Display& display, const ChangedArea& area) {
    const auto before = cells_;
    const ScreenMode mode = display.mode();
    const bool whole = mode_ != mode;
    mode_ = mode;
    if (mode == ScreenMode::graphics) {
        if (whole) {
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < graphicsColumns; ++column) readGraphicsCell(display, row, column);
        } else {
            for (const PixelRect& rect : area.rects()) {
                const int lastRow = std::min(rows - 1, rect.bottom / cellHeight);
                const int lastColumn = std::min(graphicsColumns - 1, rect.right / cellWidth);
                for (int row = std::max(0, rect.top / cellHeight); row <= lastRow; ++row)
                    for (int column = std::max(0, rect.left / cellWidth); column <= lastColumn; ++column)
                        readGraphicsCell(display, row, column);
            }
        }
    } else if (mode == ScreenMode::text) {
        cells_.fill(' ');
        const auto cells = display.pageCells(display.shownPage());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < textColumns; ++column) {
                const std::uint8_t code = cells[static_cast<std::size_t>(row * textColumns + column)].character;
                cells_[static_cast<std::size_t>(row * graphicsColumns + column)] = isText(code) ? code : ' ';
            }
        }
    } else {
        cells_.fill(' ');
    }
    return cells_ != before;
}

std::string ScreenText::row(int index) const {
    const auto start = cells_.begin() + index * graphicsColumns;
    std::string text(start, start + graphicsColumns);
    for (char& c : text) {
        if (c == 0) c = ' ';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    // The arrows share their codes with control characters, which the
    // conversion keeps as they are; the Enter sign is one character, and its
    // corner alone none.
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        const bool enterSign =
            c == 0x1B && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) == enterSignCorner;
        if (enterSign) utf8 += "\u21b5", ++i;
        else if (c == enterSignCorner) utf8 += ' ';
        else if (c == 0x18) utf8 += "\u2191";
        else if (c == 0x19) utf8 += "\u2193";
        else if (c == 0x1A) utf8 += "\u2192";
        else if (c == 0x1B) utf8 += "\u2190";
        else utf8 += cp437ToUtf8(std::string_view(&text[i], 1));
    }
    return utf8;
}

}  // namespace quendolin
