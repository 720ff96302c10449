// SPDX-License-Identifier: GPL-3.0-or-later
// Everyday German sentences with a measure, written and said as Germans
// write and say them, with their American equivalents as Mesurio's tables
// work them out: for Mesurio's game and the measures worksheet.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_tables.h"

namespace quendolin {

// One everyday sentence with its measure in the metric unit.
struct MeasureSentence {
    Category category;
    long long metricScaled;  // the measure, to `decimals` places of the table's metric unit
    int decimals;
    std::string written;  // code page 437, as printed: "Ich bin 1,80 m groß."
    std::string spoken;   // as said: "Ich bin eins achtzig groß."
    std::string_view sense;    // the word after the conversion: "groß"
};
const std::vector<MeasureSentence>& measureSentences();

// The categories the sentences ask, in the order of Mesurio's menu.
inline constexpr std::array<Category, 8> sentenceCategories = {
    Category::temperature, Category::distance, Category::weight, Category::liquidMeasure,
    Category::euro,        Category::speed,    Category::fuel,   Category::bodyHeight};

// The American equivalent of a measure given to `decimals` places of the
// category's metric unit, as the game shows it: "86 °F", "$1.08".
std::string americanMeasureText(Category category, long long scaled, int decimals, int euroRate);
// The American equivalent as the game shows it: "86 °F", "5 ft 11 in",
// "$1.08", "80.8 mph".
std::string americanText(const MeasureSentence& sentence, int euroRate);
// Its number alone as a learner types it: "86", "5 11", "1.08".
std::string americanNumber(const MeasureSentence& sentence, int euroRate);
// Whether a typed number is the equivalent: its digits, a point or comma,
// for feet and inches two numbers ("5 11", "5'11").
bool typedNumberIsRight(std::string_view typed, const MeasureSentence& sentence, int euroRate);
// "30 °C ≈ 86 °F: heiß".
std::string conversionLine(const MeasureSentence& sentence, int euroRate);
// The name of a category's kind in the record: "temperature", "body-height".
std::string_view measureKindName(Category category);

}  // namespace quendolin
