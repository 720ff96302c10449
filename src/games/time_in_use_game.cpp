// SPDX-License-Identifier: GPL-3.0-or-later
// "Wann?": an everyday sentence with a time in it is read or heard, and the
// learner sets the hands to the time it means.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/device.h"
#include "games/everyday_sentences.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "games/games.h"
#include "games/hand_setting.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour wrongColour = Colour::lightRed;
constexpr Colour rightColour = Colour::lightGreen;
constexpr Colour keyWordsColour = Colour::yellow;
constexpr std::string_view gameTitle = "Wann?";

// The sentence stands right of the face, a word never cut.
constexpr int sentenceColumn = 55;
constexpr int sentenceFirstRow = 7;
constexpr int sentenceLastRow = 16;
constexpr std::size_t sentenceWidth = 25;

struct TimeInUseGame {
    int rightCount = 0;
    int wrongCount = 0;
    int questionNumber = 0;
    EverydayQuestion question;
    HandSetting hands;
};

enum class QuestionEnd { answered, quit };

std::string_view timeGivenName(const ClockState& clock) { return clock.timeGiven == TimeGiven::read ? "read" : "heard"; }

void clearSentence(Display& display) { display.fillBox(432, 80, 639, 230, 0); }

// The key words stand out after a wrong answer.
void writeSentence(Device& device, ClockState& clock, const EverydayQuestion& question, bool keyWordsMarked) {
    Display& display = device.display;
    clearSentence(display);
    int row = sentenceFirstRow;
    for (const SentenceLine& line : sentenceLines(question, sentenceWidth)) {
        if (row > sentenceLastRow) break;
        // Each run of letters in one colour.
        for (std::size_t start = 0; start < line.text.size();) {
            std::size_t end = start;
            while (end < line.text.size() && line.keyWords[end] == line.keyWords[start]) ++end;
            display.setColor(keyWordsMarked && line.keyWords[start] ? keyWordsColour : textColour);
            display.writeAt(row, sentenceColumn + static_cast<int>(start), line.text.substr(start, end - start));
            start = end;
        }
        ++row;
    }
    display.setColor(textColour);
    display.copyPage(clock.activePage, clock.sparePage);
}

std::string digitsOf(int hour, int minute) { return std::to_string(hour) + "." + twoDigits(minute); }

// The hour the hands show for a time: the day's own where the sentence says
// which half it means and the clock counts 24 hours, else the dial's.
int shownHour(const ClockState& clock, const EverydayQuestion& question, int hour) {
    return clock.clockType == ClockType::twentyFourHour && question.saysHalfOfDay ? hour : dialHour(hour);
}

void sayQuestion(Device& device, const TimeInUseGame& game) { device.speaker.speak(game.question.text()); }

// Right: the cuckoo calls. Wrong: the right time in the answer box, the key
// words marked and the hands at the right time. Where more than one time
// counts, the box says which, right or wrong, until a key.
QuestionEnd judgeAnswer(Device& device, ClockState& clock, TimeInUseGame& game, bool right) {
    Display& display = device.display;
    const EverydayQuestion& question = game.question;
    const std::string span = rightSpan(question);
    (right ? game.rightCount : game.wrongCount) += 1;
    writeHandCounts(display, game.rightCount, game.wrongCount);
    display.copyPage(clock.activePage, clock.sparePage);
    if (right && span.empty()) device.announcer.say("Richtig!");
    if (right) cuckooCall(device, clock, device.sound.soundOff(), 1);
    if (right && span.empty()) return QuestionEnd::answered;

    clearAnswerBox(display);
    display.setColor(right ? rightColour : wrongColour);
    display.writeAt(answerBoxRow - 1, verdictColumn, right ? "Richtig!" : "Falsch!");
    display.setColor(textColour);
    const QuestionTime shown = question.shownTime();
    const int hour = shownHour(clock, question, shown.hour);
    const std::string rightTime =
        span.empty() ? "Richtig ist " + digitsOf(hour, shown.minute) + "." : "Es zählt "_cp + span + ".";
    display.writeAt(answerBoxRow, verdictColumn, rightTime);
    device.announcer.say((right ? "Richtig! " : "Falsch! ") + rightTime);
    if (!right) {
        writeSentence(device, clock, question, true);
        game.hands.setHour = hour;
        game.hands.setMinute = shown.minute;
        drawClockHands(device, clock, game.hands.setHour, game.hands.setMinute);
        showSetTime(device, clock, game.hands);
    }
    display.copyPage(clock.activePage, clock.sparePage);
    const bool quit = waitAfterVerdict(device);
    restoreAnswerBox(display);
    display.copyPage(clock.activePage, clock.sparePage);
    return quit ? QuestionEnd::quit : QuestionEnd::answered;
}

