// SPDX-License-Identifier: GPL-3.0-or-later
// What the suite says aloud: German number words checked against num2words,
// years, the clock's two sentences, and a conversion row of each category.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/month_sheet.h"
#include "clock/clock.h"
#include "conversion/conversion_tables.h"
#include "device/cp437.h"
#include "german/number_words.h"

namespace quendolin::testing {
namespace {

struct OracleRow {
    int number;
    std::string cardinal;
    std::string ordinal;  // empty outside 1-31
};

// Written once by tools/make_number_words.py from num2words.
std::vector<OracleRow> oracleRows() {
    std::ifstream in(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/number_words.tsv");
    std::vector<OracleRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        OracleRow row;
        std::string number;
        std::getline(fields, number, '\t');
        std::getline(fields, row.cardinal, '\t');
        std::getline(fields, row.ordinal, '\t');
        row.number = std::stoi(number);
        rows.push_back(row);
    }
    return rows;
}

TEST(SpokenNumbers, CardinalsAndOrdinalsAgreeWithNum2words) {
    const auto rows = oracleRows();
    ASSERT_EQ(rows.size(), 100u);
    int ordinals = 0;
    for (const OracleRow& row : rows) {
        EXPECT_EQ(cp437ToUtf8(cardinalWords(row.number)), row.cardinal) << row.number;
        if (row.ordinal.empty()) continue;
        EXPECT_EQ(cp437ToUtf8(ordinalAfterDer(row.number)), row.ordinal) << row.number;
        ++ordinals;
    }
    EXPECT_EQ(ordinals, 31);
}

TEST(SpokenNumbers, TheClockTableIsTheSpokenWordsUpToFiftyNine) {
    ClockState clock;
    buildNumberWords(clock);
    for (int n = 0; n < 60; ++n) EXPECT_EQ(clock.numberWords[static_cast<std::size_t>(n)], cardinalWords(n)) << n;
}

TEST(SpokenNumbers, YearsInHundredsFrom1100To1999AndInThousandsOtherwise) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1583, "fünfzehnhundertdreiundachtzig"},
        {1600, "sechzehnhundert"},
        {1900, "neunzehnhundert"},
        {1901, "neunzehnhunderteins"},
        {1989, "neunzehnhundertneunundachtzig"},
        {2000, "zweitausend"},
        {2001, "zweitausendeins"},
        {2026, "zweitausendsechsundzwanzig"},
        {2100, "zweitausendeinhundert"},
        {9999, "neuntausendneunhundertneunundneunzig"},
    };
    for (const auto& [year, words] : cases) EXPECT_EQ(cp437ToUtf8(yearWords(year)), words) << year;
}

TEST(SpokenNumbers, DecimalsAreReadWithKommaAndDigitByDigit) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" 22.7", "zweiundzwanzig Komma sieben"},
        {" .4", "null Komma vier"},
        {" 39.37", "neununddreißig Komma drei sieben"},
        {"-18", "minus achtzehn"},
        {"-273", "minus zweihundertdreiundsiebzig"},
        {" 8065", "achttausendfünfundsechzig"},
        {" 0", "null"},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(cp437ToUtf8(decimalWords(text)), words) << text;
}

struct TimeCase {
    int hour;
    int minute;
    std::string spoken;
};

