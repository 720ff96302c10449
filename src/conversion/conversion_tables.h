// SPDX-License-Identifier: GPL-3.0-or-later
// Mesurio's fixed vocabulary and its tables of equivalents: one row of data
// a category, holding both of its directions (from the American unit and
// from the metric one), the names of its units on the screen, in speech and
// on paper, and where it stands in the menu. All arithmetic is exact
// integer arithmetic.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "german/number_words.h"

namespace quendolin {

inline constexpr int tableRows = 20;

enum class Category { temperature, distance, height, weight, liquidMeasure, money, euro, markToEuro, speed, fuel, bodyHeight };

enum class ConversionDirection { fromAmerican, fromMetric };

// An exact map from a base value b to its equivalent:
// (b + shift) * numerator / denominator + offset, or where it is inverse
// (fuel: miles per gallon against litres per 100 km) numerator / (denominator * b).
struct ExactMap {
    long long numerator;
    long long denominator;
    int shift = 0;
    int offset = 0;
    bool inverse = false;
};

// How a cell writes its number: as the display writes numbers (no trailing
// zeros), with every place of its rounding ("1.80"), or as feet and inches.
enum class NumberForm { display, fixedPlaces, feetAndInches };

// One direction of a category's table. The left column is always the
// American unit's, whichever way the table counts.
struct Conversion {
    std::string_view leftHeader;
    std::string_view rightHeader;
    std::string_view leftLabel;
    std::string_view leftLabelOne;  // the left label on a row of exactly one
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
    NumberForm baseForm = NumberForm::display;
    int baseDecimals = 0;  // the base value counts in 10^-baseDecimals of the unit shown (cm shown as m)
    NumberForm equivalentForm = NumberForm::display;
};

// Which of the user's rates a money table follows; a fixed one has its own
// exact map (marks to euros).
enum class MoneyRate { none, mark, euro, fixed };

// A unit as it is said and as a worksheet prints it.
struct UnitNames {
    SpokenUnit spoken;            // "ein Kilometer", "Kilometer"; money: "ein Dollar", "Dollar"
    std::string_view hundredth;   // money's "Cent", "Pfennig"; empty elsewhere
    std::string_view paperName;   // a worksheet's column header: "Kilometer"
    std::string_view symbol;      // a worksheet's: "km", "°F"
};

struct CategoryTable {
    Category category;
    std::string_view menuName;  // as the menu writes it, 14 wide
    int menuPage;               // 0 for the first six, 1 for the page after them
    int menuRow;                // the screen row of its menu line
    MoneyRate money;            // a money table counts by a rate the user sets, to the cent
    Conversion fromAmerican;
    Conversion fromMetric;
    UnitNames american;
    UnitNames metric;
};

// In the order of the menu.
extern const std::array<CategoryTable, 11> categoryTables;
inline constexpr int categoryCount = static_cast<int>(categoryTables.size());

const CategoryTable& categoryTable(Category category);
const Conversion& conversionOf(Category category, ConversionDirection direction);
bool isMoney(Category category);
// The category whose menu line stands on `screenRow` of the menu's page, if one does.
const CategoryTable* categoryOnMenuRow(int page, int screenRow);
// The first category of a menu page.
Category firstOnMenuPage(int page);
inline constexpr int menuPages = 2;
// The category above or below on its menu page; the page's ends stay where they are.
Category previousCategory(Category category);
Category nextCategory(Category category);

// Limits of the page offset N (the rows show N + 1 ... N + 20).
int lowestOffset(Category category, ConversionDirection direction);
int highestOffset(Category category, ConversionDirection direction);

struct RowTexts {
    std::string left;
    std::string right;
};

// The two cell texts of the row with base value `base`; `rate` is the money
// category's, in hundredths of its money per dollar (168 for 1.68 DM).
RowTexts computeRow(Category category, ConversionDirection direction, int base, int rate);

// The equivalent of a base value given to `decimals` places (2.5 kg as 25
// with 1), rounded to the table's places and written as its cells write it
// (the sign's place left out): "5.5", "5 ft 11 in", "1.08".
std::string equivalentText(Category category, ConversionDirection direction, long long scaledBase, int decimals,
                           int rate);

// The formula line of a conversion, naming the factor its table uses.
std::string formulaLine(Category category, ConversionDirection direction);
// The factor of a formula line as it is written, with a 0 before the point:
// "1.609", "0.621"; empty where the formula has no factor.
std::string formulaFactorText(Category category, ConversionDirection direction);
// The equivalent of `base` worked by the formula line as it reads (its factor
// as written, or temperature's fractions), rounded half up to the table's
// places, in units of 10^-places.
// A base given to `decimals` places (2.5 kg as 25 with 1) is worked the same way.
long long formulaEquivalent(Category category, ConversionDirection direction, long long base, int decimals = 0);
// The row as a German sentence, its base value first and "ungefähr" where
// the other side is rounded: "fünfzig Pfund sind ungefähr zweiundzwanzig
// Komma sieben Kilogramm".
std::string spokenRow(Category category, ConversionDirection direction, int base, int rate);

// Number text with every place of its rounding and a 0 before the point:
// " 1.80", "-0.50".
std::string fixedText(long long scaledValue, int decimals);
// A length in whole inches as feet and inches: " 5 ft 11 in".
std::string feetAndInchesText(long long inches);

// An amount of money in hundredths as number text with both decimals and a
// 0 before the point: " 8.40", " 0.60".
std::string moneyText(long long cents);

// The dollar value of one unit of the other money, rounded to the cent, as
// money text.
std::string inverseRateText(int rate);

// Number text of value / 10^decimals, in the form the display writes
// numbers: a sign position, no 0 before the point, no trailing zeros.
std::string decimalText(long long scaledValue, int decimals);

}  // namespace quendolin