SentenceKind nextKind(Device& device, const ClockState& clock) {
    if (clock.practiseWeaknesses) {
        std::vector<std::string_view> names;
        for (const SentenceKindName& name : sentenceKindNames) names.push_back(name.record);
        return sentenceKindNames[choosePracticeKind(device, timeInUseName, names)].kind;
    }
    const auto index = static_cast<std::size_t>(std::floor(device.random.randomUnit() * sentenceKindCount));
    return sentenceKindNames[std::min(index, sentenceKindCount - 1)].kind;
}

// The hands start at twelve, or at the time now for "in zwanzig Minuten".
void putHandsToStart(Device& device, ClockState& clock, TimeInUseGame& game) {
    const QuestionTime start = game.question.handsStart.value_or(QuestionTime{0, 0});
    game.hands.setHour = start.hour;
    game.hands.setMinute = start.minute;
    drawClockHands(device, clock, game.hands.setHour, game.hands.setMinute);
}

QuestionEnd playQuestion(Device& device, ClockState& clock, TimeInUseGame& game) {
    clock.clockMode = ClockMode::game;
    writeHandPanel(device.display, gameTitle, game.questionNumber, game.rightCount, game.wrongCount);
    game.question = makeEverydayQuestion(device.random, nextKind(device, clock), clock.level, clock.sprechweise);
    putHandsToStart(device, clock, game);
    // Heard, the sentence is written with the judgement.
    if (clock.timeGiven == TimeGiven::read) {
        writeSentence(device, clock, game.question, false);
        device.announcer.say(game.question.text());
    } else {
        clearSentence(device.display);
        device.display.copyPage(clock.activePage, clock.sparePage);
        sayQuestion(device, game);
    }
    // A time about another is set to the minute, or to five minutes dragged.
    const bool span = game.question.earliestMinutes != game.question.latestMinutes;
    game.hands.dragStepMinutes = span ? std::min(5, levelMinuteStep(clock.level)) : levelMinuteStep(clock.level);
    const double askedAt = device.host.monotonicSeconds();
    if (setHandsUntilEnter(device, clock, game.hands, [&] { sayQuestion(device, game); }) == HandsEnd::quit) {
        return QuestionEnd::quit;
    }
    const bool right = answersQuestion(game.question, game.hands.setHour, game.hands.setMinute, clock.clockType);
    recordJudgedQuestion(device, clock,
                         {timeInUseName, timeGivenName(clock), game.question.hour, game.question.minute,
                          std::to_string(game.hands.setHour) + ":" + twoDigits(game.hands.setMinute), right, 0, {},
                          device.host.monotonicSeconds() - askedAt, sentenceKindRecordName(game.question.kind)});
    if (clock.timeGiven == TimeGiven::heard) writeSentence(device, clock, game.question, false);
    return judgeAnswer(device, clock, game, right);
}

}  // namespace

void runTimeInUseGame(Device& device, ClockState& clock) {
    TimeInUseGame game;
    struct Published {
        ~Published() { publishedGame() = {}; }
    } published;
    publishedGame() = {&game.questionNumber, &game.rightCount, &game.wrongCount, &game.question.hour,
                       &game.question.minute, &game.hands.setHour, &game.hands.setMinute, nullptr};
    chooseSetClockSettings(device, clock, gameTitle, timeInUseName);
    if (clock.level != 0 || clock.clockType != ClockType::none) {
        // The clock screen's part of the day would tell the answer's.
        device.display.writeAt(2, 5, std::string(dayPartName(0, 0).size(), ' '));
        device.random.seedRandom(device.clock.secondsSinceMidnight());
        device.screenShown(ScreenKind::setTheClockGame);
        addHandPanelHitAreas(device.keyboard);
        for (game.questionNumber = 1; game.questionNumber <= questionsPerGame; ++game.questionNumber) {
            if (playQuestion(device, clock, game) == QuestionEnd::quit) break;
        }
    }
    recordFinishedGame(device, clock, timeInUseName, timeGivenName(clock), game.rightCount, game.wrongCount,
                       std::nullopt, game.questionNumber > questionsPerGame);
    // The sentence reaches higher than the clock's phrases: it goes from both pages.
    clearSentence(device.display);
    device.display.copyPage(clock.activePage, clock.sparePage);
    clearPhrasesBesideCard(device.display);
    int percent = 0;
    showReportCard(device, {clock.activePage, clock.sparePage}, game.rightCount, game.wrongCount, percent);
}

}  // namespace quendolin
