// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet of the time in use: sentences whose time the pupil writes
// in digits, times in digits to write as words after their preposition,
// and the time between two times to write as a duration in words. The
// German comes from the German room; this file chooses the exercises.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "german/time_sentences.h"

namespace quendolin {

class RandomGenerator;

enum class TimeInUseExercise { sentenceToDigits, digitsToWords, durationInWords };  // the last: the count below
inline constexpr std::size_t timeInUseExercises = static_cast<std::size_t>(TimeInUseExercise::durationInWords) + 1;

struct TimeInUseTask {
    TimeInUseExercise exercise;
    std::string given;   // code page 437: "Der Zug fährt um vierzehn Uhr zweiundfünfzig ab.", "um 7:30 Uhr"
    std::string answer;  // code page 437: "14:52 Uhr", "um halb acht", "anderthalb Stunden"
    bool operator==(const TimeInUseTask&) const = default;
};

// The three exercises in turn, none twice on a sheet while others are left.
// The level's minutes and the clock choose the times: the 24-hour clock
// asks the official time of timetables, the 12-hour clock the everyday one
// in the Sprechweise.
std::vector<TimeInUseTask> timeInUseTasks(RandomGenerator& random, int count, int level, ClockType clockType,
                                          Sprechweise sprechweise);
// The longest answer each exercise can have at the level, in characters,
// which sizes the room to write.
std::array<int, timeInUseExercises> longestTimeInUseAnswers(int level, ClockType clockType, Sprechweise sprechweise);

}  // namespace quendolin
