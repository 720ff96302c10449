// SPDX-License-Identifier: GPL-3.0-or-later
// What the games tell the learner's record: the kinds of time a question
// belongs to, each judged answer and each finished game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "device/record.h"
#include "games/games.h"
#include "scoring/practice_boxes.h"
#include "scoring/progress_screen.h"

namespace quendolin {

struct Device;

// hour 0-24 as a game asks it (24 is midnight on the 12-hour clock).
TimeKind timeKindOf(int hour, int minute, ClockType clockType);
std::string_view timeKindRecordName(TimeKind kind);

// Practice that comes back to what was hard, a box per kind of time
// (scoring/practice_boxes.h). The next question's time for the level and clock: among the kinds that
// the level asks, the one due in the lowest box (the longest overdue where
// none is due), then a time of that kind; every choice from the generator.
// The hour as chooseQuestionTime gives it when hoursFromOne (1-24 on the
// 12-hour clock), else 0-23.
QuestionTime choosePracticeTime(Device& device, const ClockState& clock, std::string_view game, bool hoursFromOne);

struct JudgedQuestion {
    std::string_view game;
    std::string_view mode;
    int askedHour;
    int askedMinute;
    std::string answerText;  // code page 437
    bool right;
    int wrongCount;
    std::string wrongInput;  // code page 437
    double seconds;
    std::string_view kind = {};  // the question's kind when not the asked time's
};
void recordJudgedQuestion(Device& device, const ClockState& clock, const JudgedQuestion& question);
// A game that showed its report card, with the card's own figures (and the
// quiz's share of right letters or words); the learner's last choices are
// kept as settings with it.
void recordFinishedGame(Device& device, const ClockState& clock, std::string_view game, std::string_view mode,
                        int cardRight, int cardWrong, std::optional<int> letterPercent, bool completed);

}  // namespace quendolin
