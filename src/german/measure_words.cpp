// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/measure_words.h"

#include <cstdlib>

#include "german/number_words.h"

namespace quendolin {

const std::array<ColloquialUnit, 4> colloquialUnits = {{
    {"Pfund", "ein Pfund", 500, "g"},
    {"Zentner", "ein Zentner", 50, "kg"},
    {"Viertel", "ein Viertel", 250, "ml"},
    {"halber Liter", "ein halber Liter", 500, "ml"},
}};

namespace {

long long powerOfTen(int exponent) {
    long long power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// The whole digits, grouped by three from the right where there are more than four.
std::string groupedDigits(unsigned long long whole) {
    std::string digits = std::to_string(whole);
    if (digits.size() <= 4) return digits;
    for (std::size_t at = digits.size() - 3; at > 0; at = at > 3 ? at - 3 : 0) digits.insert(at, 1, ' ');
    return digits;
}

// "zwei" + "einhalb": "zweieinhalb"; 1 and a half is "eineinhalb".
std::string andAHalf(long long whole) { return (whole == 1 ? std::string("ein") : spokenCardinal(whole)) + "einhalb"; }

}  // namespace

std::string germanDecimal(long long scaled, int places) {
    const unsigned long long scale = static_cast<unsigned long long>(powerOfTen(places));
    const unsigned long long magnitude =
        scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    std::string text(scaled < 0 ? "-" : "");
    text += groupedDigits(magnitude / scale);
    if (places == 0) return text;
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    text += ',';
    text += fraction;
    return text;
}

std::string germanMeasure(long long scaled, int places, std::string_view unit) {
    std::string text = germanDecimal(scaled, places);
    text += ' ';
    text += unit;
    return text;
}

std::string spokenCardinal(long long number) {
    std::string words = cardinalWords(number);
    const std::string_view minus = "minus ";
    const std::size_t start = words.starts_with(minus) ? minus.size() : 0;
    for (const std::string_view counted : {std::string_view("einhundert"), std::string_view("eintausend")}) {
        if (std::string_view(words).substr(start).starts_with(counted)) {
            words.erase(start, 3);
            break;
        }
    }
    return words;
}

std::string spokenDecimal(long long scaled, int places) {
    const long long scale = powerOfTen(places);
    const long long magnitude = std::llabs(scaled);
    std::string words = scaled < 0 ? "minus " : "";
    words += spokenCardinal(magnitude / scale);
    std::string fraction = places > 0 ? std::to_string(magnitude % scale) : "";
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (fraction.empty()) return words;
    words += " Komma";
    for (const char digit : fraction) {
        words += ' ';
        words += cardinalWords(digit - '0');
    }
    return words;
}

std::string spokenHeight(int centimetres) {
    const int metres = centimetres / 100;
    const int rest = centimetres % 100;
    if (metres == 0) return spokenCardinal(rest) + " Zentimeter";
    if (rest == 0) return (metres == 1 ? std::string("ein") : spokenCardinal(metres)) + " Meter";
    // Under ten centimetres the digits are said one by one, as on a tape: "eins null fünf".
    std::string words = spokenCardinal(metres);
    words += rest < 10 ? " null " : " ";
    words += rest < 10 ? cardinalWords(rest) : spokenCardinal(rest);
    return words;
}

std::string spokenWeight(int grams) {
    if (grams == 50000) return "ein Zentner";
    if (grams == 500) return "ein Pfund";
    if (grams == 250) return "ein halbes Pfund";
    if (grams < 1000) return spokenCardinal(grams) + " Gramm";
    const int kilos = grams / 1000;
    const int rest = grams % 1000;
    if (rest == 0) return (kilos == 1 ? std::string("ein") : spokenCardinal(kilos)) + " Kilo";
    if (rest == 500) return andAHalf(kilos) + " Kilo";
    return spokenDecimal(grams, 3) + " Kilo";
}

std::string spokenEuros(int cents) {
    const int euros = cents / 100;
    const int rest = cents % 100;
    const auto count = [](int number, std::string_view unit) {
        return (number == 1 ? std::string("ein") : spokenCardinal(number)) + " " + std::string(unit);
    };
    if (euros == 0) return count(rest, "Cent");
    std::string words = count(euros, "Euro");
    if (rest != 0) {
        words += ' ';
        words += spokenCardinal(rest);
    }
    return words;
}

std::string spokenTemperature(int degrees) {
    std::string words = degrees < 0 ? "minus " : "";
    const int magnitude = std::abs(degrees);
    words += magnitude == 1 ? std::string("ein") : spokenCardinal(magnitude);
    words += " Grad";
    return words;
}

std::string spokenSpeed(int kilometresPerHour) {
    return (kilometresPerHour == 1 ? std::string("ein") : spokenCardinal(kilometresPerHour)) + " Stundenkilometer";
}

std::string spokenFuelUse(int tenthsOfLitres) {
    const std::string amount = tenthsOfLitres == 10 ? std::string("ein") : spokenDecimal(tenthsOfLitres, 1);
    return amount + " Liter auf hundert Kilometer";
}

std::string spokenVolume(int millilitres) {
    if (millilitres == 250) return "ein Viertel";
    if (millilitres == 500) return "ein halber Liter";
    if (millilitres < 1000) return spokenCardinal(millilitres) + " Milliliter";
    const int litres = millilitres / 1000;
    const int rest = millilitres % 1000;
    if (rest == 0) return (litres == 1 ? std::string("ein") : spokenCardinal(litres)) + " Liter";
    if (rest == 500) return andAHalf(litres) + " Liter";
    return spokenDecimal(millilitres, 3) + " Liter";
}

}  // namespace quendolin