TEST(SpokenNumbers, TheClockSaysBothSentencesJoinedByOderAndTheSameWordsOnce) {
    ClockState clock;
    buildNumberWords(clock);
    clock.clockType = ClockType::none;
    const std::vector<TimeCase> cases = {
        {10, 15, "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
        {10, 0, "Es ist zehn Uhr."},
        {1, 0, "Es ist ein Uhr."},
        {1, 1, "Es ist ein Uhr eins, oder: eine Minute nach eins."},
        {13, 0, "Es ist dreizehn Uhr, oder: ein Uhr."},
        {7, 30, "Es ist sieben Uhr dreißig, oder: halb acht."},
        {23, 45, "Es ist dreiundzwanzig Uhr fünfundvierzig, oder: Viertel vor zwölf."},
        {4, 10, "Es ist vier Uhr zehn, oder: zehn Minuten nach vier."},
        {7, 35, "Es ist sieben Uhr fünfunddreißig, oder: fünfundzwanzig Minuten vor acht."},
        {12, 59, "Es ist zwölf Uhr neunundfünfzig, oder: eine Minute vor eins."},
        {0, 0, "Es ist null Uhr, oder: zwölf Uhr."},
        {24, 0, "Es ist vierundzwanzig Uhr, oder: zwölf Uhr."},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(cp437ToUtf8(spokenTimePhrases(clock, c.hour, c.minute)), c.spoken) << c.hour << ":" << c.minute;
    }
    // The 12-hour clock of the games says the hour it writes.
    clock.clockType = ClockType::twelveHour;
    EXPECT_EQ(cp437ToUtf8(spokenTimePhrases(clock, 15, 20)), "Es ist drei Uhr zwanzig, oder: zwanzig Minuten nach drei.");
}

TEST(SpokenNumbers, TheCalendarSaysTheDayAsAnOrdinalAndTheYearInWords) {
    EXPECT_EQ(cp437ToUtf8(spokenDateSentence("01-01-2000")),
              "Der Wievielte ist heute? Heute ist Samstag, der erste Januar zweitausend.");
    EXPECT_EQ(cp437ToUtf8(spokenDateSentence("03-07-1989")),
              "Der Wievielte ist heute? Heute ist Dienstag, der siebte März neunzehnhundertneunundachtzig.");
    EXPECT_EQ(cp437ToUtf8(spokenDateSentence("12-31-1993")),
              "Der Wievielte ist heute? Heute ist Freitag, der einunddreißigste Dezember "
              "neunzehnhundertdreiundneunzig.");
}

struct RowCase {
    Category category;
    ConversionDirection direction;
    int base;
    std::string spoken;
};

// The highlighted row's base value comes first; an equivalent the table
// rounds is "ungefähr" (34 °F is 1.11 °C, 1 mi 1.609344 km, 1 DM $ 0.595...).
TEST(SpokenNumbers, AConversionRowIsAGermanSentenceBaseValueFirst) {
    const std::vector<RowCase> cases = {
        {Category::temperature, ConversionDirection::fromAmerican, 32, "zweiunddreißig Grad Fahrenheit sind null Grad Celsius"},
        {Category::temperature, ConversionDirection::fromAmerican, 34, "vierunddreißig Grad Fahrenheit sind ungefähr ein Grad Celsius"},
        {Category::temperature, ConversionDirection::fromAmerican, 0, "null Grad Fahrenheit sind ungefähr minus achtzehn Grad Celsius"},
        {Category::temperature, ConversionDirection::fromMetric, -1, "minus ein Grad Celsius sind ungefähr dreißig Grad Fahrenheit"},
        {Category::temperature, ConversionDirection::fromMetric, 100, "einhundert Grad Celsius sind zweihundertzwölf Grad Fahrenheit"},
        {Category::distance, ConversionDirection::fromAmerican, 1, "eine Meile ist ungefähr zwei Kilometer"},
        {Category::distance, ConversionDirection::fromMetric, 5, "fünf Kilometer sind ungefähr drei Komma eins Meilen"},
        {Category::height, ConversionDirection::fromAmerican, 25, "fünfundzwanzig Zoll sind ungefähr vierundsechzig Zentimeter"},
        {Category::height, ConversionDirection::fromMetric, 254, "zweihundertvierundfünfzig Zentimeter sind einhundert Zoll"},
        {Category::weight, ConversionDirection::fromAmerican, 50, "fünfzig Pfund sind ungefähr zweiundzwanzig Komma sieben Kilogramm"},
        {Category::weight, ConversionDirection::fromMetric, 1, "ein Kilogramm ist ungefähr zwei Komma zwei Pfund"},
        {Category::liquidMeasure, ConversionDirection::fromAmerican, 1, "eine Gallone ist ungefähr drei Komma sieben neun Liter"},
        {Category::money, ConversionDirection::fromAmerican, 5, "fünf Dollar sind acht Mark vierzig"},
        {Category::money, ConversionDirection::fromAmerican, 1, "ein Dollar ist eine Mark achtundsechzig"},
        {Category::money, ConversionDirection::fromMetric, 1, "eine Mark ist ungefähr sechzig Cent"},
        {Category::money, ConversionDirection::fromMetric, 100, "einhundert Mark sind ungefähr neunundfünfzig Dollar zweiundfünfzig"},
        {Category::money, ConversionDirection::fromMetric, 168, "einhundertachtundsechzig Mark sind einhundert Dollar"},
        {Category::money, ConversionDirection::fromAmerican, 0, "null Dollar sind null Mark"},
        // The visitor's tables: speed, body height, the mark in euros.
        {Category::speed, ConversionDirection::fromMetric, 130,
         "einhundertdreißig Kilometer pro Stunde sind ungefähr achtzig Komma acht Meilen pro Stunde"},
        {Category::bodyHeight, ConversionDirection::fromAmerican, 71, "fünf Fuß elf Zoll sind ungefähr ein Meter achtzig"},
        {Category::bodyHeight, ConversionDirection::fromMetric, 180, "ein Meter achtzig sind ungefähr fünf Fuß elf Zoll"},
        {Category::bodyHeight, ConversionDirection::fromAmerican, 12, "ein Fuß ist ungefähr dreißig Zentimeter"},
        {Category::markToEuro, ConversionDirection::fromAmerican, 1, "eine Mark ist ungefähr einundfünfzig Cent"},
        {Category::fuel, ConversionDirection::fromMetric, 6,
         "sechs Liter auf hundert Kilometer sind ungefähr neununddreißig Komma zwei Meilen pro Gallone"},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(cp437ToUtf8(spokenRow(c.category, c.direction, c.base, 168)), c.spoken) << c.spoken;
    }
}

}  // namespace
}  // namespace quendolin::testing
