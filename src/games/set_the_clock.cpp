// SPDX-License-Identifier: GPL-3.0-or-later
// "Stell die Uhr!": the time is given in German words and the learner sets
// the hands to it with the clock's own keys.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "games/games.h"
#include "games/hand_setting.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour wrongColour = Colour::lightRed;

struct SetClockGame {
    int rightCount = 0;
    int wrongCount = 0;
    int questionNumber = 0;
    int askedHour = 0;
    int askedMinute = 0;
    HandSetting hands;
};

enum class QuestionEnd { answered, quit };

bool twelveHour(const ClockState& clock) { return clock.clockType == ClockType::twelveHour; }

std::string_view timeGivenName(const ClockState& clock) { return clock.timeGiven == TimeGiven::read ? "read" : "heard"; }

std::string digitsOf(int hour, int minute) { return std::to_string(hour) + "." + twoDigits(minute); }

// "18.00 = 6 Uhr" and "abends, nicht morgens.": on the 24-hour clock the
// hands of a time twelve hours off look the same, so the words say which
// half of the day was asked.
std::array<std::string, 2> halfOfTheDay(int askedHour, int askedMinute, int setHour) {
    std::string dial = digitsOf(askedHour, askedMinute);
    dial.append(" = ").append(askedMinute == 0 ? std::to_string(dialHour(askedHour))
                                               : digitsOf(dialHour(askedHour), askedMinute));
    dial.append(" Uhr");
    std::string half(dayPartAdverb(askedHour, askedMinute));
    half.append(", nicht ").append(dayPartAdverb(setHour, askedMinute)).append(".");
    return {dial, half};
}

// The verdict in the answer box, at once: "Falsch!", then the right time, or
// which half of the day it lies in where only that was wrong.
void showWrongVerdict(Device& device, const ClockState& clock, const SetClockGame& game) {
    Display& display = device.display;
    clearAnswerBox(display);
    display.setColor(wrongColour);
    display.writeAt(answerBoxRow - 1, verdictColumn, "Falsch!");
    display.setColor(textColour);
    const bool sameHands = game.hands.setMinute == game.askedMinute && game.hands.setHour % 12 == game.askedHour % 12;
    if (!twelveHour(clock) && sameHands) {
        const auto lines = halfOfTheDay(game.askedHour, game.askedMinute, game.hands.setHour);
        display.writeAt(answerBoxRow, verdictColumn, lines[0]);
        display.writeAt(answerBoxRow + 1, verdictColumn, lines[1]);
        device.announcer.say("Falsch! " + lines[0] + ", " + lines[1]);
    } else {
        const std::string right = "Richtig ist " + digitsOf(game.askedHour, game.askedMinute) + ".";
        display.writeAt(answerBoxRow, verdictColumn, right);
        device.announcer.say("Falsch! " + right);
    }
}

// Right: the count goes up and the cuckoo calls. Wrong: the count goes up,
// the verdict stands in the answer box and the hands and the digits jump to
// the asked time until a key is pressed; ESC there ends the game as
// everywhere else.
QuestionEnd judgeAnswer(Device& device, ClockState& clock, SetClockGame& game) {
    Display& display = device.display;
    QuestionEnd end = QuestionEnd::answered;
    if (game.hands.setHour == game.askedHour && game.hands.setMinute == game.askedMinute) {
        ++game.rightCount;
        writeHandCounts(display, game.rightCount, game.wrongCount);
        device.announcer.say("Richtig!");
        display.copyPage(clock.activePage, clock.sparePage);
        cuckooCall(device, clock, device.sound.soundOff(), 1);
    } else {
        ++game.wrongCount;
        writeHandCounts(display, game.rightCount, game.wrongCount);
        showWrongVerdict(device, clock, game);
        game.hands.setHour = game.askedHour;
        game.hands.setMinute = game.askedMinute;
        drawClockHands(device, clock, game.hands.setHour, game.hands.setMinute);
        showSetTime(device, clock, game.hands);
        if (waitAfterVerdict(device)) end = QuestionEnd::quit;
        restoreAnswerBox(display);
    }
    display.copyPage(clock.activePage, clock.sparePage);
    return end;
}

// The hands start at twelve, or at noon for an afternoon question.
void putHandsToStart(Device& device, ClockState& clock, SetClockGame& game) {
    game.hands.setMinute = 0;
    game.hands.setHour = twelveHour(clock) && game.askedHour >= 12 ? 12 : 0;
    drawClockHands(device, clock, game.hands.setHour, game.hands.setMinute);
}

void sayAskedTime(Device& device, const ClockState& clock, const SetClockGame& game) {
    device.speaker.speak(spokenTimePhrases(clock, game.askedHour, game.askedMinute));
}

