// SPDX-License-Identifier: GPL-3.0-or-later
// German number words as the suite says them aloud: cardinals, the ordinal
// that follows "der", years, decimal numbers and sums of money. Texts are
// code page 437 like everything the suite writes; they go to the voice as
// plain words, so it never has to guess how a digit is read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quendolin {

// The content lists of the clock's number words (entry 1 is "ein").
extern const std::array<std::string_view, 20> unitsAndTeens;
// The tens 20 ... 90; the clock's table uses the first four.
extern const std::array<std::string_view, 8> tensWords;
inline constexpr std::string_view joiningWord = "und";

// 0 ... 999999 (and their negatives, with "minus"); 1 said alone is "eins",
// hundreds and thousands count from "ein": 101 "einhunderteins".
std::string cardinalWords(long long number);
// Day 1 ... 99 in the form after "der": erste, dritte, siebte, zwanzigste.
std::string ordinalAfterDer(int number);
// 1100 ... 1999 in hundreds (neunzehnhundertneunundachtzig), every other
// year in thousands (zweitausendsechsundzwanzig).
std::string yearWords(int year);

// A number text as the display writes it (" 22.7", "-18", " .4"): the whole
// part in words, "Komma" and the decimals digit by digit.
std::string decimalWords(std::string_view numberText);

// Whether a number text is exactly one (" 1", " 1.00"): it takes a verb in the singular.
bool isExactlyOne(std::string_view numberText);

struct SpokenUnit {
    std::string_view one;     // with its article: "ein Kilogramm", "eine Meile"
    std::string_view plural;  // "Kilogramm", "Meilen"
};
// The number text with its unit: "eine Meile", "zweiundzwanzig Komma sieben Kilogramm".
std::string quantityWords(std::string_view numberText, const SpokenUnit& unit);

struct SpokenCurrency {
    std::string_view one;     // "ein Dollar", "eine Mark"
    std::string_view plural;  // "Dollar", "Mark"
    std::string_view hundredth;  // "Cent", "Pfennig"
};
// An amount text (" 8.4", " 5.00", " .59") in whole units and hundredths:
// "acht Mark vierzig", "fünf Dollar", "neunundfünfzig Cent".
std::string moneyWords(std::string_view amountText, const SpokenCurrency& currency);

}  // namespace quendolin
