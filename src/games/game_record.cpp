// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/game_record.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "device/cp437.h"
#include "device/device.h"
#include "games/game_parts.h"

namespace quendolin {

namespace {

int clockHours(const ClockState& clock) { return clock.clockType == ClockType::twelveHour ? 12 : 24; }

// The boxes of a game while the suite runs without a record.
struct PracticeMemory {
    std::map<std::string, PracticeBox> boxes;
    long long answers = 0;
};
std::map<std::string, PracticeMemory, std::less<>>& practiceMemory() {
    static std::map<std::string, PracticeMemory, std::less<>> memory;
    return memory;
}

// The answers judged so far: the clock the boxes fall due by.
long long practiceClock(Device& device, std::string_view game) {
    if (device.record.kept()) return device.record.answerCount(game);
    return practiceMemory()[std::string(game)].answers;
}

std::map<std::string, PracticeBox> practiceBoxes(Device& device, std::string_view game) {
    if (!device.record.kept()) return practiceMemory()[std::string(game)].boxes;
    std::map<std::string, PracticeBox> boxes;
    for (PracticeBox& box : device.record.practiceBoxes(game)) boxes[box.timeKind] = box;
    return boxes;
}

void keepPracticeBox(Device& device, std::string_view game, const PracticeBox& box) {
    if (device.record.kept()) {
        device.record.keepPracticeBox(game, box);
    } else {
        practiceMemory()[std::string(game)].boxes[box.timeKind] = box;
    }
}

// The box of the asked kind after the judgement; the clock counts this answer.
void movePracticeBox(Device& device, std::string_view game, std::string_view kind, bool right) {
    const std::string name(kind);
    const long long now = practiceClock(device, game) + 1;
    auto boxes = practiceBoxes(device, game);
    PracticeBox box = boxes.contains(name) ? boxes[name] : PracticeBox{name, 1, 0};
    box.box = right ? std::min(box.box + 1, practiceBoxCount) : 1;
    box.dueAfter = now + (right ? practiceRestAfterRight(box.box) : practiceRestAfterWrong);
    keepPracticeBox(device, game, box);
    if (!device.record.kept()) practiceMemory()[std::string(game)].answers = now;
}

int drawIndex(RandomGenerator& random, std::size_t count) {
    const int index = static_cast<int>(std::floor(random.randomUnit() * static_cast<double>(count)));
    return std::min(index, static_cast<int>(count) - 1);
}

}  // namespace

int practiceRestAfterRight(int box) { return 2 << std::clamp(box - 1, 0, practiceBoxCount); }

std::size_t choosePracticeKind(Device& device, std::string_view game, const std::vector<std::string_view>& kinds) {
    const auto boxes = practiceBoxes(device, game);
    const long long now = practiceClock(device, game);
    // A kind not met yet is due in the first box.
    const auto rank = [&](std::string_view kind) {
        const auto found = boxes.find(std::string(kind));
        const PracticeBox box = found == boxes.end() ? PracticeBox{{}, 1, 0} : found->second;
        const bool due = box.dueAfter <= now;
        return std::tuple(due ? 0 : 1, due ? box.box : 0, due ? 0 : box.dueAfter);
    };
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (best.empty() || rank(kinds[i]) < rank(kinds[best.front()])) {
            best = {i};
        } else if (rank(kinds[i]) == rank(kinds[best.front()])) {
            best.push_back(i);
        }
    }
    return best[static_cast<std::size_t>(drawIndex(device.random, best.size()))];
}

