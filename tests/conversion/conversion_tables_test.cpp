// The conversion tables: exact equivalents, number texts and ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "conversion/conversion_tables.h"
#include "shell/device/display.h"

namespace quendolin {
namespace {

struct RowCase {
    int conversion;
    int base;
    int dmRate;
    const char* left;
    const char* right;
};

TEST(ConversionTables, ComputesExactEquivalents) {
    const RowCase cases[] = {
        {1, 32, 168, " 32", " 0"},        {1, 212, 168, " 212", " 100"},
        {1, 0, 168, " 0", "-18"},         {1, -40, 168, "-40", "-40"},
        {1, 98, 168, " 98", " 37"},       {1, -459, 168, "-459", "-273"},
        {7, 0, 168, " 32", " 0"},         {7, 5, 168, " 41", " 5"},
        {7, 37, 168, " 98", " 37"},       {7, 100, 168, " 212", " 100"},
        {7, -1, 168, " 30", "-1"},        {7, -40, 168, "-40", "-40"},
        {7, -259, 168, "-435", "-259"},
        {2, 1, 168, " 1", " 2"},          {2, 100, 168, " 100", " 161"},
        {3, 1, 168, " 1", " 3"},          {3, 25, 168, " 25", " 64"},
        {3, 75, 168, " 75", " 191"},
        {4, 1, 168, " 1", " .4"},         {4, 50, 168, " 50", " 22.7"},
        {4, 100, 168, " 100", " 45.4"},   {4, 0, 168, " 0", " 0"},
        {8, 1, 168, " .6", " 1"},         {8, 5, 168, " 3.1", " 5"},
        {8, 10, 168, " 6.2", " 10"},
        {9, 1, 168, " .39", " 1"},        {9, 100, 168, " 39.37", " 100"},
        {10, 1, 168, " 2.1", " 1"},       {10, 100, 168, " 218.7", " 100"},
        {11, 1, 168, " .26", " 1"},       {11, 100, 168, " 26.42", " 100"},
        {5, 1, 168, " 1", " 3.78"},       {5, 10, 168, " 10", " 37.84"},
        {6, 1, 168, " 1.00", " 1.68"},    {6, 5, 168, " 5.00", " 8.4"},
        {6, 0, 168, " 0.00", " 0"},       {6, 600, 499, " 600.00", " 2994"},
        {12, 1, 168, " .59", " 1.00"},    {12, 100, 168, " 59.52", " 100.00"},
        {12, 800, 100, " 800", " 800.00"},
    };
    for (const RowCase& c : cases) {
        const RowTexts row = computeRow(c.conversion, c.base, c.dmRate);
        EXPECT_EQ(row.left, c.left) << "conversion " << c.conversion << " base " << c.base;
        EXPECT_EQ(row.right, c.right) << "conversion " << c.conversion << " base " << c.base;
    }
}

TEST(ConversionTables, InverseRateIsCutDownToCents) {
    EXPECT_EQ(inverseRateText(168), " .59");
    EXPECT_EQ(inverseRateText(100), " 1");
    EXPECT_EQ(inverseRateText(101), " .99");
    EXPECT_EQ(inverseRateText(300), " .33");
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
    EXPECT_EQ(lowestOffset(1), -460);
    EXPECT_EQ(highestOffset(1), 580);
    EXPECT_EQ(lowestOffset(7), -260);
    EXPECT_EQ(highestOffset(7), 380);
    EXPECT_EQ(lowestOffset(12), -1);
    EXPECT_EQ(highestOffset(12), 780);
}

// Every number with its unit label stays inside its cell, at either end of
// the rate's range: left labels end by column 28, right ones by column 39.
TEST(ConversionTables, EveryRowFitsItsCells) {
    for (int conversion = 1; conversion <= conversionCount; ++conversion) {
        const Conversion& table = conversions[static_cast<std::size_t>(conversion)];
        const int leftStart = isMoneyConversion(conversion) ? 18 : 17;
        for (int rate : {100, 500}) {
            for (int base = table.lowestBase; base <= table.highestBase; ++base) {
                const RowTexts row = computeRow(conversion, base, rate);
                const int leftEnd = table.leftLabel.empty()
                                        ? leftStart + static_cast<int>(row.left.size()) - 1
                                        : 18 + static_cast<int>(row.left.size() + table.leftLabel.size()) - 1;
                const int rightEnd = 31 + static_cast<int>(row.right.size() + table.rightLabel.size()) - 1;
                ASSERT_LE(leftEnd, 28) << "conversion " << conversion << " base " << base << " rate " << rate;
                ASSERT_LE(rightEnd, 39) << "conversion " << conversion << " base " << base << " rate " << rate;
            }
        }
    }
}

}  // namespace
}  // namespace quendolin