// Hour 24 of the 12-hour clock is midnight for the day part; the sentences
// then leave the hour that is judged, 1-12 on the 12-hour clock. Heard, the
// time is said and the sentences wait for the judgement.
void giveAskedTime(Device& device, ClockState& clock, SetClockGame& game) {
    writeDayPart(device, clock, game.askedHour, game.askedMinute);
    if (clock.timeGiven == TimeGiven::read) {
        writeTimePhrases(device, clock, game.askedHour, game.askedMinute);
        return;
    }
    if (twelveHour(clock) && game.askedHour >= 13) game.askedHour -= 12;
    device.display.fillBox(432, 95, 639, 230, 0);
    device.display.copyPage(clock.activePage, clock.sparePage);
    sayAskedTime(device, clock, game);
}

QuestionEnd playQuestion(Device& device, ClockState& clock, SetClockGame& game) {
    clock.clockMode = ClockMode::game;
    writeHandPanel(device.display, setTheClockTitle, game.questionNumber, game.rightCount, game.wrongCount);
    // The hands' start draws nothing at random: the time is chosen before it.
    const QuestionTime asked = clock.practiseWeaknesses && clock.level != 0
                                   ? choosePracticeTime(device, clock, setTheClockName, true)
                                   : chooseQuestionTime(device.random, clock.level, clock.clockType, game.askedMinute);
    game.askedHour = asked.hour;
    game.askedMinute = asked.minute;
    putHandsToStart(device, clock, game);
    giveAskedTime(device, clock, game);
    const double askedAt = device.host.monotonicSeconds();
    game.hands.dragStepMinutes = levelMinuteStep(clock.level);
    if (setHandsUntilEnter(device, clock, game.hands, [&] { sayAskedTime(device, clock, game); }) == HandsEnd::quit) {
        return QuestionEnd::quit;
    }
    recordJudgedQuestion(device, clock,
                         {setTheClockName, timeGivenName(clock), asked.hour, asked.minute,
                          std::to_string(game.hands.setHour) + ":" + twoDigits(game.hands.setMinute),
                          game.hands.setHour == game.askedHour && game.hands.setMinute == game.askedMinute, 0, {},
                          device.host.monotonicSeconds() - askedAt});
    // What was heard is written with the judgement.
    if (clock.timeGiven == TimeGiven::heard) writeTimePhrases(device, clock, game.askedHour, game.askedMinute);
    return judgeAnswer(device, clock, game);
}

}  // namespace

// The 12-hour clock asks 1-24, the others 0-23; the minute is drawn after the hour.
QuestionTime chooseQuestionTime(RandomGenerator& random, int level, ClockType clockType, int previousMinute) {
    QuestionTime time{};
    time.hour = static_cast<int>(std::floor(random.randomUnit() * 24));
    if (clockType == ClockType::twelveHour) time.hour += 1;
    time.minute = randomMinuteForLevel(random, level, previousMinute);
    return time;
}

// Thirteen and later lose twelve; 0 is twelve o'clock, as the face shows it.
int setHourInRange(ClockType clockType, int hour) {
    const bool twelve = clockType == ClockType::twelveHour;
    if (twelve && hour >= 13) hour -= 12;
    if (hour > 23) hour = 0;
    if (twelve && hour == 0) hour = 12;
    return hour;
}

void runSetTheClockGame(Device& device, ClockState& clock) {
    SetClockGame game;
    struct Published {
        ~Published() { publishedGame() = {}; }
    } published;
    publishedGame() = {&game.questionNumber, &game.rightCount, &game.wrongCount, &game.askedHour,
                       &game.askedMinute,    &game.hands.setHour,    &game.hands.setMinute,  nullptr};
    // Nothing chosen at all: no questions, and the card shows nothing.
    chooseSetClockSettings(device, clock, setTheClockTitle, setTheClockName);
    if (clock.level != 0 || clock.clockType != ClockType::none) {
        device.random.seedRandom(device.clock.secondsSinceMidnight());
        device.screenShown(ScreenKind::setTheClockGame);
        addHandPanelHitAreas(device.keyboard);
        for (game.questionNumber = 1; game.questionNumber <= questionsPerGame; ++game.questionNumber) {
            if (playQuestion(device, clock, game) == QuestionEnd::quit) break;
        }
    }
    recordFinishedGame(device, clock, setTheClockName, timeGivenName(clock), game.rightCount, game.wrongCount,
                       std::nullopt, game.questionNumber > questionsPerGame);
    clearPhrasesBesideCard(device.display);
    // The card works the percentage out from the counts.
    int percent = 0;
    showReportCard(device, {clock.activePage, clock.sparePage}, game.rightCount, game.wrongCount, percent);
}

}  // namespace quendolin
