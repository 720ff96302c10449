// SPDX-License-Identifier: GPL-3.0-or-later
// Measures as Germans write and say them: the decimal comma and a blank
// before the unit ("1,80 m", "2,50 €" is written "2,50 EUR" in the font's
// code page), and the spoken forms of everyday talk ("eins achtzig",
// "zweieinhalb Kilo", "zwei Euro fünfzig", "minus fünf Grad",
// "hundertdreißig Stundenkilometer"), with the colloquial units (Pfund,
// Zentner, Viertel, halber Liter). Texts are code page 437.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quendolin {

// value / 10^places with a decimal comma, every place written; the whole
// part of more than four digits in groups of three with a blank: "1,80",
// "-5", "12 756,2".
std::string germanDecimal(long long scaled, int places);
// The same with its unit after a blank: "1,80 m".
std::string germanMeasure(long long scaled, int places, std::string_view unit);

// A cardinal as it is said in everyday talk: hundreds and thousands at the
// front without "ein" ("hundertdreißig", "tausend"), 1 alone "eins".
std::string spokenCardinal(long long number);
// A decimal number, the digits after "Komma" one by one, trailing zeros
// left unsaid: "eins Komma acht", "null Komma zwei fünf", "minus fünf".
std::string spokenDecimal(long long scaled, int places);

// A body height in centimetres: "eins achtzig", "zwei Meter", "eins null fünf".
std::string spokenHeight(int centimetres);
// A weight in grams: "ein Pfund", "ein halbes Pfund", "zweieinhalb Kilo",
// "drei Kilo", "zwei Komma zwei Kilo", "zweihundert Gramm", "ein Zentner".
std::string spokenWeight(int grams);
// A price in cents: "zwei Euro fünfzig", "neunundneunzig Cent", "ein Euro".
std::string spokenEuros(int cents);
// A temperature in whole degrees Celsius: "minus fünf Grad", "ein Grad".
std::string spokenTemperature(int degrees);
// A speed in whole km/h: "hundertdreißig Stundenkilometer".
std::string spokenSpeed(int kilometresPerHour);
// Fuel use in tenths of litres per 100 km: "sechs Liter auf hundert Kilometer".
std::string spokenFuelUse(int tenthsOfLitres);
// A volume in millilitres: "ein Viertel", "ein halber Liter", "eineinhalb Liter".
std::string spokenVolume(int millilitres);

// The colloquial units of a German market, kitchen and pub.
struct ColloquialUnit {
    std::string_view name;   // "Pfund"
    std::string_view said;   // as one of them is said: "ein Pfund"
    int metricAmount;        // in the metric unit below: 500
    std::string_view metricUnit;  // "g"
};
extern const std::array<ColloquialUnit, 4> colloquialUnits;

}  // namespace quendolin
