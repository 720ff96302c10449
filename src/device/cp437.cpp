// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp437.h"

#include <array>
#include <cctype>

namespace quendolin {

namespace {

// Alt+letter scan codes, by letter a-z.
constexpr std::array<std::uint8_t, 26> altScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    for (std::size_t i = 0x80; i < cp437::glyphs.size(); ++i) {
        if (cp437::glyphs[i] == codePoint) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

char32_t cp437ToUnicode(std::uint8_t code) {
    if (code >= 0x80) return cp437::glyphs[code];
    return code;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const char32_t value = cp437ToUnicode(static_cast<std::uint8_t>(c));
        if (value < 0x80) {
            out.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (value >> 6)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            // Code page 437 stays within the basic plane.
            out.push_back(static_cast<char>(0xE0 | (value >> 12)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return out;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            value = lead & 0x07u;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0) && extra > 0 &&
            i + static_cast<std::size_t>(extra) > text.size() - 1)
            return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = (value << 6) | (next & 0x3Fu);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        out.push_back(value);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::uint8_t altLetterScanCode(char letter) {
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    if (lower < 'a' || lower > 'z') return 0;
    return altScanCodes[static_cast<std::size_t>(lower - 'a')];
}

}  // namespace quendolin
