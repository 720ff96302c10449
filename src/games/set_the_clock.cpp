// SPDX-License-Identifier: GPL-3.0-or-later
// "Stell die Uhr!": the time is given in German words and the learner sets
// the hands to it with the clock's own keys.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "clock/hand_drag.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "games/games.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour wrongColour = Colour::lightRed;
constexpr double swingSeconds = 0.25;

struct PanelText {
    int row;
    int column;
    std::string_view text;
};

constexpr std::array<PanelText, 11> panelTexts = {{
    {5, 2, "Stell die Uhr! "},
    {9, 2, "f4 = Stunden"},
    {10, 2, "f5 = Minuten"},
    {11, 2, "f6 = Minuten +/- 5"},
    {13, 2, " +  = vorwärts"_cp},
    {14, 2, " -  = rückwärts"_cp},
    {16, 2, "{ESC} = Aufhören"_cp},
    {17, 2, "f7 = Vorlesen"},
    {21, 52, "←┘"_cp},
    {21, 54, " Enter = Antwort"},
    {20, 9, "Richtig    Falsch"},
}};
// The box of "Enter = Antwort", where a wrong answer's verdict stands until a key.
constexpr int answerBoxRow = 21;
constexpr int verdictColumn = 50;

struct SetClockGame {
    int rightCount = 0;
    int wrongCount = 0;
    int questionNumber = 0;
    int askedHour = 0;
    int askedMinute = 0;
    int setHour = 0;
    int setMinute = 0;
    Direction direction = Direction::forward;
    double lastSwing = 0.0;  // seconds since midnight
    HandDrag drag;
};

// The panel's legend and the answer box press their keys; the hands can be dragged.
void addGameHitAreas(Keyboard& keyboard) {
    for (const PanelText& text : panelTexts) addLegend(keyboard, text.row, text.column, text.text);
    // The whole box around "Enter = Antwort" answers.
    keyboard.addHitArea({390, 263, 600, 311, KeyPress::character(chars::enter)});
    keyboard.addHitArea(dialHitArea());
}

enum class QuestionEnd { answered, quit };

bool twelveHour(const ClockState& clock) { return clock.clockType == ClockType::twelveHour; }

std::string_view timeGivenName(const ClockState& clock) { return clock.timeGiven == TimeGiven::read ? "read" : "heard"; }

void printNumberAt(Display& display, int row, int column, int value) {
    display.locate(row, column);
    display.printNumber(value, NumberEnding::none);
}

// Under "Richtig" and "Falsch", as they stand from each verdict on.
void writeCounts(Display& display, const SetClockGame& game) {
    display.setColor(textColour);
    printNumberAt(display, 22, 10, game.rightCount);
    printNumberAt(display, 22, 21, game.wrongCount);
}

void writePanel(Display& display, const SetClockGame& game) {
    display.setColor(textColour);
    if (game.rightCount == 0 && game.wrongCount == 0) {
        display.fillBox(40, 263, 220, 311, 0);
        display.fillBox(390, 263, 600, 311, 0);
        display.fillBox(5, legendShadowTop, 170, 235, 4);
        display.fillBox(0, legendFrameTop, 165, 240, 0);
        display.drawBox(0, legendFrameTop, 165, 240, 12);
        for (const PanelText& text : panelTexts) display.writeAt(text.row, text.column, text.text);
    }
    display.writeAt(7, 2, "Frage: ");
    display.printNumber(game.questionNumber, NumberEnding::none);
    writeCounts(display, game);
}

void showSetTime(Device& device, ClockState& clock, const SetClockGame& game) {
    device.display.setColor(textColour);
    device.display.writeAt(2, 62,
            Display::formatNumber(game.setHour) + "." + twoDigits(game.setMinute) + "  ");
    device.display.copyPage(clock.activePage, clock.sparePage);
}

void setDirection(Device& device, ClockState& clock, SetClockGame& game, Direction direction) {
    game.direction = direction;
    device.display.setColor(textColour);
    device.display.writeAt(2, 76, clock.directionSigns[static_cast<std::size_t>(direction)]);
    device.display.copyPage(clock.activePage, clock.sparePage);
}

void actOnKey(Device& device, ClockState& clock, SetClockGame& game, KeyPress key) {
    if (game.drag.follow(key, levelMinuteStep(clock.level), game.setHour, game.setMinute)) {
        drawClockHands(device, clock, game.setHour, game.setMinute);
    } else if (key.isExtended(scan::f4)) {
        stepHour(game.direction, game.setHour);
        drawClockHands(device, clock, game.setHour, game.setMinute);
    } else if (key.isExtended(scan::f5)) {
        stepMinutes(MinuteStep::one, game.direction, game.setHour, game.setMinute);
        drawClockHands(device, clock, game.setHour, game.setMinute);
    } else if (key.isExtended(scan::f6)) {
        stepMinutes(MinuteStep::five, game.direction, game.setHour, game.setMinute);
        drawClockHands(device, clock, game.setHour, game.setMinute);
    } else if (key.isCharacter('+')) {
        setDirection(device, clock, game, Direction::forward);
    } else if (key.isCharacter('-')) {
        setDirection(device, clock, game, Direction::backward);
    }
}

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
    display.fillBox(390, 263, 600, 311, 0);
    display.setColor(wrongColour);
    display.writeAt(answerBoxRow - 1, verdictColumn, "Falsch!");
    display.setColor(textColour);
    const bool sameHands = game.setMinute == game.askedMinute && game.setHour % 12 == game.askedHour % 12;
    if (!twelveHour(clock) && sameHands) {
        const auto lines = halfOfTheDay(game.askedHour, game.askedMinute, game.setHour);
        display.writeAt(answerBoxRow, verdictColumn, lines[0]);
        display.writeAt(answerBoxRow + 1, verdictColumn, lines[1]);
        device.announcer.say("Falsch! " + lines[0] + ", " + lines[1]);
    } else {
        const std::string right = "Richtig ist " + digitsOf(game.askedHour, game.askedMinute) + ".";
        display.writeAt(answerBoxRow, verdictColumn, right);
        device.announcer.say("Falsch! " + right);
    }
}

