// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/measure_sentences.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "device/cp437.h"
#include "german/measure_words.h"

namespace quendolin {

namespace {

using enum Category;

// How a sentence's measure stands in it, written and said by the German room.
enum class Said { none, temperature, height, weight, price, speed, number, fuelUse, kilometres, litres };

std::string writtenMeasure(Said said, long long value) {
    switch (said) {
    case Said::none: break;
    case Said::temperature: return germanMeasure(value, 0, "°C"_cp);
    case Said::height: return germanMeasure(value, 2, "m");
    case Said::weight: return germanMeasure(value / 100, 1, "kg");
    case Said::price: return germanMeasure(value, 2, "Euro");
    case Said::speed: return germanMeasure(value, 0, "km/h");
    case Said::number: return germanDecimal(value, 0);
    case Said::fuelUse: return germanMeasure(value / 10, 0, "l auf 100 km");
    case Said::kilometres: return germanMeasure(value, 0, "km");
    case Said::litres: return germanMeasure(value / 1000, 0, "Liter");
    }
    return {};
}

std::string spokenMeasure(Said said, long long value) {
    const int v = static_cast<int>(value);
    switch (said) {
    case Said::none: break;
    case Said::temperature: return spokenTemperature(v);
    case Said::height: return spokenHeight(v);
    case Said::weight: return spokenWeight(v);
    case Said::price: return spokenEuros(v);
    case Said::speed: return spokenSpeed(v);
    case Said::number: return spokenCardinal(v);
    case Said::fuelUse: return spokenFuelUse(v);
    case Said::kilometres: return spokenCardinal(v) + " Kilometer";
    case Said::litres: return spokenVolume(v);
    }
    return {};
}

// A sentence's frame, its measure in the German room's units (grams,
// centimetres, cents, tenths of litres, millilitres) and the measure asked
// in the table's metric unit.
struct SentenceFrame {
    Category category;
    long long metricScaled;
    int decimals;
    std::string_view before;
    Said said;
    long long value;
    std::string_view after;
    std::string_view sense;
};
constexpr std::array<SentenceFrame, 20> frames = {{
    {temperature, -5, 0, "Draußen sind es "_cp, Said::temperature, -5, ".", "kalt"},
    {temperature, 30, 0, "Heute hat es ", Said::temperature, 30, ".", "heiß"_cp},
    {temperature, 20, 0, "Im Zimmer sind es ", Said::temperature, 20, ".", "angenehm"},
    {temperature, 100, 0, "Das Wasser kocht bei ", Said::temperature, 100, ".", "kochend"},
    {bodyHeight, 180, 0, "Ich bin ", Said::height, 180, " groß."_cp, "groß"_cp},
    {bodyHeight, 165, 0, "Meine Schwester ist ", Said::height, 165, " groß."_cp, "mittelgroß"_cp},
    {weight, 25, 1, "Das Paket wiegt ", Said::weight, 2500, ".", "leicht zu tragen"},
    {weight, 5, 1, "Ein Pfund Tomaten kostet ", Said::price, 250, ".", "ein Pfund sind 500 g"},
    {weight, 50, 0, "Der Sack Kartoffeln wiegt einen Zentner", Said::none, 0, ".", "ein Zentner sind 50 kg"},
    {weight, 1, 0, "Ein Kilo Äpfel kostet "_cp, Said::price, 300, ".", "zwei Pfund"},
    {euro, 99, 2, "Das Brötchen kostet "_cp, Said::price, 99, ".", "billig"},
    {euro, 1250, 2, "Die Pizza kostet ", Said::price, 1250, ".", "ein Abendessen"},
    {euro, 500, 2, "Der Eintritt kostet ", Said::price, 500, ".", "günstig"_cp},
    {speed, 130, 0, "Auf der Autobahn sind ", Said::speed, 130, " empfohlen.", "schnell"},
    {speed, 30, 0, "Hier gilt Tempo ", Said::number, 30, ".", "langsam"},
    {speed, 50, 0, "In der Stadt fährt man "_cp, Said::speed, 50, ".", "in der Stadt"},
    {fuel, 6, 0, "Das Auto braucht ", Said::fuelUse, 60, ".", "sparsam"},
    {distance, 10, 0, "Bis zum See sind es ", Said::kilometres, 10, ".", "ein langer Spaziergang"},
    {distance, 42, 0, "Der Lauf ist ", Said::kilometres, 42, " lang.", "ein Marathon"},
    {liquidMeasure, 50, 0, "Der Tank fasst ", Said::litres, 50000, ".", "ein voller Tank"},
}};

std::vector<MeasureSentence> builtSentences() {
    std::vector<MeasureSentence> built;
    for (const SentenceFrame& f : frames) {
        const std::string before(f.before);
        const std::string after(f.after);
        built.push_back({f.category, f.metricScaled, f.decimals, before + writtenMeasure(f.said, f.value) + after,
                         before + spokenMeasure(f.said, f.value) + after, f.sense});
    }
    return built;
}
const std::vector<MeasureSentence> sentences = builtSentences();

// The American unit after a number; money carries its sign before it.
struct AmericanUnit {
    Category category;
    std::string_view unit;
    std::string_view kind;  // the record's name of the category's kind
};
constexpr std::array<AmericanUnit, 8> americanUnits = {{
    {temperature, "°F"_cp, "temperature"}, {bodyHeight, "", "body-height"}, {weight, "lb", "weight"},
    {euro, "", "euro"},                    {speed, "mph", "speed"},        {fuel, "mpg", "fuel"},
    {distance, "mi", "distance"},          {liquidMeasure, "gal", "liquid-measure"},
}};

const AmericanUnit& americanUnit(Category category) {
    for (const AmericanUnit& unit : americanUnits) {
        if (unit.category == category) return unit;
    }
    return americanUnits.front();
}

// The metric side as the conversion line writes it, from the sentence's measure.
std::string metricText(const MeasureSentence& s) {
    switch (s.category) {
    case temperature: return germanMeasure(s.metricScaled, 0, "°C"_cp);
    case bodyHeight: return germanMeasure(s.metricScaled, 2, "m");  // the table counts centimetres
    case euro: return germanMeasure(s.metricScaled, s.decimals, "Euro");
    case weight: return germanMeasure(s.metricScaled, s.decimals, "kg");
    case speed: return germanMeasure(s.metricScaled, s.decimals, "km/h");
    case fuel: return germanMeasure(s.metricScaled, s.decimals, "l/100 km");
    case distance: return germanMeasure(s.metricScaled, s.decimals, "km");
    default: return germanMeasure(s.metricScaled, s.decimals, "l");
    }
}

// The number as a cell writes it, with the 0 a sentence has before a point.
std::string withLeadingZero(const std::string& number) {
    const bool negative = number.starts_with('-');
    const std::string_view digits = std::string_view(number).substr(negative ? 1 : 0);
    if (!digits.starts_with('.')) return number;
    std::string text(negative ? "-0" : "0");
    text += digits;
    return text;
}

std::string equivalentOf(Category category, long long scaled, int decimals, int euroRate) {
    return withLeadingZero(
        equivalentText(category, ConversionDirection::fromMetric, scaled, decimals, euroRate));
}

std::string shownAmerican(Category category, const std::string& number) {
    if (category == euro) return "$" + number;
    const std::string_view unit = americanUnit(category).unit;
    return unit.empty() ? number : number + " " + std::string(unit);
}

// Numbers on a line: "5 ft 11 in" -> 5 11; "13,2" -> 13.2.
std::vector<std::string> numbersIn(std::string_view text) {
    std::vector<std::string> numbers;
    std::string current;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || ((c == '.' || c == ',') && !current.empty()) || (c == '-' && current.empty())) {
            current += c == ',' ? '.' : c;
        } else if (!current.empty()) {
            numbers.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) numbers.push_back(current);
    return numbers;
}

// A number text as hundredths-and-more: the same value whatever its trailing zeros.
std::optional<long long> scaledValue(const std::string& number, int places) {
    const std::size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (fraction.size() > static_cast<std::size_t>(places) || whole.empty() || whole == "-") return std::nullopt;
    fraction.resize(static_cast<std::size_t>(places), '0');
    long long value = std::llabs(std::stoll(whole));
    for (const char digit : fraction) value = value * 10 + (digit - '0');
    return whole.starts_with('-') ? -value : value;
}

}  // namespace

