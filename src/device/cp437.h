// SPDX-License-Identifier: GPL-3.0-or-later
// Between code page 437, in which the suite holds its texts, and Unicode:
// for typed text, headless scripts and printed sheets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendolin {

namespace cp437 {

// What each code shows in the font: the glyphs of the control codes too, so
// that a text can name an arrow or a frame corner as the character it is.
inline constexpr std::array<char16_t, 256> glyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The code that shows a character; a character the font lacks ends the
// compilation of a text that holds it (a throw is no constant expression).
constexpr char code(char32_t character) {
    if (character < 0x7F) return static_cast<char>(character);
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (glyphs[i] == character) return static_cast<char>(static_cast<std::uint8_t>(i));
    }
    throw "the font has no glyph for this character";
}

// A UTF-8 text as a template argument.
template <std::size_t size>
struct Utf8Text {
    char bytes[size]{};
    consteval Utf8Text(const char (&text)[size]) {
        for (std::size_t i = 0; i < size; ++i) bytes[i] = text[i];
    }
    constexpr std::string_view view() const { return {bytes, size - 1}; }
};

constexpr std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    throw "not UTF-8";
}

constexpr std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += sequenceLength(static_cast<unsigned char>(utf8[i]))) ++count;
    return count;
}

template <std::size_t size>
struct CodePageText {
    char text[size]{};
};

template <Utf8Text utf8>
constexpr auto encode() {
    constexpr std::string_view in = utf8.view();
    CodePageText<characterCount(in) + 1> out{};
    std::size_t length = 0;
    for (std::size_t i = 0; i < in.size();) {
        const auto lead = static_cast<unsigned char>(in[i]);
        const std::size_t extra = sequenceLength(lead) - 1;
        char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80) throw "not UTF-8";
            value = (value << 6) | (next & 0x3Fu);
        }
        out.text[length++] = code(value);
        i += extra + 1;
    }
    return out;
}

template <Utf8Text utf8>
inline constexpr auto encoded = encode<utf8>();

}  // namespace cp437

// The suite's texts are written in UTF-8 and held in code page 437, the
// font's: "Drück auf eine Taste, bitte!"_cp is the array of the code-page
// bytes, made when the program is compiled, and behaves as a string literal.
template <cp437::Utf8Text utf8>
consteval const auto& operator""_cp() {
    return cp437::encoded<utf8>.text;
}

// One character in code page 437: cp437Char(U'╔'), and its code as a number.
consteval char cp437Char(char32_t character) { return cp437::code(character); }
consteval std::uint8_t cp437Code(char32_t character) { return static_cast<std::uint8_t>(cp437::code(character)); }

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);
char32_t cp437ToUnicode(std::uint8_t code);
// A code page 437 text in UTF-8.
std::string cp437ToUtf8(std::string_view text);
// Decodes UTF-8; nullopt when the text is not valid UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);
// The PC scan code of Alt with a letter (either case), 0 for no letter.
std::uint8_t altLetterScanCode(char letter);

}  // namespace quendolin
