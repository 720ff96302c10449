// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversion_tables.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "device/cp437.h"
#include "german/number_words.h"

namespace quendolin {

namespace {

// The exact definitions: 1 mi = 1.609344 km, 1 in = 2.54 cm,
// 1 lb = 0.45359237 kg, 1 US gal = 3.785411784 l.
constexpr ExactMap milesToKilometers{1609344, 1000000};
constexpr ExactMap kilometersToMiles{1000000, 1609344};
constexpr ExactMap inchesToCentimeters{254, 100};
constexpr ExactMap centimetersToInches{100, 254};
constexpr ExactMap poundsToKilograms{45359237, 100000000};
constexpr ExactMap kilogramsToPounds{100000000, 45359237};
constexpr ExactMap gallonsToLiters{3785411784, 1000000000};
constexpr ExactMap litersToGallons{1000000000, 3785411784};
constexpr ExactMap fahrenheitToCelsius{5, 9, -32, 0};
constexpr ExactMap celsiusToFahrenheit{9, 5, 0, 32};
constexpr ExactMap byRate{0, 1};

// Room enough on every formula line for a factor such as 1.609 or 2.205.
constexpr int formulaPlaces = 3;

}  // namespace

const std::array<CategoryTable, 6> categoryTables = {{
    {Category::temperature, " Temperature  ", 5, false,
     {"degrees", "Grad", "degrees", "degree", "Grad", "C = 5/9 * (F - 32)", "°C = 5/9 × (°F − 32)", -459, 600, 32,
      fahrenheitToCelsius, 0},
     {"degrees", "Grad", "degrees", "degree", "Grad", "F = (9/5 * C) + 32", "°F = 9/5 × °C + 32", -259, 400, 0,
      celsiusToFahrenheit, 0},
     {{"ein Grad Fahrenheit", "Grad Fahrenheit"}, {}, "Fahrenheit", "°F"_cp},
     {{"ein Grad Celsius", "Grad Celsius"}, {}, "Celsius", "°C"_cp}},
    {Category::distance, "   Distance   ", 7, false,
     {"miles", "kilometers", "miles", "mile", "km", "KM = # * M", "km = # × mi", 0, 5000, 0, milesToKilometers, 0},
     {"miles", "kilometers", "miles", "mile", "km", "M  = # * KM", "mi = # × km", 0, 1600, 0, kilometersToMiles, 1},
     {{"eine Meile", "Meilen"}, {}, "miles", "mi"},
     {{"ein Kilometer", "Kilometer"}, {}, "Kilometer", "km"}},
    {Category::height, "    Height    ", 9, false,
     {"inches", "centimeters", "inches", "inch", "cm", "CM = # * I", "cm = # × in", 0, 120, 0, inchesToCentimeters, 0},
     {"inches", "centimeters", "in.", "in.", "cm", "I = # * CM", "in = # × cm", 0, 1000, 0, centimetersToInches, 2},
     {{"ein Zoll", "Zoll"}, {}, "inches", "in"},
     {{"ein Zentimeter", "Zentimeter"}, {}, "Zentimeter", "cm"}},
    {Category::weight, "    Weight    ", 11, false,
     {"pounds", "kilograms", "lbs.", "lb.", "kg", "KG = # * LB", "kg = # × lb", 0, 500, 0, poundsToKilograms, 1},
     {"pounds", "kilograms", "lbs.", "lb.", "kg", "LB = # * KG", "lb = # × kg", 0, 500, 0, kilogramsToPounds, 1},
     {{"ein Pfund", "Pfund"}, {}, "pounds", "lb"},
     {{"ein Kilogramm", "Kilogramm"}, {}, "Kilogramm", "kg"}},
    {Category::liquidMeasure, "Liquid Measure", 13, false,
     {"gallons", "liters", "gal.", "gal.", "l", "L = # * G", "l = # × gal", 0, 100, 0, gallonsToLiters, 2},
     {"gallons", "liters", "gal.", "gal.", "l", "G = # * L", "gal = # × l", 0, 100, 0, litersToGallons, 2},
     {{"eine Gallone", "Gallonen"}, {}, "US gallons", "gal"},
     {{"ein Liter", "Liter"}, {}, "Liter", "l"}},
    {Category::money, "    Money     ", 15, true,
     {"dollars", "marks", "", "", "DM", "DM =      * $", "", 0, 600, 0, byRate, 2},
     {"dollars", "marks", "", "", "DM", "$ =       * DM", "", 0, 800, 0, byRate, 2},
     {{"ein Dollar", "Dollar"}, "Cent", "dollars", "$"},
     {{"eine Mark", "Mark"}, "Pfennig", "Mark", "DM"}},
}};

const CategoryTable& categoryTable(Category category) {
    for (const CategoryTable& table : categoryTables) {
        if (table.category == category) return table;
    }
    assert(false && "every category has its table");
    return categoryTables.front();
}

const Conversion& conversionOf(Category category, ConversionDirection direction) {
    const CategoryTable& table = categoryTable(category);
    return direction == ConversionDirection::fromAmerican ? table.fromAmerican : table.fromMetric;
}

const CategoryTable* categoryOnMenuRow(int screenRow) {
    for (const CategoryTable& table : categoryTables) {
        if (table.menuRow == screenRow) return &table;
    }
    return nullptr;
}

namespace {

std::size_t menuIndex(Category category) {
    return static_cast<std::size_t>(&categoryTable(category) - categoryTables.data());
}

}  // namespace

Category previousCategory(Category category) {
    const std::size_t index = menuIndex(category);
    return categoryTables[index == 0 ? 0 : index - 1].category;
}

Category nextCategory(Category category) {
    const std::size_t index = menuIndex(category);
    return categoryTables[std::min(index + 1, categoryTables.size() - 1)].category;
}

namespace {

// Division rounding towards minus infinity (the divisor is positive).
long long floorDiv(long long numerator, long long divisor) {
    assert(divisor > 0);
    const long long quotient = numerator / divisor;
    return (numerator % divisor != 0 && numerator < 0) ? quotient - 1 : quotient;
}

long long powerOfTen(int exponent) {
    long long power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// floor(map(b) * 10^places + 1/2): half up, towards plus infinity for negative values too.
long long roundedHalfUp(const ExactMap& map, long long b, int places) {
    const long long scale = powerOfTen(places);
    const long long numerator = (b + map.shift) * map.numerator + map.offset * map.denominator;
    return floorDiv(2 * scale * numerator + map.denominator, 2 * map.denominator);
}

// Whether map(b) has no more than `places` decimals, so that its text is exact.
bool isExact(const ExactMap& map, long long b, int places) {
    const long long numerator = (b + map.shift) * map.numerator + map.offset * map.denominator;
    return (powerOfTen(places) * numerator) % map.denominator == 0;
}

// The other money per dollar, or dollars per unit of it, at the rate in hundredths.
ExactMap moneyMap(ConversionDirection direction, long long rate) {
    return direction == ConversionDirection::fromAmerican ? ExactMap{rate, 100} : ExactMap{100, rate};
}

// The map a row is worked by: the table's own, or for money the rate's.
ExactMap rowMap(Category category, ConversionDirection direction, int rate) {
    return isMoney(category) ? moneyMap(direction, rate) : conversionOf(category, direction).map;
}

}  // namespace

std::string spokenRow(Category category, ConversionDirection direction, int base, int rate) {
    const RowTexts texts = computeRow(category, direction, base, rate);
    const bool fromAmerican = direction == ConversionDirection::fromAmerican;
    const std::string& baseText = fromAmerican ? texts.left : texts.right;
    const std::string& equivalentText = fromAmerican ? texts.right : texts.left;
    const CategoryTable& table = categoryTable(category);
    const UnitNames& baseUnit = fromAmerican ? table.american : table.metric;
    const UnitNames& otherUnit = fromAmerican ? table.metric : table.american;
    std::string verb = isExactlyOne(baseText) ? " ist " : " sind ";
    // A rounded equivalent is not said as if it were exact.
    if (!isExact(rowMap(category, direction, rate), base, conversionOf(category, direction).places)) verb += "ungefähr "_cp;
    if (table.money) {
        const auto currency = [](const UnitNames& unit) {
            return SpokenCurrency{unit.spoken.one, unit.spoken.plural, unit.hundredth};
        };
        return moneyWords(baseText, currency(baseUnit)) + verb + moneyWords(equivalentText, currency(otherUnit));
    }
    return quantityWords(baseText, baseUnit.spoken) + verb + quantityWords(equivalentText, otherUnit.spoken);
}

int lowestOffset(Category category, ConversionDirection direction) {
    return conversionOf(category, direction).lowestBase - 1;
}

int highestOffset(Category category, ConversionDirection direction) {
    return conversionOf(category, direction).highestBase - tableRows;
}

std::string decimalText(long long scaledValue, int decimals) {
    const long long scale = powerOfTen(decimals);
    const unsigned long long magnitude =
        scaledValue < 0 ? 0ULL - static_cast<unsigned long long>(scaledValue)
                        : static_cast<unsigned long long>(scaledValue);
    const unsigned long long whole = magnitude / static_cast<unsigned long long>(scale);
    std::string fraction;
    if (decimals > 0) {
        fraction = std::to_string(magnitude % static_cast<unsigned long long>(scale));
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string text = scaledValue < 0 ? "-" : " ";
    if (whole != 0 || fraction.empty()) text += std::to_string(whole);
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

std::string moneyText(long long cents) {
    std::string text = decimalText(cents / 100, 0);
    if (cents < 0 && cents > -100) text = "-0";
    const long long fraction = cents < 0 ? -(cents % 100) : cents % 100;
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

RowTexts computeRow(Category category, ConversionDirection direction, int base, int rate) {
    assert(rate > 0 && "rate must be positive");
    const Conversion& table = conversionOf(category, direction);
    const bool money = isMoney(category);
    std::string baseText = decimalText(base, 0);
    if (money) baseText += ".00";
    const long long equivalent = roundedHalfUp(rowMap(category, direction, rate), base, table.places);
    std::string equivalentText = money ? moneyText(equivalent) : decimalText(equivalent, table.places);
    if (direction == ConversionDirection::fromAmerican) return {std::move(baseText), std::move(equivalentText)};
    return {std::move(equivalentText), std::move(baseText)};
}

std::string formulaLine(Category category, ConversionDirection direction) {
    const Conversion& table = conversionOf(category, direction);
    std::string line(table.formulaPattern);
    const std::size_t factorAt = line.find('#');
    if (factorAt == std::string::npos) return line;
    // Without the sign position: the factor stands after "= ".
    const std::string factor = decimalText(roundedHalfUp(table.map, 1, formulaPlaces), formulaPlaces).substr(1);
    return line.replace(factorAt, 1, factor);
}

std::string formulaFactorText(Category category, ConversionDirection direction) {
    const Conversion& table = conversionOf(category, direction);
    if (table.formulaPattern.find('#') == std::string_view::npos) return {};
    const std::string factor = decimalText(roundedHalfUp(table.map, 1, formulaPlaces), formulaPlaces).substr(1);
    return factor.starts_with('.') ? "0" + factor : factor;
}

long long formulaEquivalent(Category category, ConversionDirection direction, int base) {
    const Conversion& table = conversionOf(category, direction);
    assert(!isMoney(category) && "money follows the rate, not a formula");
    if (table.formulaPattern.find('#') == std::string_view::npos) return roundedHalfUp(table.map, base, table.places);
    const ExactMap written{roundedHalfUp(table.map, 1, formulaPlaces), powerOfTen(formulaPlaces)};
    return roundedHalfUp(written, base, table.places);
}

std::string inverseRateText(int rate) {
    assert(rate > 0 && "rate must be positive");
    return moneyText(roundedHalfUp(moneyMap(ConversionDirection::fromMetric, rate), 1, 2));
}

}  // namespace quendolin
