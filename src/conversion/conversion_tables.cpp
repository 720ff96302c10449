// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversion_tables.h"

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

const std::array<Conversion, conversionCount + 1> conversions = {{
    {},
    {"degrees", "Grad", "degrees", "Grad", "C = 5/9 * (F - 32)", "°C = 5/9 × (°F − 32)", -459, 600, 32, fahrenheitToCelsius, 0},
    {"miles", "kilometers", "miles", "km", "KM = # * M", "km = # × mi", 0, 5000, 0, milesToKilometers, 0},
    {"inches", "centimeters", "inches", "cm", "CM = # * I", "cm = # × in", 0, 120, 0, inchesToCentimeters, 0},
    {"pounds", "kilograms", "lbs.", "kg", "KG = # * LB", "kg = # × lb", 0, 500, 0, poundsToKilograms, 1},
    {"gallons", "liters", "gal.", "l", "L = # * G", "l = # × gal", 0, 100, 0, gallonsToLiters, 2},
    {"dollars", "marks", "", "DM", "DM =      * $", "", 0, 600, 0, byRate, 2},
    {"degrees", "Grad", "degrees", "Grad", "F = (9/5 * C) + 32", "°F = 9/5 × °C + 32", -259, 400, 0, celsiusToFahrenheit, 0},
    {"miles", "kilometers", "miles", "km", "M  = # * KM", "mi = # × km", 0, 1600, 0, kilometersToMiles, 1},
    {"inches", "centimeters", "in.", "cm", "I = # * CM", "in = # × cm", 0, 1000, 0, centimetersToInches, 2},
    {"pounds", "kilograms", "lbs.", "kg", "LB = # * KG", "lb = # × kg", 0, 500, 0, kilogramsToPounds, 1},
    {"gallons", "liters", "gal.", "l", "G = # * L", "gal = # × l", 0, 100, 0, litersToGallons, 2},
    {"dollars", "marks", "", "DM", "$ =       * DM", "", 0, 800, 0, byRate, 2},
}};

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

// Marks per dollar and dollars per mark at the rate in hundredths.
ExactMap moneyMap(int conversion, long long rate) {
    return conversion == 6 ? ExactMap{rate, 100} : ExactMap{100, rate};
}

}  // namespace

namespace {

// The German names of each category's units, American first.
struct SpokenUnits {
    SpokenUnit american;
    SpokenUnit metric;
};
constexpr std::array<SpokenUnits, categoryCount> spokenUnits = {{
    {{"ein Grad Fahrenheit", "Grad Fahrenheit"}, {"ein Grad Celsius", "Grad Celsius"}},
    {{"eine Meile", "Meilen"}, {"ein Kilometer", "Kilometer"}},
    {{"ein Zoll", "Zoll"}, {"ein Zentimeter", "Zentimeter"}},
    {{"ein Pfund", "Pfund"}, {"ein Kilogramm", "Kilogramm"}},
    {{"eine Gallone", "Gallonen"}, {"ein Liter", "Liter"}},
    {{}, {}},
}};
constexpr SpokenCurrency dollars = {"ein Dollar", "Dollar", "Cent"};
constexpr SpokenCurrency marks = {"eine Mark", "Mark", "Pfennig"};

}  // namespace

std::string spokenRow(int conversion, int base, int dmRate) {
    const RowTexts texts = computeRow(conversion, base, dmRate);
    const bool fromAmerican = conversion <= categoryCount;
    const std::string& baseText = fromAmerican ? texts.left : texts.right;
    const std::string& equivalentText = fromAmerican ? texts.right : texts.left;
    const Conversion& table = conversions[static_cast<std::size_t>(conversion)];
    const ExactMap map = isMoneyConversion(conversion) ? moneyMap(conversion, dmRate) : table.map;
    std::string verb = isExactlyOne(baseText) ? " ist " : " sind ";
    // A rounded equivalent is not said as if it were exact.
    if (!isExact(map, base, table.places)) verb += "ungefähr "_cp;
    if (isMoneyConversion(conversion)) {
        const SpokenCurrency& baseMoney = fromAmerican ? dollars : marks;
        const SpokenCurrency& otherMoney = fromAmerican ? marks : dollars;
        return moneyWords(baseText, baseMoney) + verb + moneyWords(equivalentText, otherMoney);
    }
    const SpokenUnits& units = spokenUnits[static_cast<std::size_t>((conversion - 1) % categoryCount)];
    const SpokenUnit& baseUnit = fromAmerican ? units.american : units.metric;
    const SpokenUnit& otherUnit = fromAmerican ? units.metric : units.american;
    return quantityWords(baseText, baseUnit) + verb + quantityWords(equivalentText, otherUnit);
}

int lowestOffset(int conversion) { return conversions.at(static_cast<std::size_t>(conversion)).lowestBase - 1; }

int highestOffset(int conversion) {
    return conversions.at(static_cast<std::size_t>(conversion)).highestBase - tableRows;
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

RowTexts computeRow(int conversion, int base, int dmRate) {
    assert(conversion >= 1 && conversion <= conversionCount && "conversion out of range");
    assert(dmRate > 0 && "rate must be positive");
    const Conversion& table = conversions[static_cast<std::size_t>(conversion)];
    const bool money = isMoneyConversion(conversion);
    const ExactMap map = money ? moneyMap(conversion, dmRate) : table.map;
    std::string baseText = decimalText(base, 0);
    if (money) baseText += ".00";
    const long long equivalent = roundedHalfUp(map, base, table.places);
    std::string equivalentText = money ? moneyText(equivalent) : decimalText(equivalent, table.places);
    if (conversion <= categoryCount) return {std::move(baseText), std::move(equivalentText)};
    return {std::move(equivalentText), std::move(baseText)};
}

std::string formulaLine(int conversion) {
    const Conversion& table = conversions.at(static_cast<std::size_t>(conversion));
    std::string line(table.formulaPattern);
    const std::size_t factorAt = line.find('#');
    if (factorAt == std::string::npos) return line;
    // Without the sign position: the factor stands after "= ".
    const std::string factor = decimalText(roundedHalfUp(table.map, 1, formulaPlaces), formulaPlaces).substr(1);
    return line.replace(factorAt, 1, factor);
}

std::string formulaFactorText(int conversion) {
    const Conversion& table = conversions.at(static_cast<std::size_t>(conversion));
    if (table.formulaPattern.find('#') == std::string_view::npos) return {};
    const std::string factor = decimalText(roundedHalfUp(table.map, 1, formulaPlaces), formulaPlaces).substr(1);
    return factor.starts_with('.') ? "0" + factor : factor;
}

long long formulaEquivalent(int conversion, int base) {
    const Conversion& table = conversions.at(static_cast<std::size_t>(conversion));
    assert(!isMoneyConversion(conversion) && "money follows the rate, not a formula");
    if (table.formulaPattern.find('#') == std::string_view::npos) return roundedHalfUp(table.map, base, table.places);
    const ExactMap written{roundedHalfUp(table.map, 1, formulaPlaces), powerOfTen(formulaPlaces)};
    return roundedHalfUp(written, base, table.places);
}

std::string inverseRateText(int dmRate) {
    assert(dmRate > 0 && "rate must be positive");
    return moneyText(roundedHalfUp(moneyMap(12, dmRate), 1, 2));
}

}  // namespace quendolin