const std::vector<MeasureSentence>& measureSentences() { return sentences; }

std::string_view measureKindName(Category category) { return americanUnit(category).kind; }

std::string americanNumber(const MeasureSentence& s, int euroRate) {
    const std::string text = equivalentOf(s.category, s.metricScaled, s.decimals, euroRate);
    if (s.category != bodyHeight) return text;
    const std::vector<std::string> numbers = numbersIn(text);
    return numbers.size() == 2 ? numbers[0] + " " + numbers[1] : text;
}

std::string americanMeasureText(Category category, long long scaled, int decimals, int euroRate) {
    return shownAmerican(category, equivalentOf(category, scaled, decimals, euroRate));
}

std::string americanText(const MeasureSentence& s, int euroRate) {
    return shownAmerican(s.category, equivalentOf(s.category, s.metricScaled, s.decimals, euroRate));
}

bool typedNumberIsRight(std::string_view typed, const MeasureSentence& s, int euroRate) {
    const std::vector<std::string> want = numbersIn(americanNumber(s, euroRate));
    const std::vector<std::string> got = numbersIn(typed);
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::size_t point = want[i].find('.');
        const int places = point == std::string::npos ? 0 : static_cast<int>(want[i].size() - point - 1);
        const std::optional<long long> a = scaledValue(got[i], places);
        if (!a || a != scaledValue(want[i], places)) return false;
    }
    return true;
}

std::string conversionLine(const MeasureSentence& s, int euroRate) {
    return metricText(s) + " ≈ "_cp + americanText(s, euroRate) + ": " + std::string(s.sense);
}

}  // namespace quendolin
