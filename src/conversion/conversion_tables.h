// SPDX-License-Identifier: GPL-3.0-or-later
// Mesurio's fixed vocabulary and its twelve tables of equivalents: six
// categories, each from the American unit (conversions 1-6) and from the
// metric unit (7-12). All arithmetic is exact integer arithmetic.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quendolin {

inline constexpr int categoryCount = 6;
inline constexpr int conversionCount = 12;
inline constexpr int tableRows = 20;

// Added to a category to get the conversion that counts in metric units.
enum class ConversionDirection : int { fromAmerican = 0, fromMetric = 6 };

inline constexpr std::array<std::string_view, categoryCount> categoryNames = {
    " Temperature  ", "   Distance   ", "    Height    ",
    "    Weight    ", "Liquid Measure", "    Money     ",
};

// An exact map from a base value b to its equivalent:
// (b + shift) * numerator / denominator + offset.
struct ExactMap {
    long long numerator;
    long long denominator;
    int shift = 0;
    int offset = 0;
};

struct Conversion {
    std::string_view leftHeader;
    std::string_view rightHeader;
    std::string_view leftLabel;
    std::string_view rightLabel;
    // '#' stands for the factor of `map`, written to three places.
    std::string_view formulaPattern;
    // The same formula on paper, in UTF-8 (the printer's font has × and −),
    // with the units' own symbols; empty for money.
    std::string_view paperFormula;
    int lowestBase;     // lowest base value a row may show
    int highestBase;    // highest base value a row may show
    int firstPageBase;  // base value of the first row when the table opens
    ExactMap map;       // unused for money, which follows the rate
    int places;         // decimal places of the equivalent, rounded half up
};

// Indexed by conversion number 1-12 (index 0 is unused).
extern const std::array<Conversion, conversionCount + 1> conversions;

constexpr int conversionNumber(ConversionDirection direction, int category) {
    return static_cast<int>(direction) + category;
}
constexpr bool isMoneyConversion(int conversion) { return conversion == 6 || conversion == 12; }

// Limits of the page offset N (the rows show N + 1 ... N + 20).
int lowestOffset(int conversion);
int highestOffset(int conversion);

struct RowTexts {
    std::string left;
    std::string right;
};

// The two cell texts of the row with base value `base`; `dmRate` is in
// hundredths of a mark per dollar (168 for 1.68).
RowTexts computeRow(int conversion, int base, int dmRate);

// The formula line of a conversion, naming the factor its table uses.
std::string formulaLine(int conversion);
// The factor of a formula line as it is written, with a 0 before the point:
// "1.609", "0.621"; empty where the formula has no factor.
std::string formulaFactorText(int conversion);
// The equivalent of `base` worked by the formula line as it reads (its factor
// as written, or temperature's fractions), rounded half up to the table's
// places, in units of 10^-places.
long long formulaEquivalent(int conversion, int base);
// The row as a German sentence, its base value first and "ungefähr" where
// the other side is rounded: "fünfzig Pfund sind ungefähr zweiundzwanzig
// Komma sieben Kilogramm".
std::string spokenRow(int conversion, int base, int dmRate);

// An amount of money in hundredths as number text with both decimals and a
// 0 before the point: " 8.40", " 0.60".
std::string moneyText(long long cents);

// The dollar value of one mark, rounded to the cent, as money text.
std::string inverseRateText(int dmRate);

// Number text of value / 10^decimals, in the form the display writes
// numbers: a sign position, no 0 before the point, no trailing zeros.
std::string decimalText(long long scaledValue, int decimals);

}  // namespace quendolin
