// SPDX-License-Identifier: GPL-3.0-or-later
// "Wie viel ist das?", Mesurio's game: an everyday German sentence with a
// measure, read (written as Germans write it, "1,80 m") or heard (said as
// Germans say it, "eins achtzig"); the learner picks the American
// equivalent from four or, at the higher level, types its number. After
// each answer the conversion stands with a word of sense. Twenty questions
// end with the report card every game ends with; the categories come back
// as the learner's record says they are due.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_tables.h"

namespace quendolin {

struct Device;
struct MesurioState;

inline constexpr std::string_view measuresGameName = "Wie viel ist das?";
// The game's name in the learner's record.
inline constexpr std::string_view measuresRecordName = "measures";

enum class SentenceGiven { read, heard };     // "Lesen" / "Hören"
enum class MeasureAnswer { choosing, typing };  // "Wählen" / "Tippen"

struct MeasuresGameSettings {
    SentenceGiven given = SentenceGiven::read;
    MeasureAnswer answer = MeasureAnswer::choosing;
};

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

struct MeasuresGameState {
    MeasuresGameSettings settings;
    int questionNumber = 0;  // 1-20 while a question is asked
    int rightCount = 0;
    int wrongCount = 0;
};
MeasuresGameState& measuresGameState();

// Settings panel, twenty questions, the report card; Mesurio's screen is
// built again afterwards.
void runMeasuresGame(Device& device, MesurioState& mesurio);

}  // namespace quendolin
