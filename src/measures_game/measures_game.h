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

#include "conversion/measure_sentences.h"
#include "scoring/record_words.h"

namespace quendolin {

struct Device;
struct MesurioState;

inline constexpr std::string_view measuresGameName = "Wie viel ist das?";
// The game's name in the learner's record.
inline constexpr std::string_view measuresRecordName = measuresName;

enum class SentenceGiven { read, heard };     // "Lesen" / "Hören"
enum class MeasureAnswer { choosing, typing };  // "Wählen" / "Tippen"

struct MeasuresGameSettings {
    SentenceGiven given = SentenceGiven::read;
    MeasureAnswer answer = MeasureAnswer::choosing;
};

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