QuestionTime choosePracticeTime(Device& device, const ClockState& clock, std::string_view game, bool hoursFromOne) {
    // Every time the level asks, by kind.
    std::map<TimeKind, std::vector<QuestionTime>> times;
    const int firstHour = hoursFromOne && clock.clockType == ClockType::twelveHour ? 1 : 0;
    for (int hour = firstHour; hour < firstHour + 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            if (!minuteAskedAtLevel(clock.level, minute)) continue;
            times[timeKindOf(hour, minute, clock.clockType)].push_back({hour, minute});
        }
    }
    std::vector<TimeKind> kinds;
    std::vector<std::string_view> names;
    for (const auto& [kind, kindTimes] : times) {
        kinds.push_back(kind);
        names.push_back(timeKindRecordName(kind));
    }
    const auto& kindTimes = times[kinds[choosePracticeKind(device, game, names)]];
    return kindTimes[static_cast<std::size_t>(drawIndex(device.random, kindTimes.size()))];
}

TimeKind timeKindOf(int hour, int minute, ClockType clockType) {
    const int dialHour = hour % 12;
    if (minute == 0 && dialHour == 0) return TimeKind::noonOrMidnight;
    if (minute == 0 && dialHour == 1) return TimeKind::hourOne;
    if (clockType == ClockType::twelveHour && hour > 12 && hour < 24) return TimeKind::afternoon;
    switch (minute) {
    case 0: return TimeKind::fullHour;
    case 15: return TimeKind::quarterPast;
    case 30: return TimeKind::halfHour;
    case 45: return TimeKind::quarterTo;
    default: return minute < 30 ? TimeKind::minutesAfter : TimeKind::minutesBefore;
    }
}

std::string_view timeKindRecordName(TimeKind kind) { return timeKindNames[static_cast<std::size_t>(kind)].record; }

void recordJudgedQuestion(Device& device, const ClockState& clock, const JudgedQuestion& question) {
    const std::string_view kind = question.kind.empty()
                                      ? timeKindRecordName(timeKindOf(question.askedHour, question.askedMinute, clock.clockType))
                                      : question.kind;
    if (clock.practiseWeaknesses) movePracticeBox(device, question.game, kind, question.right);
    if (!device.record.kept()) return;
    RecordedAnswer answer;
    answer.game = question.game;
    answer.mode = question.mode;
    answer.level = clock.level;
    answer.clockHours = clockHours(clock);
    answer.sprechweise = sprechweiseWord(clock.sprechweise);
    // The 12-hour clock asks midnight's hour as 24; the day writes it 0.
    answer.askedHour = question.askedHour % 24;
    answer.askedMinute = question.askedMinute;
    answer.timeKind = kind;
    answer.practice = clock.practiseWeaknesses ? "weak" : "random";
    answer.answer = cp437ToUtf8(question.answerText);
    answer.right = question.right;
    answer.wrongCount = question.wrongCount;
    answer.wrongInput = cp437ToUtf8(question.wrongInput);
    answer.seconds = question.seconds;
    device.record.answerJudged(std::move(answer));
}

void recordFinishedGame(Device& device, const ClockState& clock, std::string_view game, std::string_view mode,
                        int cardRight, int cardWrong, std::optional<int> letterPercent, bool completed) {
    if (!device.record.kept() || cardRight + cardWrong == 0) return;
    FinishedGame finished;
    finished.game = game;
    finished.mode = mode;
    finished.level = clock.level;
    finished.clockHours = clockHours(clock);
    finished.sprechweise = sprechweiseWord(clock.sprechweise);
    finished.rightCount = cardRight;
    finished.wrongCount = cardWrong;
    finished.percent = answerSharePercent(cardRight, cardWrong);
    finished.letterPercent = letterPercent;
    finished.grade = verdictFor(finished.percent, cardRight + cardWrong).grade;
    finished.completed = completed;
    finished.practice = clock.practiseWeaknesses ? "weak" : "random";
    device.record.gameFinished(finished);
    const std::string prefix(game);
    device.record.keepSetting(prefix + ".level", std::to_string(clock.level));
    device.record.keepSetting(prefix + ".clock-hours", std::to_string(clockHours(clock)));
    device.record.keepSetting(prefix + ".mode", mode);
    device.record.keepSetting(prefix + ".practice", clock.practiseWeaknesses ? "weak" : "random");
}

}  // namespace quendolin
