// SPDX-License-Identifier: GPL-3.0-or-later
// Text on either screen mode: the cursor of each page, the colours, printing
// with its wrapping and scrolling of the text window, and the forms in which
// numbers are printed (a sign or blank first; reals rounded to their
// precision, with an exponent when they are very large or small).
#include "display.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display_internal.h"
#include "font.h"

namespace quendolin {

int Display::cursorColumn() const {
    return std::min(cursors_[drawPage_].column, columns());
}

void Display::locate(int row, int column, std::optional<bool> cursorVisible) {
    assert(row >= 1 && row <= textRows && "row out of range");
    assert(column >= 1 && column <= columns() && "column out of range");
    cursors_[drawPage_] = {std::clamp(row, 1, textRows), std::clamp(column, 1, columns())};
    if (cursorVisible && mode_ == ScreenMode::text) cursorVisible_ = *cursorVisible;
}

void Display::setColor(int foreground, std::optional<int> background) {
    assert(foreground >= 0 && foreground <= 15 && "foreground out of range");
    foreground_ = std::clamp(foreground, 0, 15);
    if (!background) return;
    if (mode_ == ScreenMode::text) {
        assert(*background >= 0 && *background <= 7 && "text background out of range");
        background_ = std::clamp(*background, 0, 7);
    } else {
        // In the graphics mode the background names the display colour of attribute 0.
        assert(*background >= 0 && *background <= 63 && "display colour out of range");
        if (palette_[0] != *background) {
            palette_[0] = std::clamp(*background, 0, 63);
            ++paletteVersion_;
        }
    }
}

void Display::scrollTextWindow() {
    if (recording_) spoilRecording();
    if (mode_ == ScreenMode::graphics) {
        auto& page = pixels_[drawPage_];
        const int rowBytes = screenWidth * cellHeight;
        const int windowBytes = rowBytes * textWindowLastRow;
        std::copy(page.begin() + rowBytes, page.begin() + windowBytes, page.begin());
        std::fill(page.begin() + windowBytes - rowBytes, page.begin() + windowBytes,
                  std::uint8_t{0});
        noteWrite(0, 0, screenWidth - 1, cellHeight * textWindowLastRow - 1);
    } else {
        auto& page = cells_[drawPage_];
        std::copy(page.begin() + textColumns, page.begin() + textColumns * textWindowLastRow,
                  page.begin());
        std::fill(page.begin() + textColumns * (textWindowLastRow - 1),
                  page.begin() + textColumns * textWindowLastRow,
                  TextCell{' ', static_cast<std::uint8_t>(foreground_),
                           static_cast<std::uint8_t>(background_)});
    }
    touchDrawPage();
}

void Display::newLine() {
    Cursor& cursor = cursors_[drawPage_];
    cursor.column = 1;
    if (cursor.row == textWindowLastRow) {
        scrollTextWindow();
    } else if (cursor.row < textWindowLastRow) {
        ++cursor.row;
    }
    // Row 25 lies outside the text window and never scrolls.
}

void Display::putCharacter(std::uint8_t character) {
    Cursor& cursor = cursors_[drawPage_];
    if (cursor.column > columns()) newLine();
    const int row = cursor.row;
    const int column = cursor.column;
    if (mode_ == ScreenMode::graphics) {
        const auto glyph = glyphRows(character);
        auto& page = pixels_[drawPage_];
        const auto ink = static_cast<std::uint8_t>(foreground_);
        const int left = (column - 1) * cellWidth;
        const int top = (row - 1) * cellHeight;
        if (recording_) markRecord(left, top, left + cellWidth - 1, top + cellHeight - 1, drawnPixel);
        // A character written again over itself changes nothing to show.
        bool changed = false;
        for (int line = 0; line < cellHeight; ++line) {
            auto out = page.begin() + (top + line) * screenWidth + left;
            for (int bit = 0; bit < cellWidth; ++bit) {
                const std::uint8_t value = (glyph[line] & (0x80 >> bit)) ? ink : std::uint8_t{0};
                changed = changed || out[bit] != value;
                out[bit] = value;
            }
        }
        if (changed) noteWrite(left, top, left + cellWidth - 1, top + cellHeight - 1);
    } else {
        cells_[drawPage_][(row - 1) * textColumns + (column - 1)] =
            TextCell{character, static_cast<std::uint8_t>(foreground_),
                     static_cast<std::uint8_t>(background_)};
    }
    ++cursor.column;
}

void Display::printText(std::string_view text, bool lineBreak) {
    assert(mode_ != ScreenMode::startup && "text before a screen mode was set");
    if (mode_ == ScreenMode::startup) return;
    const Cursor& cursor = cursors_[drawPage_];
    const int room = columns() - cursor.column + 1;
    if (static_cast<int>(text.size()) > room && cursor.column != 1) newLine();
    for (char c : text) putCharacter(static_cast<std::uint8_t>(c));
    if (lineBreak) newLine();
    touchDrawPage();
}

void Display::writeAt(int row, int column, std::string_view text) {
    locate(row, column);
    printText(text, false);
}

void Display::writeAt(int row, int column, std::string_view text, int foreground, int background) {
    setColor(foreground, background);
    writeAt(row, column, text);
}

void Display::printNumber(Number value, NumberEnding ending) {
    printText(formatNumber(value) + " ", ending == NumberEnding::lineBreak);
    if (ending != NumberEnding::nextZone) return;
    constexpr int zoneWidth = 14;
    const int column = cursors_[drawPage_].column;
    const int nextZone = ((column - 1) / zoneWidth + 1) * zoneWidth + 1;
    if (nextZone + zoneWidth - 1 > columns()) {
        newLine();
        touchDrawPage();
    } else {
        printText(std::string(static_cast<std::size_t>(nextZone - column), ' '), false);
    }
}

namespace {

// Decimal digits of |value| rounded half-up to `digits` significant digits,
// with the decimal exponent of the first digit.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal roundSignificant(double magnitude, int digits) {
    // glibc prints the exact binary value; 40 extra digits decide the half.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits + 40, magnitude);
    std::string text(buffer);
    const std::size_t ePos = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, ePos - 2);
    int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string kept = mantissa.substr(0, static_cast<std::size_t>(digits));
    if (mantissa[static_cast<std::size_t>(digits)] >= '5') {
        int i = digits - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
    return {kept, exponent};
}

}  // namespace