// The box says "Enter = Antwort" again for the next question.
void restoreAnswerBox(Display& display) {
    display.fillBox(390, 263, 600, 311, 0);
    display.setColor(textColour);
    for (const PanelText& text : panelTexts) {
        if (text.row == answerBoxRow) display.writeAt(text.row, text.column, text.text);
    }
}

// Right: the count goes up and the cuckoo calls. Wrong: the count goes up,
// the verdict stands in the answer box and the hands and the digits jump to
// the asked time until a key is pressed; ESC there ends the game as
// everywhere else.
QuestionEnd judgeAnswer(Device& device, ClockState& clock, SetClockGame& game) {
    Display& display = device.display;
    QuestionEnd end = QuestionEnd::answered;
    if (game.setHour == game.askedHour && game.setMinute == game.askedMinute) {
        ++game.rightCount;
        writeCounts(display, game);
        device.announcer.say("Richtig!");
        display.copyPage(clock.activePage, clock.sparePage);
        cuckooCall(device, clock, device.sound.soundOff(), 1);
    } else {
        ++game.wrongCount;
        writeCounts(display, game);
        showWrongVerdict(device, clock, game);
        game.setHour = game.askedHour;
        game.setMinute = game.askedMinute;
        drawClockHands(device, clock, game.setHour, game.setMinute);
        showSetTime(device, clock, game);
        display.setColor(textColour);
        display.writeAt(25, 2, pressAKey);
        device.keyboard.waitForKey(0);
        // The next question starts with no key pending.
        for (KeyPress key = device.keyboard.pollKey(); !key.isNone(); key = device.keyboard.pollKey()) {
            if (key.isCharacter(chars::escape)) end = QuestionEnd::quit;
        }
        display.writeAt(25, 2, std::string(pressAKey.size(), ' '));
        restoreAnswerBox(display);
    }
    display.copyPage(clock.activePage, clock.sparePage);
    return end;
}

// The hands start at twelve, or at noon for an afternoon question.
void putHandsToStart(Device& device, ClockState& clock, SetClockGame& game) {
    game.setMinute = 0;
    game.setHour = twelveHour(clock) && game.askedHour >= 12 ? 12 : 0;
    drawClockHands(device, clock, game.setHour, game.setMinute);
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

// The pendulum swings while the learner thinks. The set time is shown
// before each poll, so that the question's first picture has its own.
QuestionEnd setHandsUntilEnter(Device& device, ClockState& clock, SetClockGame& game) {
    game.lastSwing = device.clock.secondsSinceMidnight();
    for (;;) {
        game.setHour = setHourInRange(clock.clockType, game.setHour);
        showSetTime(device, clock, game);
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::escape)) return QuestionEnd::quit;
        if (key.isCharacter(chars::enter)) return QuestionEnd::answered;
        if (key.isExtended(scan::f7)) sayAskedTime(device, clock, game);
        actOnKey(device, clock, game, key);
        const double now = device.clock.secondsSinceMidnight();
        if (secondsBetween(game.lastSwing, now) > swingSeconds) {
            swingPendulum(device, clock);
            game.lastSwing = now;
        }
    }
}

QuestionEnd playQuestion(Device& device, ClockState& clock, SetClockGame& game) {
    clock.clockMode = ClockMode::game;
    writePanel(device.display, game);
    // The hands' start draws nothing at random: the time is chosen before it.
    const QuestionTime asked = clock.practiseWeaknesses && clock.level != 0
                                   ? choosePracticeTime(device, clock, setTheClockName, true)
                                   : chooseQuestionTime(device.random, clock.level, clock.clockType, game.askedMinute);
    game.askedHour = asked.hour;
    game.askedMinute = asked.minute;
    putHandsToStart(device, clock, game);
    giveAskedTime(device, clock, game);
    const double askedAt = device.host.monotonicSeconds();
    if (setHandsUntilEnter(device, clock, game) == QuestionEnd::quit) return QuestionEnd::quit;
    recordJudgedQuestion(device, clock,
                         {setTheClockName, timeGivenName(clock), asked.hour, asked.minute,
                          std::to_string(game.setHour) + ":" + twoDigits(game.setMinute),
                          game.setHour == game.askedHour && game.setMinute == game.askedMinute, 0, {},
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
                       &game.askedMinute,    &game.setHour,    &game.setMinute,  nullptr};
    // Nothing chosen at all: no questions, and the card shows nothing.
    chooseSetClockSettings(device, clock);
    if (clock.level != 0 || clock.clockType != ClockType::none) {
        device.random.seedRandom(device.clock.secondsSinceMidnight());
        device.screenShown(ScreenKind::setTheClockGame);
        addGameHitAreas(device.keyboard);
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
