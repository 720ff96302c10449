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
// 1 mph = 1.609344 km/h; and the fuel use, an inverse relation:
// l/100 km = 100 km / (1.609344 km/mi * mpg) * 3.785411784 l/gal
//          = 3785411784 / (16093440 * mpg) = 235.2146 / mpg, and the same back.
constexpr ExactMap fuelUse{3785411784, 16093440, 0, 0, true};
// 1 in = 2.54 cm: inches to metres, centimetres to inches.
constexpr ExactMap inchesToMeters{254, 10000};
// The fixed rate at which the mark became the euro: 1 EUR = 1.95583 DM.
constexpr ExactMap marksToEuros{100000, 195583};
constexpr ExactMap eurosToMarks{195583, 100000};

// Room enough on every formula line for a factor such as 1.609 or 2.205.
constexpr int formulaPlaces = 3;

}  // namespace

const std::array<CategoryTable, 11> categoryTables = {{
    {Category::temperature, " Temperature  ", 0, 5, MoneyRate::none,
     {"degrees", "Grad", "degrees", "degree", "Grad", "C = 5/9 * (F - 32)", "°C = 5/9 × (°F − 32)", -459, 600, 32,
      fahrenheitToCelsius, 0},
     {"degrees", "Grad", "degrees", "degree", "Grad", "F = (9/5 * C) + 32", "°F = 9/5 × °C + 32", -259, 400, 0,
      celsiusToFahrenheit, 0},
     {{"ein Grad Fahrenheit", "Grad Fahrenheit"}, {}, "Fahrenheit", "°F"_cp},
     {{"ein Grad Celsius", "Grad Celsius"}, {}, "Celsius", "°C"_cp}},
    {Category::distance, "   Distance   ", 0, 7, MoneyRate::none,
     {"miles", "kilometers", "miles", "mile", "km", "KM = # * M", "km = # × mi", 0, 5000, 0, milesToKilometers, 0},
     {"miles", "kilometers", "miles", "mile", "km", "M  = # * KM", "mi = # × km", 0, 1600, 0, kilometersToMiles, 1},
     {{"eine Meile", "Meilen"}, {}, "miles", "mi"},
     {{"ein Kilometer", "Kilometer"}, {}, "Kilometer", "km"}},
    {Category::height, "    Height    ", 0, 9, MoneyRate::none,
     {"inches", "centimeters", "inches", "inch", "cm", "CM = # * I", "cm = # × in", 0, 120, 0, inchesToCentimeters, 0},
     {"inches", "centimeters", "in.", "in.", "cm", "I = # * CM", "in = # × cm", 0, 1000, 0, centimetersToInches, 2},
     {{"ein Zoll", "Zoll"}, {}, "inches", "in"},
     {{"ein Zentimeter", "Zentimeter"}, {}, "Zentimeter", "cm"}},
    {Category::weight, "    Weight    ", 0, 11, MoneyRate::none,
     {"pounds", "kilograms", "lbs.", "lb.", "kg", "KG = # * LB", "kg = # × lb", 0, 500, 0, poundsToKilograms, 1},
     {"pounds", "kilograms", "lbs.", "lb.", "kg", "LB = # * KG", "lb = # × kg", 0, 500, 0, kilogramsToPounds, 1},
     {{"ein Pfund", "Pfund"}, {}, "pounds", "lb"},
     {{"ein Kilogramm", "Kilogramm"}, {}, "Kilogramm", "kg"}},
    {Category::liquidMeasure, "Liquid Measure", 0, 13, MoneyRate::none,
     {"gallons", "liters", "gal.", "gal.", "l", "L = # * G", "l = # × gal", 0, 100, 0, gallonsToLiters, 2},
     {"gallons", "liters", "gal.", "gal.", "l", "G = # * L", "gal = # × l", 0, 100, 0, litersToGallons, 2},
     {{"eine Gallone", "Gallonen"}, {}, "US gallons", "gal"},
     {{"ein Liter", "Liter"}, {}, "Liter", "l"}},
    {Category::money, "    Money     ", 0, 15, MoneyRate::mark,
     {"dollars", "marks", "", "", "DM", "DM =      * $", "", 0, 600, 0, byRate, 2},
     {"dollars", "marks", "", "", "DM", "$ =       * DM", "", 0, 800, 0, byRate, 2},
     {{"ein Dollar", "Dollar"}, "Cent", "dollars", "$"},
     {{"eine Mark", "Mark"}, "Pfennig", "Mark", "DM"}},
    {Category::euro, "     Euro     ", 1, 5, MoneyRate::euro,
     {"dollars", "euros", "", "", "EUR", "EUR =      * $", "", 0, 600, 0, byRate, 2},
     {"dollars", "euros", "", "", "EUR", "$ =       * EUR", "", 0, 800, 0, byRate, 2},
     {{"ein Dollar", "Dollar"}, "Cent", "dollars", "$"},
     {{"ein Euro", "Euro"}, "Cent", "Euro", "EUR"}},
    {Category::markToEuro, " Mark to Euro ", 1, 7, MoneyRate::fixed,
     {"marks", "euros", "DM", "DM", "EUR", "EUR = DM / 1.95583", "", 0, 1000, 0, marksToEuros, 2},
     {"marks", "euros", "DM", "DM", "EUR", "DM = 1.95583 * EUR", "", 0, 500, 0, eurosToMarks, 2},
     {{"eine Mark", "Mark"}, "Pfennig", "Mark", "DM"},
     {{"ein Euro", "Euro"}, "Cent", "Euro", "EUR"}},
    {Category::speed, "    Speed     ", 1, 9, MoneyRate::none,
     {"mph", "km/h", "mph", "mph", "km/h", "KMH = # * MPH", "km/h = # × mph", 0, 200, 0, milesToKilometers, 0},
     {"mph", "km/h", "mph", "mph", "km/h", "MPH = # * KMH", "mph = # × km/h", 0, 320, 0, kilometersToMiles, 1},
     {{"eine Meile pro Stunde", "Meilen pro Stunde"}, {}, "miles per hour", "mph"},
     {{"ein Kilometer pro Stunde", "Kilometer pro Stunde"}, {}, "Kilometer pro Stunde", "km/h"}},
    {Category::fuel, "     Fuel     ", 1, 11, MoneyRate::none,
     {"US mpg", "l/100 km", "mpg", "mpg", "", "L/100KM = # / MPG", "l/100 km = # ÷ mpg", 1, 150, 1, fuelUse, 1},
     {"US mpg", "l/100 km", "mpg", "mpg", "", "MPG = # / L/100KM", "mpg = # ÷ l/100 km", 1, 50, 1, fuelUse, 1},
     {{"eine Meile pro Gallone", "Meilen pro Gallone"}, {}, "miles per US gallon", "mpg"},
     {{"ein Liter auf hundert Kilometer", "Liter auf hundert Kilometer"}, {}, "Liter auf 100 km", "l/100 km"}},
    {Category::bodyHeight, " Body Height  ", 1, 13, MoneyRate::none,
     {"ft and in", "meters", "", "", "m", "M = 2.54 * IN / 100", "", 12, 96, 60, inchesToMeters, 2,
      NumberForm::feetAndInches, 0, NumberForm::fixedPlaces},
     {"ft and in", "meters", "", "", "m", "IN = CM / 2.54", "", 30, 250, 150, centimetersToInches, 0,
      NumberForm::fixedPlaces, 2, NumberForm::feetAndInches},
     {{"ein Fuß"_cp, "Fuß"_cp}, "Zoll", "feet and inches", "ft in"},
     {{"ein Meter", "Meter"}, "Zentimeter", "Meter", "m"}},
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

bool isMoney(Category category) { return categoryTable(category).money != MoneyRate::none; }

const CategoryTable* categoryOnMenuRow(int page, int screenRow) {
    for (const CategoryTable& table : categoryTables) {
        if (table.menuPage == page && table.menuRow == screenRow) return &table;
    }
    return nullptr;
}

Category firstOnMenuPage(int page) {
    for (const CategoryTable& table : categoryTables) {
        if (table.menuPage == page) return table.category;
    }
    assert(false && "every menu page holds a category");
    return categoryTables.front().category;
}

namespace {

std::size_t menuIndex(Category category) {
    return static_cast<std::size_t>(&categoryTable(category) - categoryTables.data());
}

}  // namespace

// Up and Down stay on the menu's page; PgUp and PgDn turn it.
Category previousCategory(Category category) {
    const std::size_t index = menuIndex(category);
    const bool samePage = index > 0 && categoryTables[index - 1].menuPage == categoryTables[index].menuPage;
    return categoryTables[samePage ? index - 1 : index].category;
}

Category nextCategory(Category category) {
    const std::size_t index = menuIndex(category);
    const bool samePage =
        index + 1 < categoryTables.size() && categoryTables[index + 1].menuPage == categoryTables[index].menuPage;
    return categoryTables[samePage ? index + 1 : index].category;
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

// map(b) as one fraction over a positive denominator.
struct Fraction {
    long long numerator;
    long long denominator;
};
Fraction mapped(const ExactMap& map, long long b) {
    if (map.inverse) {
        assert(b + map.shift > 0 && "an inverse relation has no row for nothing");
        return {map.numerator, map.denominator * (b + map.shift)};
    }
    return {(b + map.shift) * map.numerator + map.offset * map.denominator, map.denominator};
}

// floor(map(b) * 10^places + 1/2): half up, towards plus infinity for negative values too.
long long roundedHalfUp(const ExactMap& map, long long b, int places) {
    const Fraction value = mapped(map, b);
    return floorDiv(2 * powerOfTen(places) * value.numerator + value.denominator, 2 * value.denominator);
}

// Whether map(b) has no more than `places` decimals, so that its text is exact.
bool isExact(const ExactMap& map, long long b, int places) {
    const Fraction value = mapped(map, b);
    return (powerOfTen(places) * value.numerator) % value.denominator == 0;
}

// map(b / 10^decimals) as a map of b itself.
ExactMap ofScaledBase(const ExactMap& map, int decimals) {
    const long long scale = powerOfTen(decimals);
    if (map.inverse) return {map.numerator * scale, map.denominator, 0, 0, true};
    return {map.numerator, map.denominator * scale, static_cast<int>(map.shift * scale), map.offset};
}

// A side's number in its table's form.
std::string formText(long long scaled, int decimals, NumberForm form) {
    switch (form) {
    case NumberForm::fixedPlaces: return fixedText(scaled, decimals);
    case NumberForm::feetAndInches: return feetAndInchesText(scaled);
    case NumberForm::display: break;
    }
    return decimalText(scaled, decimals);
}

// The other money per dollar, or dollars per unit of it, at the rate in hundredths.
ExactMap moneyMap(ConversionDirection direction, long long rate) {
    return direction == ConversionDirection::fromAmerican ? ExactMap{rate, 100} : ExactMap{100, rate};
}

// The map a row is worked by: the table's own, or for money the rate's.
ExactMap rowMap(Category category, ConversionDirection direction, int rate) {
    const MoneyRate money = categoryTable(category).money;
    const bool byRate = money == MoneyRate::mark || money == MoneyRate::euro;
    return byRate ? moneyMap(direction, rate) : conversionOf(category, direction).map;
}

// A side's number said with its unit: feet and inches as "fünf Fuß elf
// Zoll", a fixed form as money is said ("ein Meter achtzig").
std::string sideWords(const std::string& text, NumberForm form, const UnitNames& unit) {
    if (form == NumberForm::feetAndInches) {
        const int feet = std::atoi(text.c_str());
        const int inches = std::atoi(text.c_str() + text.find("ft") + 2);
        std::string words = quantityWords(std::to_string(feet), unit.spoken);
        if (inches != 0) {
            words += ' ';
            words += quantityWords(std::to_string(inches), {"ein Zoll", unit.hundredth});
        }
        return words;
    }
    if (form == NumberForm::fixedPlaces || !unit.hundredth.empty()) {
        return moneyWords(text, {unit.spoken.one, unit.spoken.plural, unit.hundredth});
    }
    return quantityWords(text, unit.spoken);
}

}  // namespace

std::string spokenRow(Category category, ConversionDirection direction, int base, int rate) {
    const RowTexts texts = computeRow(category, direction, base, rate);
    const bool fromAmerican = direction == ConversionDirection::fromAmerican;
    const std::string& baseText = fromAmerican ? texts.left : texts.right;
    const std::string& equivalentText = fromAmerican ? texts.right : texts.left;
    const CategoryTable& table = categoryTable(category);
    const Conversion& conversion = conversionOf(category, direction);
    const UnitNames& baseUnit = fromAmerican ? table.american : table.metric;
    const UnitNames& otherUnit = fromAmerican ? table.metric : table.american;
    const bool one = conversion.baseForm == NumberForm::feetAndInches ? base == 12
                   : conversion.baseDecimals > 0                     ? base == powerOfTen(conversion.baseDecimals)
                                                                      : isExactlyOne(baseText);
    std::string verb = one ? " ist " : " sind ";
    // A rounded equivalent is not said as if it were exact.
    if (!isExact(rowMap(category, direction, rate), base, conversion.places)) verb += "ungefähr "_cp;
    return sideWords(baseText, conversion.baseForm, baseUnit) + verb +
           sideWords(equivalentText, conversion.equivalentForm, otherUnit);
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

std::string fixedText(long long scaledValue, int decimals) {
    const long long scale = powerOfTen(decimals);
    const unsigned long long magnitude =
        scaledValue < 0 ? 0ULL - static_cast<unsigned long long>(scaledValue)
                        : static_cast<unsigned long long>(scaledValue);
    std::string text(scaledValue < 0 ? "-" : " ");
    text += std::to_string(magnitude / static_cast<unsigned long long>(scale));
    if (decimals == 0) return text;
    std::string fraction = std::to_string(magnitude % static_cast<unsigned long long>(scale));
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return text + "." + fraction;
}

std::string feetAndInchesText(long long inches) {
    std::string text(" ");
    text += std::to_string(inches / 12);
    text += " ft ";
    text += std::to_string(inches % 12);
    text += " in";
    return text;
}

std::string moneyText(long long cents) { return fixedText(cents, 2); }

RowTexts computeRow(Category category, ConversionDirection direction, int base, int rate) {
    assert(rate > 0 && "rate must be positive");
    const Conversion& table = conversionOf(category, direction);
    const bool money = isMoney(category);
    std::string baseText = formText(base, table.baseDecimals, table.baseForm);
    if (money) baseText += ".00";
    const long long equivalent = roundedHalfUp(rowMap(category, direction, rate), base, table.places);
    std::string equivalentText = money ? moneyText(equivalent) : formText(equivalent, table.places, table.equivalentForm);
    if (direction == ConversionDirection::fromAmerican) return {std::move(baseText), std::move(equivalentText)};
    return {std::move(equivalentText), std::move(baseText)};
}

std::string equivalentText(Category category, ConversionDirection direction, long long scaledBase, int decimals,
                           int rate) {
    const Conversion& table = conversionOf(category, direction);
    const long long equivalent =
        roundedHalfUp(ofScaledBase(rowMap(category, direction, rate), decimals), scaledBase, table.places);
    const std::string text = isMoney(category) ? moneyText(equivalent) : formText(equivalent, table.places, table.equivalentForm);
    return text.front() == ' ' ? text.substr(1) : text;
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

long long formulaEquivalent(Category category, ConversionDirection direction, long long base, int decimals) {
    const Conversion& table = conversionOf(category, direction);
    assert(!isMoney(category) && "money follows the rate, not a formula");
    const bool factorWritten = table.formulaPattern.find('#') != std::string_view::npos;
    const ExactMap map = factorWritten
                             ? ExactMap{roundedHalfUp(table.map, 1, formulaPlaces), powerOfTen(formulaPlaces), 0, 0,
                                        table.map.inverse}
                             : table.map;
    return roundedHalfUp(ofScaledBase(map, decimals), base, table.places);
}

std::string inverseRateText(int rate) {
    assert(rate > 0 && "rate must be positive");
    return moneyText(roundedHalfUp(moneyMap(ConversionDirection::fromMetric, rate), 1, 2));
}

}  // namespace quendolin
