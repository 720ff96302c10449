#include "conversion/conversion_tables.h"

#include <cassert>
#include <cstdlib>

namespace quendolin {

// Conversions 5, 9 and 11 compute with finer factors than their formula lines show.
const std::array<Conversion, conversionCount + 1> conversions = {{
    {},
    {"degrees", "Grad", "degrees", "Grad", "C = 5/9 * (F - 32)", -459, 600, 32},
    {"miles", "kilometers", "miles", "km", "KM = 1.613 * M", 0, 5000, 0},
    {"inches", "centimeters", "inches", "cm", "CM = 2.54 * I", 0, 120, 0},
    {"pounds", "kilograms", "lbs.", "kg", "KG = .454 * LB", 0, 500, 0},
    {"gallons", "liters", "gal.", "l", "L = 3.78 * G", 0, 100, 0},
    {"dollars", "marks", "", "DM", "DM =      * $", 0, 600, 0},
    {"degrees", "Grad", "degrees", "Grad", "F = (9/5 * C) + 32", -259, 400, 0},
    {"miles", "kilometers", "miles", "km", "M  = .62 * KM", 0, 1600, 0},
    {"inches", "centimeters", "in.", "cm", "I = .3938 * CM", 0, 1000, 0},
    {"pounds", "kilograms", "lbs.", "kg", "LB = 2.1875 * KG", 0, 500, 0},
    {"gallons", "liters", "gal.", "l", "G = .26175 * L", 0, 100, 0},
    {"dollars", "marks", "", "DM", "$ =       * DM", 0, 800, 0},
}};

namespace {

// Division rounding towards minus infinity (the divisor is positive).
long long floorDiv(long long numerator, long long divisor) {
    assert(divisor > 0);
    const long long quotient = numerator / divisor;
    return (numerator % divisor != 0 && numerator < 0) ? quotient - 1 : quotient;
}

struct Equivalent {
    long long scaled;  // the value times 10^decimals
    int decimals;
};

Equivalent computeEquivalent(int conversion, long long b, long long rate) {
    switch (conversion) {
    case 1: return {floorDiv(10 * (b - 32) + 9, 18), 0};
    case 2: return {floorDiv(1613 * b + 500, 1000), 0};
    case 3: return {floorDiv(254 * b + 50, 100), 0};
    case 4: return {floorDiv(454 * b, 100), 1};
    case 5: return {floorDiv(3784295 * b, 10000), 2};
    case 6: return {b * rate, 2};
    case 7: return {floorDiv(9 * b, 5) + 32, 0};
    case 8: return {floorDiv(62 * b, 10), 1};
    case 9: return {floorDiv(3937 * b, 100), 2};
    case 10: return {floorDiv(21875 * b, 1000), 1};
    case 11: return {floorDiv(26425 * b, 1000), 2};
    case 12: return {floorDiv(2000000 * b + rate, 200 * rate), 2};
    default: assert(false && "conversion out of range"); return {0, 0};
    }
}

}  // namespace

int lowestOffset(int conversion) { return conversions.at(static_cast<std::size_t>(conversion)).lowestBase - 1; }

int highestOffset(int conversion) {
    return conversions.at(static_cast<std::size_t>(conversion)).highestBase - tableRows;
}

std::string decimalText(long long scaledValue, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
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

RowTexts computeRow(int conversion, int base, int dmRate) {
    assert(conversion >= 1 && conversion <= conversionCount && "conversion out of range");
    assert(dmRate > 0 && "rate must be positive");
    const Equivalent x = computeEquivalent(conversion, base, dmRate);
    std::string baseText = decimalText(base, 0);
    if (isMoneyConversion(conversion)) baseText += ".00";
    std::string equivalentText = decimalText(x.scaled, x.decimals);
    if (conversion <= categoryCount) return {std::move(baseText), std::move(equivalentText)};
    return {std::move(equivalentText), std::move(baseText)};
}

std::string inverseRateText(int dmRate) {
    assert(dmRate > 0 && "rate must be positive");
    return decimalText(10000 / dmRate, 2);
}

}  // namespace quendolin
