// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion tables: exact equivalents, number texts and ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/conversion_tables.h"
#include "device/display.h"

namespace quendolin {
namespace {

using enum Category;
constexpr ConversionDirection american = ConversionDirection::fromAmerican;
constexpr ConversionDirection metric = ConversionDirection::fromMetric;

struct RowCase {
    Category category;
    ConversionDirection direction;
    int base;
    int dmRate;
    const char* left;
    const char* right;
};

// Reference facts from the definitions 1 mi = 1.609344 km, 1 in = 2.54 cm,
// 1 lb = 0.45359237 kg, 1 US gal = 3.785411784 l and F = C * 9/5 + 32, each
// rounded half up (floor(x + 1/2)) to the places its table shows.
TEST(ConversionTables, RowsMatchTheDefinitionsRoundedHalfUp) {
    const RowCase cases[] = {
        // Fahrenheit to Celsius, whole degrees: -17.78, 36.67, -272.78.
        {temperature, american, 32, 168, " 32", " 0"},        {temperature, american, 212, 168, " 212", " 100"},
        {temperature, american, 0, 168, " 0", "-18"},         {temperature, american, -40, 168, "-40", "-40"},
        {temperature, american, 98, 168, " 98", " 37"},       {temperature, american, -459, 168, "-459", "-273"},
        // Celsius to Fahrenheit: 98.6, 30.2, -434.2, and -0.4 rounds up to 0.
        {temperature, metric, 37, 168, " 99", " 37"},       {temperature, metric, 0, 168, " 32", " 0"},
        {temperature, metric, 5, 168, " 41", " 5"},         {temperature, metric, 100, 168, " 212", " 100"},
        {temperature, metric, -1, 168, " 30", "-1"},        {temperature, metric, -40, 168, "-40", "-40"},
        {temperature, metric, -259, 168, "-434", "-259"},   {temperature, metric, -18, 168, " 0", "-18"},
        // Miles to kilometres: 1.609, 160.93, 1609.34, 8046.72.
        {distance, american, 1, 168, " 1", " 2"},          {distance, american, 100, 168, " 100", " 161"},
        {distance, american, 1000, 168, " 1000", " 1609"}, {distance, american, 5000, 168, " 5000", " 8047"},
        // Kilometres to miles: .6214, 62.137, 26.098, 994.194.
        {distance, metric, 1, 168, " .6", " 1"},         {distance, metric, 100, 168, " 62.1", " 100"},
        {distance, metric, 42, 168, " 26.1", " 42"},     {distance, metric, 1600, 168, " 994.2", " 1600"},
        // Inches to centimetres: 63.5 and 190.5 round up, 304.8.
        {height, american, 1, 168, " 1", " 3"},          {height, american, 25, 168, " 25", " 64"},
        {height, american, 75, 168, " 75", " 191"},      {height, american, 120, 168, " 120", " 305"},
        // Centimetres to inches: .3937, 39.370, 100 exactly, 393.70.
        {height, metric, 1, 168, " .39", " 1"},        {height, metric, 100, 168, " 39.37", " 100"},
        {height, metric, 254, 168, " 100", " 254"},    {height, metric, 1000, 168, " 393.7", " 1000"},
        // Pounds to kilograms: .4536, 4.536, 22.68, 45.36, 226.80.
        {weight, american, 0, 168, " 0", " 0"},          {weight, american, 1, 168, " 1", " .5"},
        {weight, american, 10, 168, " 10", " 4.5"},      {weight, american, 50, 168, " 50", " 22.7"},
        {weight, american, 100, 168, " 100", " 45.4"},   {weight, american, 500, 168, " 500", " 226.8"},
        // Kilograms to pounds: 2.2046, 220.46, 1102.31.
        {weight, metric, 1, 168, " 2.2", " 1"},       {weight, metric, 100, 168, " 220.5", " 100"},
        {weight, metric, 500, 168, " 1102.3", " 500"},
        // Gallons to litres: 3.7854, 37.854, 378.541.
        {liquidMeasure, american, 1, 168, " 1", " 3.79"},       {liquidMeasure, american, 10, 168, " 10", " 37.85"},
        {liquidMeasure, american, 100, 168, " 100", " 378.54"},
        // Litres to gallons: .26417, 1.0567, 10.0385, 26.417.
        {liquidMeasure, metric, 1, 168, " .26", " 1"},       {liquidMeasure, metric, 4, 168, " 1.06", " 4"},
        {liquidMeasure, metric, 38, 168, " 10.04", " 38"},   {liquidMeasure, metric, 100, 168, " 26.42", " 100"},
        // Money to the cent: 599 * 1.68 = 1006.32; 1 / 1.68 = .5952,
        // 3 / 1.68 = 1.7857, 1 / 1.60 = .625 rounds up.
        // Money always shows both decimals.
        {money, american, 1, 168, " 1.00", " 1.68"},    {money, american, 5, 168, " 5.00", " 8.40"},
        {money, american, 0, 168, " 0.00", " 0.00"},    {money, american, 600, 499, " 600.00", " 2994.00"},
        {money, american, 599, 168, " 599.00", " 1006.32"},
        {money, metric, 1, 168, " 0.60", " 1.00"},   {money, metric, 3, 168, " 1.79", " 3.00"},
        {money, metric, 100, 168, " 59.52", " 100.00"}, {money, metric, 1, 160, " 0.63", " 1.00"},
        {money, metric, 800, 100, " 800.00", " 800.00"},
    };
    for (const RowCase& c : cases) {
        const RowTexts row = computeRow(c.category, c.direction, c.base, c.dmRate);
        EXPECT_EQ(row.left, c.left) << categoryTable(c.category).menuName << " base " << c.base;
        EXPECT_EQ(row.right, c.right) << categoryTable(c.category).menuName << " base " << c.base;
    }
}

// The value of a cell text, read back as a number.
double cellValue(const std::string& text) { return std::stod(text); }

// Every row of every table, against the definitions in long double: the
// shown value is within half a unit of its last place, rounding up at a tie.
TEST(ConversionTables, EveryRowIsTheDefinitionRoundedToItsPlaces) {
    using Exact = long double;
    const struct {
        Category category;
        ConversionDirection direction;
        int places;
        Exact (*fromBase)(Exact);
    } tables[] = {
        {temperature, american, 0, [](Exact f) { return (f - 32) * 5 / 9; }},
        {distance, american, 0, [](Exact m) { return m * 1.609344L; }},
        {height, american, 0, [](Exact i) { return i * 2.54L; }},
        {weight, american, 1, [](Exact p) { return p * 0.45359237L; }},
        {liquidMeasure, american, 2, [](Exact g) { return g * 3.785411784L; }},
        {temperature, metric, 0, [](Exact c) { return c * 9 / 5 + 32; }},
        {distance, metric, 1, [](Exact k) { return k / 1.609344L; }},
        {height, metric, 2, [](Exact c) { return c / 2.54L; }},
        {weight, metric, 1, [](Exact k) { return k / 0.45359237L; }},
        {liquidMeasure, metric, 2, [](Exact l) { return l / 3.785411784L; }},
    };
    for (const auto& table : tables) {
        const Conversion& conversion = conversionOf(table.category, table.direction);
        const Exact unit = std::pow(10.0L, -table.places);
        for (int base = conversion.lowestBase; base <= conversion.highestBase; ++base) {
            const RowTexts row = computeRow(table.category, table.direction, base, 168);
            const std::string& shown = table.direction == american ? row.right : row.left;
            const Exact error = static_cast<Exact>(cellValue(shown)) - table.fromBase(base);
            ASSERT_LE(error, unit / 2 + 1e-9L) << categoryTable(table.category).menuName << " base " << base;
            ASSERT_GT(error, -unit / 2 + 1e-9L) << categoryTable(table.category).menuName << " base " << base;
        }
    }
}

// 1 / 1.68 = .595, 1 / 1.01 = .990, 1 / 1.50 = .667, 1 / 1.60 = .625.
TEST(ConversionTables, InverseRateIsRoundedToTheCentHalfUp) {
    EXPECT_EQ(inverseRateText(168), " 0.60");
    EXPECT_EQ(inverseRateText(100), " 1.00");
    EXPECT_EQ(inverseRateText(101), " 0.99");
    EXPECT_EQ(inverseRateText(150), " 0.67");
    EXPECT_EQ(inverseRateText(160), " 0.63");
    EXPECT_EQ(inverseRateText(300), " 0.33");
    EXPECT_EQ(inverseRateText(500), " 0.20");
}

// Each formula line names the factor its table computes with, to three
// places: 1.609344, 1 / 2.54 = .3937, 1 / .45359237 = 2.2046, ...
TEST(ConversionTables, FormulaLinesShowTheFactorInUse) {
    const struct {
        Category category;
        const char* fromAmerican;
        const char* fromMetric;
    } lines[] = {
        {temperature, "C = 5/9 * (F - 32)", "F = (9/5 * C) + 32"}, {distance, "KM = 1.609 * M", "M  = .621 * KM"},
        {height, "CM = 2.54 * I", "I = .394 * CM"},                {weight, "KG = .454 * LB", "LB = 2.205 * KG"},
        {liquidMeasure, "L = 3.785 * G", "G = .264 * L"},          {money, "DM =      * $", "$ =       * DM"},
    };
    for (const auto& line : lines) {
        EXPECT_EQ(formulaLine(line.category, american), line.fromAmerican);
        EXPECT_EQ(formulaLine(line.category, metric), line.fromMetric);
    }
}

// The exact texts must read like the display's own number texts.
TEST(ConversionTables, DecimalTextMatchesTheDisplaysNumberForm) {
    const struct {
        long long scaled;
        int decimals;
    } cases[] = {{0, 0}, {-273, 0}, {4, 1}, {227, 1}, {5, 2}, {-5, 2}, {3940, 2}, {840, 2}, {299400, 2}};
    for (const auto& c : cases) {
        const double value = static_cast<double>(c.scaled) / std::pow(10.0, c.decimals);
        const std::string display = c.decimals == 0 ? Display::formatNumber(static_cast<int>(c.scaled))
                                                    : Display::formatNumber(static_cast<float>(value));
        EXPECT_EQ(decimalText(c.scaled, c.decimals), display) << c.scaled << "/10^" << c.decimals;
    }
}

TEST(ConversionTables, OffsetsKeepEveryRowInsideTheRange) {
    EXPECT_EQ(lowestOffset(temperature, american), -460);
    EXPECT_EQ(highestOffset(temperature, american), 580);
    EXPECT_EQ(lowestOffset(temperature, metric), -260);
    EXPECT_EQ(highestOffset(temperature, metric), 380);
    EXPECT_EQ(lowestOffset(money, metric), -1);
    EXPECT_EQ(highestOffset(money, metric), 780);
}

}  // namespace
}  // namespace quendolin
