// SPDX-License-Identifier: GPL-3.0-or-later
// The clock games, started from the clock screen; each runs on top of it
// with the clock's own drawing operations and returns to a fresh clock screen.
#pragma once

#include "clock/clock.h"
#include "clock/clock_program.h"

namespace quendolin {

struct Device;
struct QuizState;
class RandomGenerator;

// "Stell die Uhr!": the learner sets the hands to a time given in German words.
void runSetTheClockGame(Device& device, ClockState& clock);
// The quiz: the learner writes the time shown on the face in German words.
void runTimeQuiz(Device& device, ClockState& clock);
// "Wann?": the learner sets the hands to the time an everyday sentence means.
void runTimeInUseGame(Device& device, ClockState& clock);
// All three, as the clock screen starts them.
inline constexpr ClockGames clockGames{runSetTheClockGame, runTimeQuiz, runTimeInUseGame};

// A question's time in "Stell die Uhr!": hour 1-24 on the 12-hour clock
// (24 is midnight), 0-23 on the others, and the level's minute; level 0
// keeps the previous minute.
struct QuestionTime {
    int hour;
    int minute;
};
QuestionTime chooseQuestionTime(RandomGenerator& random, int level, ClockType clockType, int previousMinute);

// Read back by checks from outside while a game runs; null pointers while
// none does.
struct GameReadBack {
    // "Stell die Uhr!"
    const int* questionNumber = nullptr;
    const int* rightCount = nullptr;
    const int* wrongCount = nullptr;
    const int* askedHour = nullptr;
    const int* askedMinute = nullptr;
    const int* setHour = nullptr;
    const int* setMinute = nullptr;
    // The quiz
    const QuizState* quiz = nullptr;
};
GameReadBack gameReadBack();

}  // namespace quendolin
