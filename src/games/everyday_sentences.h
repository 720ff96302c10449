// SPDX-License-Identifier: GPL-3.0-or-later
// The questions of "Wann?": an everyday sentence with a time in it (an
// announcement, an appointment, opening hours, a meeting "gegen acht", a
// start and a duration, a delay, "in zwanzig Minuten" from the time the
// clock shows, a time with its part of the day), its key words marked,
// and the time the learner sets the hands to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "games/games.h"
#include "german/time_sentences.h"
#include "scoring/sentence_kinds.h"

namespace quendolin {

class RandomGenerator;

struct SentencePiece {
    std::string text;  // code page 437
    bool keyWords = false;  // the time, the preposition or the duration
};

struct EverydayQuestion {
    SentenceKind kind = SentenceKind::appointment;
    std::vector<SentencePiece> pieces;
    // The time the sentence names, 0-23, and the minutes before (negative)
    // and after it that count as right too: gegen, kurz vor, kurz nach.
    int hour = 0;
    int minute = 0;
    int earliestMinutes = 0;
    int latestMinutes = 0;
    // Whether the sentence says which half of the day it means: the
    // 24-hour clock then judges the hour as it stands, else either half.
    bool saysHalfOfDay = false;
    // Where the hands start ("in zwanzig Minuten" counts from it); none
    // for the hands' own start.
    std::optional<QuestionTime> handsStart;

    std::string text() const;
    // The time the hands show after a wrong answer: the middle of what counts.
    QuestionTime shownTime() const;
};

// A question of the kind for the level (1-5): the time it asks and each
// duration fall on the level's minutes (level 0 is taken as 1).
EverydayQuestion makeEverydayQuestion(RandomGenerator& random, SentenceKind kind, int level, Sprechweise sprechweise);
// Whether the hands' time (the hour as the game's clock shows it) answers it.
bool answersQuestion(const EverydayQuestion& question, int hour, int minute, ClockType clockType);
// What counts as right where it is more than one time: "7.50 bis 8.10";
// empty for one time.
std::string rightSpan(const EverydayQuestion& question);

// The sentence in lines of at most `width` letters, broken at blanks (a
// longer word alone on its line), each letter marked where it belongs to
// the key words.
struct SentenceLine {
    std::string text;
    std::vector<bool> keyWords;  // by letter
};
std::vector<SentenceLine> sentenceLines(const EverydayQuestion& question, std::size_t width);

}  // namespace quendolin
