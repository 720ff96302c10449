// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/number_words.h"

#include <cassert>
#include <cstdlib>

#include "device/cp437.h"

namespace quendolin {

const std::array<std::string_view, 20> unitsAndTeens = {
    "null",        "ein",      "zwei",     "drei",     "vier",     "fünf"_cp,  "sechs",
    "sieben",      "acht",     "neun",     "zehn",     "elf",      "zwölf"_cp, "dreizehn",
    "vierzehn",    "fünfzehn"_cp, "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const std::array<std::string_view, 8> tensWords = {"zwanzig", "dreißig"_cp, "vierzig", "fünfzig"_cp,
                                                   "sechzig", "siebzig",    "achtzig", "neunzig"};

namespace {

enum class Ending { alone, compound };

// 1 ... 99; "ein" in front of "hundert" or "tausend", "eins" at the end.
std::string belowHundred(int n, Ending ending) {
    assert(n >= 1 && n <= 99);
    if (n == 1) return ending == Ending::alone ? "eins" : "ein";
    if (n < 20) return std::string(unitsAndTeens[static_cast<std::size_t>(n)]);
    const std::string tens(tensWords[static_cast<std::size_t>(n / 10 - 2)]);
    if (n % 10 == 0) return tens;
    return std::string(unitsAndTeens[static_cast<std::size_t>(n % 10)]) + std::string(joiningWord) + tens;
}

// 1 ... 999.
std::string belowThousand(int n, Ending ending) {
    std::string words;
    if (n >= 100) words = belowHundred(n / 100, Ending::compound) + "hundert";
    if (n % 100 != 0) words += belowHundred(n % 100, ending);
    return words;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// A number text split at its point: sign, whole part, decimals.
struct NumberParts {
    bool negative = false;
    long long whole = 0;
    std::string decimals;
};

NumberParts splitNumber(std::string_view numberText) {
    std::string text = trimmed(numberText);
    NumberParts parts;
    if (!text.empty() && text.front() == '-') {
        parts.negative = true;
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    parts.whole = whole.empty() ? 0 : std::atoll(whole.c_str());
    if (point != std::string::npos) parts.decimals = text.substr(point + 1);
    return parts;
}

}  // namespace

std::string cardinalWords(long long number) {
    assert(number > -1000000 && number < 1000000);
    if (number < 0) return "minus " + cardinalWords(-number);
    if (number == 0) return std::string(unitsAndTeens[0]);
    const auto n = static_cast<int>(number);
    std::string words;
    if (n >= 1000) words = belowThousand(n / 1000, Ending::compound) + "tausend";
    if (n % 1000 != 0) words += belowThousand(n % 1000, Ending::alone);
    return words;
}

std::string ordinalAfterDer(int number) {
    assert(number >= 1 && number <= 99);
    switch (number) {
    case 1: return "erste";
    case 3: return "dritte";
    case 7: return "siebte";
    case 8: return "achte";
    default: break;
    }
    // Up to nineteen the ordinal adds "te", from twenty on "ste".
    return belowHundred(number, Ending::alone) + (number < 20 ? "te" : "ste");
}

std::string yearWords(int year) {
    if (year >= 1100 && year <= 1999) {
        std::string words = belowHundred(year / 100, Ending::compound) + "hundert";
        if (year % 100 != 0) words += belowHundred(year % 100, Ending::alone);
        return words;
    }
    return cardinalWords(year);
}

std::string decimalWords(std::string_view numberText) {
    const NumberParts parts = splitNumber(numberText);
    std::string words = (parts.negative ? "minus " : "") + cardinalWords(parts.whole);
    if (parts.decimals.empty()) return words;
    words += " Komma";
    for (char digit : parts.decimals) {
        words += ' ';
        words += cardinalWords(digit - '0');
    }
    return words;
}

bool isExactlyOne(std::string_view numberText) {
    const NumberParts parts = splitNumber(numberText);
    return !parts.negative && parts.whole == 1 && parts.decimals.find_first_not_of('0') == std::string::npos;
}

std::string quantityWords(std::string_view numberText, const SpokenUnit& unit) {
    const NumberParts parts = splitNumber(numberText);
    if (parts.whole == 1 && parts.decimals.empty()) {
        return (parts.negative ? "minus " : "") + std::string(unit.one);
    }
    return decimalWords(numberText) + " " + std::string(unit.plural);
}

std::string moneyWords(std::string_view amountText, const SpokenCurrency& currency) {
    const NumberParts parts = splitNumber(amountText);
    std::string cents = parts.decimals.substr(0, 2);
    cents.resize(2, '0');
    const int hundredths = std::atoi(cents.c_str());
    if (parts.whole == 0 && hundredths != 0) {
        return (hundredths == 1 ? std::string("ein") : cardinalWords(hundredths)) + " " +
               std::string(currency.hundredth);
    }
    std::string words = parts.whole == 1 ? std::string(currency.one)
                                         : cardinalWords(parts.whole) + " " + std::string(currency.plural);
    if (hundredths != 0) {
        words += ' ';
        words += cardinalWords(hundredths);
    }
    return words;
}

}  // namespace quendolin
