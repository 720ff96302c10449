// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/game_record.h"

#include <map>
#include <vector>

#include "device/cp437.h"
#include "device/device.h"
#include "games/game_parts.h"
#include "scoring/practice_boxes.h"

namespace quendolin {

namespace {

int clockHours(const ClockState& clock) { return clock.clockType == ClockType::twelveHour ? 12 : 24; }

}  // namespace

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
    const TimeKind kind = kinds[choosePracticeKind(device, game, names)];
    const auto& kindTimes = times[kind];
    return kindTimes[drawnIndex(device.random, kindTimes.size())];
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