std::string Display::formatNumber(Number value) {
    std::string text;
    if (value.kind == Number::Kind::integer) {
        const unsigned long long magnitude =
            value.integer < 0 ? 0ULL - static_cast<unsigned long long>(value.integer)
                              : static_cast<unsigned long long>(value.integer);
        text.push_back(value.integer < 0 ? '-' : ' ');
        text.append(std::to_string(magnitude));
        return text;
    }
    const double real = value.kind == Number::Kind::singlePrecision
                            ? static_cast<double>(static_cast<float>(value.real))
                            : value.real;
    text.push_back(real < 0 ? '-' : ' ');
    if (real == 0 || !std::isfinite(real)) {
        text.push_back('0');
        return text;
    }
    const int digits = value.kind == Number::Kind::singlePrecision ? 7 : 16;
    const Decimal d = roundSignificant(std::fabs(real), digits);
    if (d.exponent >= digits || d.exponent < -digits) {
        text.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            text.push_back('.');
            text.append(d.digits, 1);
        }
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "%c%c%02d",
                      value.kind == Number::Kind::singlePrecision ? 'E' : 'D', d.exponent < 0 ? '-' : '+',
                      std::abs(d.exponent));
        text.append(exponent);
        return text;
    }
    if (d.exponent < 0) {
        text.push_back('.');
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        text.append(d.digits);
        return text;
    }
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    text.append(d.digits, 0, whole);
    if (d.digits.size() < whole) text.append(whole - d.digits.size(), '0');
    if (d.digits.size() > whole) {
        text.push_back('.');
        text.append(d.digits, whole);
    }
    return text;
}

std::string Display::formatTwoColumns(double number) {
    const long long rounded = std::llround(std::nearbyint(std::clamp(number, -1.0e15, 1.0e15)));
    std::string text = std::to_string(rounded);
    if (text.size() < 2) text.insert(text.begin(), 2 - text.size(), ' ');
    return text;
}

}  // namespace quendolin
