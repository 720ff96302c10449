// SPDX-License-Identifier: GPL-3.0-or-later
// What every game of the suite shares at its end: twenty questions, the one
// scoring rule and the report card ("Zeugnis") with its verdict, bird and
// English meanings on f1. The clock's games and the calendar's reach it
// alike; it draws with the device layer alone.
#pragma once

#include <string_view>

#include "device/cp437.h"

namespace quendolin {

struct Device;
class Display;

inline constexpr int questionsPerGame = 20;

// What a game shows after a wrong answer until a key goes on.
inline constexpr std::string_view pressAKey = "Drück auf eine Taste, bitte!"_cp;

// The one scoring rule of every game, for the report card and every figure
// after it: the share of right answers in whole percent, rounded with a half
// upwards (2 of 3 is 67); 0 for no answers. An answer is right when it was
// finished without a wrong key, word or setting.
inline constexpr int answerSharePercent(int rightCount, int wrongCount) {
    const int answerTotal = rightCount + wrongCount;
    return answerTotal <= 0 ? 0 : (200 * rightCount + answerTotal) / (2 * answerTotal);
}

struct Verdict {
    int grade;  // 1 excellent ... 5 practice makes perfect
    bool fewAnswers;
    int answerTotal;
};
Verdict verdictFor(int cardPercent, int answerTotal);
// The card's percentage: the one handed over, or for 0 the share of right answers.
int cardPercentFor(int cardRight, int cardWrong, int cardPercent);

// The card is drawn on the active page, the one in view; the spare page
// keeps the picture from under it.
struct CardPages {
    int activePage = 0;
    int sparePage = 1;
};

// Draws the card and waits for a key other than f1 and f9 (the progress
// screen); nothing at all when every figure is 0. A percentage of 0 is
// worked out from the counts and handed back.
// Whose figures the progress screen shows: the clock's games, or the
// calendar's.
enum class ProgressOf { clockGames, findTheDay };

// f9 shows the progress screen of `progress`'s games.
void showReportCard(Device& device, CardPages pages, int cardRight, int cardWrong, int& cardPercent,
                    ProgressOf progress = ProgressOf::clockGames);
void showEnglishGrades(Device& device, Verdict verdict);

}  // namespace quendolin
