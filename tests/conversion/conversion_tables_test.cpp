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

// The visitor's tables at the ends of their ranges, from the definitions
// 1 mph = 1.609344 km/h, 1 in = 2.54 cm (1 ft = 12 in = 0.3048 m),
// l/100 km = 100 * 3.785411784 / (1.609344 * mpg) = 235.2146 / mpg (and mpg
// the same of l/100 km), 1 EUR = 1.95583 DM; the euro table at the rate given.
TEST(ConversionTables, VisitorsTablesMatchTheDefinitionsAtTheEndsOfTheirRanges) {
    const RowCase cases[] = {
        // mph to km/h, whole: 1.609, 209.2, 321.87.
        {speed, american, 0, 168, " 0", " 0"},          {speed, american, 1, 168, " 1", " 2"},
        {speed, american, 130, 168, " 130", " 209"},    {speed, american, 200, 168, " 200", " 322"},
        // km/h to mph, tenths: .621, 80.78, 198.84.
        {speed, metric, 1, 168, " .6", " 1"},           {speed, metric, 130, 168, " 80.8", " 130"},
        {speed, metric, 320, 168, " 198.8", " 320"},
        // mpg to l/100 km and back, an inverse relation: 235.21, 1.568, 4.704, 39.20.
        {fuel, american, 1, 168, " 1", " 235.2"},       {fuel, american, 150, 168, " 150", " 1.6"},
        {fuel, metric, 1, 168, " 235.2", " 1"},         {fuel, metric, 6, 168, " 39.2", " 6"},
        {fuel, metric, 50, 168, " 4.7", " 50"},
        // Inches to metres: .3048, 1.8034, 2.4384; centimetres to whole inches:
        // 11.81 -> 1 ft 0 in, 70.87 -> 5 ft 11 in, 98.43 -> 8 ft 2 in.
        {bodyHeight, american, 12, 168, " 1 ft 0 in", " 0.30"},  {bodyHeight, american, 71, 168, " 5 ft 11 in", " 1.80"},
        {bodyHeight, american, 96, 168, " 8 ft 0 in", " 2.44"},  {bodyHeight, metric, 30, 168, " 1 ft 0 in", " 0.30"},
        {bodyHeight, metric, 180, 168, " 5 ft 11 in", " 1.80"},  {bodyHeight, metric, 250, 168, " 8 ft 2 in", " 2.50"},
        // Dollars and euros at 0.92 and at the rate's ends: 600 * 1.50, 1 / .92 = 1.087, 800 / .50.
        {euro, american, 0, 92, " 0.00", " 0.00"},      {euro, american, 1, 92, " 1.00", " 0.92"},
        {euro, american, 600, 150, " 600.00", " 900.00"}, {euro, metric, 1, 92, " 1.09", " 1.00"},
        {euro, metric, 800, 50, " 1600.00", " 800.00"},
        // Marks and euros at the fixed rate: 1 / 1.95583 = .5113, 511.29; 1.96, and 977.915 rounds up.
        {markToEuro, american, 1, 168, " 1.00", " 0.51"},   {markToEuro, american, 1000, 168, " 1000.00", " 511.29"},
        {markToEuro, metric, 1, 168, " 1.96", " 1.00"},     {markToEuro, metric, 500, 168, " 977.92", " 500.00"},
        {markToEuro, american, 0, 168, " 0.00", " 0.00"},
    };
    for (const RowCase& c : cases) {
        const RowTexts row = computeRow(c.category, c.direction, c.base, c.dmRate);
        EXPECT_EQ(row.left, c.left) << categoryTable(c.category).menuName << " base " << c.base;
        EXPECT_EQ(row.right, c.right) << categoryTable(c.category).menuName << " base " << c.base;
    }
}

// The first six keep their places; the visitor's tables stand on the page after them.
TEST(ConversionTables, MenuPagesKeepTheFirstSixInPlace) {
    const Category firstPage[] = {temperature, distance, height, weight, liquidMeasure, money};
    for (int i = 0; i < 6; ++i) {
        const CategoryTable* table = categoryOnMenuRow(0, 5 + 2 * i);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->category, firstPage[i]);
    }
    EXPECT_EQ(categoryOnMenuRow(0, 17), nullptr);
    EXPECT_EQ(nextCategory(money), money) << "Down stays on its page";
    EXPECT_EQ(previousCategory(euro), euro);
    EXPECT_EQ(firstOnMenuPage(1), euro);
    EXPECT_EQ(nextCategory(bodyHeight), bodyHeight);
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
        {speed, american, 0, [](Exact m) { return m * 1.609344L; }},
        {speed, metric, 1, [](Exact k) { return k / 1.609344L; }},
        {fuel, american, 1, [](Exact mpg) { return 100 * 3.785411784L / (1.609344L * mpg); }},
        {fuel, metric, 1, [](Exact l) { return 100 * 3.785411784L / (1.609344L * l); }},
        {bodyHeight, american, 2, [](Exact i) { return i * 0.0254L; }},
        {markToEuro, american, 2, [](Exact dm) { return dm / 1.95583L; }},
        {markToEuro, metric, 2, [](Exact e) { return e * 1.95583L; }},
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
