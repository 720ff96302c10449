// SPDX-License-Identifier: GPL-3.0-or-later
// The games answered by setting the clock's hands: their panel (the keys
// that move the hands, the question's number and the counts), the hands
// moved with the keys or dragged until Enter, and the answer box where a
// wrong answer's verdict stands until a key.
#pragma once

#include <functional>
#include <string_view>

#include "clock/clock.h"
#include "clock/hand_drag.h"

namespace quendolin {

struct Device;
class Display;
class Keyboard;

struct HandSetting {
    int setHour = 0;
    int setMinute = 0;
    Direction direction = Direction::forward;
    double lastSwing = 0.0;  // seconds since midnight
    HandDrag drag;
    int dragStepMinutes = 60;  // a dragged hand snaps to it
};

// The box of "Enter = Antwort", where a wrong answer's verdict stands until a key.
inline constexpr int answerBoxRow = 21;
inline constexpr int verdictColumn = 50;

// The panel's legend and the answer box press their keys; the hands can be dragged.
void addHandPanelHitAreas(Keyboard& keyboard);
// The whole panel under the game's title at its first question, the
// question's number and the counts at every one.
void writeHandPanel(Display& display, std::string_view title, int questionNumber, int rightCount, int wrongCount);
// Under "Richtig" and "Falsch", as they stand from each verdict on.
void writeHandCounts(Display& display, int rightCount, int wrongCount);
// The hands' time in digits at the top.
void showSetTime(Device& device, ClockState& clock, const HandSetting& hands);

enum class HandsEnd { answered, quit };
// The pendulum swings while the learner sets the hands; f7 calls sayQuestion.
HandsEnd setHandsUntilEnter(Device& device, ClockState& clock, HandSetting& hands,
                            const std::function<void()>& sayQuestion);

// The answer box emptied for a verdict, and "Enter = Antwort" again in it.
void clearAnswerBox(Display& display);
void restoreAnswerBox(Display& display);
// "Drück auf eine Taste, bitte!" until a key; true when that key, or one
// pending with it, was ESC. The next question starts with no key pending.
bool waitAfterVerdict(Device& device);

}  // namespace quendolin
