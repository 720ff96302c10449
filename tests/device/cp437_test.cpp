// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 texts in UTF-8, as printed sheets take them.
#include <gtest/gtest.h>

#include "device/cp437.h"

namespace quendolin::testing {
namespace {

TEST(Cp437, GermanLettersAndSignsInUtf8) {
    EXPECT_EQ(cp437ToUtf8("Es ist f\x81nf Uhr drei\xE1ig."), "Es ist f\xC3\xBCnf Uhr drei\xC3\x9Fig.");
    EXPECT_EQ(cp437ToUtf8("\x84\x94\x81\x8E\x99\x9A\xE1"), "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F");
    EXPECT_EQ(cp437ToUtf8("\xFA"), "\xC2\xB7");        // middle dot
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD"), "\xE2\x95\x94\xE2\x95\x90");  // box drawing: three bytes each
    EXPECT_EQ(cp437ToUtf8(""), "");
}

TEST(Cp437, Utf8ComesBackToTheSameText) {
    std::string all;
    for (int c = 0x20; c < 0x100; ++c) {
        if (c != 0x7F) all.push_back(static_cast<char>(c));
    }
    const auto decoded = decodeUtf8(cp437ToUtf8(all));
    ASSERT_TRUE(decoded);
    std::string back;
    for (const char32_t code : *decoded) back.push_back(static_cast<char>(*unicodeToCp437(code)));
    EXPECT_EQ(back, all);
}

TEST(Cp437, TextsWrittenInUtf8AreHeldInTheFontsCodes) {
    EXPECT_EQ(std::string_view("Drück auf eine Taste, bitte!"_cp), "Dr\x81" "ck auf eine Taste, bitte!");
    EXPECT_EQ(std::string_view("äöüÄÖÜß ½ °F"_cp), "\x84\x94\x81\x8E\x99\x9A\xE1 \xAB \xF8" "F");
    // The legends' arrows and the frames' lines are characters of the font too.
    EXPECT_EQ(std::string_view("← → ↑ ↓ ←┘ ╔═╗ │"_cp), "\x1B \x1A \x18 \x19 \x1B\xD9 \xC9\xCD\xBB \xB3");
    EXPECT_EQ(sizeof("fünf"_cp), 5u);  // one byte a letter and the closing zero, as a literal
    EXPECT_EQ(cp437Char(U'╚'), '\xC8');
    EXPECT_EQ(cp437Code(U'ß'), 0xE1);
}

TEST(Cp437, EveryGlyphOfTheFontComesBackFromItsCharacter) {
    for (int code = 0x80; code < 0x100; ++code) {
        const auto character = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(unicodeToCp437(character), static_cast<std::uint8_t>(code)) << code;
    }
}

}  // namespace
}  // namespace quendolin::testing
