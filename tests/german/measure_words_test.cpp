// SPDX-License-Identifier: GPL-3.0-or-later
// Measures written and said as German references have them.
#include <gtest/gtest.h>

#include <string>

#include "device/cp437.h"
#include "german/measure_words.h"

namespace quendolin::testing {
namespace {

// DIN 5008: the decimal comma, a blank between the number and its unit,
// numbers of more than four digits grouped by three from the comma with
// blanks ("12 756,2 km"; four digits stand together: "2160,00").
TEST(MeasureWords, WrittenWithTheDecimalCommaAsDin5008Has) {
    const struct {
        long long scaled;
        int places;
        std::string_view unit;  // code page 437
        const char* written;
    } cases[] = {
        {180, 2, "m", "1,80 m"},        {250, 2, "EUR", "2,50 EUR"},  {-5, 0, "°C"_cp, "-5 °C"},
        {65, 1, "l", "6,5 l"},          {216000, 2, "EUR", "2160,00 EUR"}, {127562, 1, "km", "12 756,2 km"},
        {5, 2, "EUR", "0,05 EUR"},      {1000000, 0, "g", "1 000 000 g"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437ToUtf8(germanMeasure(c.scaled, c.places, c.unit)), c.written);
    }
}

// Duden (Sprachwissen, Schreibung von Zahlen; Geldbeträge): the digits after
// "Komma" one by one; with a currency named, no "Komma": 742,85 Euro is
// "siebenhundertzweiundvierzig Euro fünfundachtzig". Everyday speech for
// body heights ("eins achtzig"), weights ("zweieinhalb Kilo", "ein Pfund" =
// 500 g on a German market), "Stundenkilometer" (Duden: umgangssprachlich for
// km/h) and the consumption a car is sold with.
TEST(MeasureWords, SaidAsTheReferencesSayThem) {
    const struct {
        std::string spoken;
        std::string expected;
    } cases[] = {
        {spokenDecimal(18, 1), "eins Komma acht"},
        {spokenDecimal(25, 2), "null Komma zwei fünf"},
        {spokenDecimal(205, 2), "zwei Komma null fünf"},
        {spokenDecimal(-50, 1), "minus fünf"},
        {spokenHeight(180), "eins achtzig"},
        {spokenHeight(175), "eins fünfundsiebzig"},
        {spokenHeight(205), "zwei null fünf"},
        {spokenHeight(200), "zwei Meter"},
        {spokenHeight(100), "ein Meter"},
        {spokenWeight(2500), "zweieinhalb Kilo"},
        {spokenWeight(1500), "eineinhalb Kilo"},
        {spokenWeight(1000), "ein Kilo"},
        {spokenWeight(500), "ein Pfund"},
        {spokenWeight(250), "ein halbes Pfund"},
        {spokenWeight(200), "zweihundert Gramm"},
        {spokenWeight(2200), "zwei Komma zwei Kilo"},
        {spokenWeight(50000), "ein Zentner"},
        {spokenEuros(250), "zwei Euro fünfzig"},
        {spokenEuros(99), "neunundneunzig Cent"},
        {spokenEuros(100), "ein Euro"},
        {spokenEuros(1), "ein Cent"},
        {spokenEuros(74285), "siebenhundertzweiundvierzig Euro fünfundachtzig"},
        {spokenEuros(12000), "hundertzwanzig Euro"},
        {spokenTemperature(-5), "minus fünf Grad"},
        {spokenTemperature(-1), "minus ein Grad"},
        {spokenTemperature(0), "null Grad"},
        {spokenTemperature(30), "dreißig Grad"},
        {spokenSpeed(130), "hundertdreißig Stundenkilometer"},
        {spokenSpeed(30), "dreißig Stundenkilometer"},
        {spokenFuelUse(60), "sechs Liter auf hundert Kilometer"},
        {spokenFuelUse(65), "sechs Komma fünf Liter auf hundert Kilometer"},
        {spokenVolume(250), "ein Viertel"},
        {spokenVolume(500), "ein halber Liter"},
        {spokenVolume(1000), "ein Liter"},
        {spokenVolume(1500), "eineinhalb Liter"},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437ToUtf8(c.spoken), c.expected);
}

// The colloquial units (Duden: Pfund "500 Gramm", Zentner "50 Kilogramm" in
// Germany; Viertel "ein Viertelliter", as wine is ordered).
TEST(MeasureWords, ColloquialUnitsHaveTheirMetricAmounts) {
    const struct {
        const char* name;
        int amount;
        const char* unit;
    } expected[] = {{"Pfund", 500, "g"}, {"Zentner", 50, "kg"}, {"Viertel", 250, "ml"}, {"halber Liter", 500, "ml"}};
    ASSERT_EQ(colloquialUnits.size(), std::size(expected));
    for (std::size_t i = 0; i < colloquialUnits.size(); ++i) {
        EXPECT_EQ(colloquialUnits[i].name, expected[i].name);
        EXPECT_EQ(colloquialUnits[i].metricAmount, expected[i].amount) << expected[i].name;
        EXPECT_EQ(colloquialUnits[i].metricUnit, expected[i].unit) << expected[i].name;
    }
}

}  // namespace
}  // namespace quendolin::testing
