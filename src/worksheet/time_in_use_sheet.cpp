// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/time_in_use_sheet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "device/cp437.h"
#include "device/random.h"
#include "games/game_parts.h"
#include "german/time_in_use.h"

namespace quendolin {

namespace {

// The longest duration asked, in minutes.
constexpr int longestDuration = 240;
constexpr int tasksBeforeARepeat = 200;

// Only these say a time exactly, so that its digits follow from the words.
constexpr std::array<TimeWord, 3> exactWords = {TimeWord::um, TimeWord::ab, TimeWord::bis};

// Each word in a sentence of its own.
constexpr std::array<std::string_view, 3> sentenceHeads = {"Der Zug fährt "_cp, "Die Post ist ", "Der Laden ist "};
constexpr std::array<std::string_view, 3> sentenceTails = {" ab.", " offen.", " geöffnet."_cp};

int draw(RandomGenerator& random, int count) {
    return std::clamp(static_cast<int>(std::floor(random.randomUnit() * count)), 0, count - 1);
}

TimeStyle styleOf(ClockType clockType) {
    return clockType == ClockType::twelveHour ? TimeStyle::colloquial : TimeStyle::official;
}

std::string withoutUhr(std::string written) {
    const std::string uhr = " Uhr";
    if (written.ends_with(uhr)) written.resize(written.size() - uhr.size());
    return written;
}

// "14:52", the digits a pupil writes for the time of day (a colloquial
// time on the dial, as it is said).
std::string digitsAnswer(int hour, int minute, TimeStyle style) {
    const std::string written = writtenTime(hour, minute, style);
    if (style == TimeStyle::colloquial && minute == 0) return withoutUhr(written) + ":00";
    return withoutUhr(written);
}

TimeInUseTask taskOf(TimeInUseExercise exercise, int index, int hour, int minute, int minutes, TimeStyle style,
                     Sprechweise sprechweise) {
    const std::size_t which = static_cast<std::size_t>(index) % exactWords.size();
    const TimeInUse time = timeAt(exactWords[which], hour, minute, style, sprechweise);
    switch (exercise) {
    case TimeInUseExercise::sentenceToDigits:
        return {exercise, std::string(sentenceHeads[which]) + time.spoken + std::string(sentenceTails[which]),
                digitsAnswer(hour, minute, style)};
    case TimeInUseExercise::digitsToWords: return {exercise, time.written, time.spoken};
    case TimeInUseExercise::durationInWords: break;
    }
    const int end = (hour * 60 + minute + minutes) % (24 * 60);
    const std::string from = writtenTime(hour, minute, TimeStyle::official);
    const std::string to = writtenTime(end / 60, end % 60, TimeStyle::official);
    return {exercise, "von " + withoutUhr(from) + " bis " + to, spokenDuration(minutes)};
}

}  // namespace

std::vector<TimeInUseTask> timeInUseTasks(RandomGenerator& random, int count, int level, ClockType clockType,
                                          Sprechweise sprechweise) {
    std::vector<TimeInUseTask> tasks;
    const int step = levelMinuteStep(level);
    for (int attempt = 0; static_cast<int>(tasks.size()) < count; ++attempt) {
        const auto exercise = static_cast<TimeInUseExercise>(tasks.size() % timeInUseExercises);
        const int hour = draw(random, 24);
        const int minute = randomMinuteForLevel(random, level, 0);
        const int minutes = step * (1 + draw(random, longestDuration / step));
        const int index = draw(random, static_cast<int>(exactWords.size()));
        const TimeInUseTask task = taskOf(exercise, index, hour, minute, minutes, styleOf(clockType), sprechweise);
        const bool repeated = std::find(tasks.begin(), tasks.end(), task) != tasks.end();
        if (repeated && attempt < tasksBeforeARepeat) continue;
        tasks.push_back(task);
    }
    return tasks;
}

std::array<int, timeInUseExercises> longestTimeInUseAnswers(int level, ClockType clockType, Sprechweise sprechweise) {
    std::array<int, timeInUseExercises> longest{};
    const int step = levelMinuteStep(level);
    const auto consider = [&](const TimeInUseTask& task) {
        int& room = longest[static_cast<std::size_t>(task.exercise)];
        room = std::max(room, static_cast<int>(task.answer.size()));
    };
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            if (!minuteAskedAtLevel(level, minute)) continue;
            for (int index = 0; index < static_cast<int>(exactWords.size()); ++index) {
                for (auto exercise : {TimeInUseExercise::sentenceToDigits, TimeInUseExercise::digitsToWords}) {
                    consider(taskOf(exercise, index, hour, minute, step, styleOf(clockType), sprechweise));
                }
            }
        }
    }
    for (int minutes = step; minutes <= longestDuration; minutes += step) {
        consider(taskOf(TimeInUseExercise::durationInWords, 0, 0, 0, minutes, styleOf(clockType), sprechweise));
    }
    return longest;
}

}  // namespace quendolin
