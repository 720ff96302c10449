// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/hand_setting.h"

#include <array>
#include <string>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr double swingSeconds = 0.25;

struct PanelText {
    int row;
    int column;
    std::string_view text;
};

// The game's title stands above them at row 5.
constexpr std::array<PanelText, 10> panelTexts = {{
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

void printNumberAt(Display& display, int row, int column, int value) {
    display.locate(row, column);
    display.printNumber(value, NumberEnding::none);
}

void setDirection(Device& device, ClockState& clock, HandSetting& hands, Direction direction) {
    hands.direction = direction;
    device.display.setColor(textColour);
    device.display.writeAt(2, 76, clock.directionSigns[static_cast<std::size_t>(direction)]);
    device.display.copyPage(clock.activePage, clock.sparePage);
}

void actOnKey(Device& device, ClockState& clock, HandSetting& hands, KeyPress key) {
    if (hands.drag.follow(key, hands.dragStepMinutes, hands.setHour, hands.setMinute)) {
        drawClockHands(device, clock, hands.setHour, hands.setMinute);
    } else if (key.isExtended(scan::f4)) {
        stepHour(hands.direction, hands.setHour);
        drawClockHands(device, clock, hands.setHour, hands.setMinute);
    } else if (key.isExtended(scan::f5)) {
        stepMinutes(MinuteStep::one, hands.direction, hands.setHour, hands.setMinute);
        drawClockHands(device, clock, hands.setHour, hands.setMinute);
    } else if (key.isExtended(scan::f6)) {
        stepMinutes(MinuteStep::five, hands.direction, hands.setHour, hands.setMinute);
        drawClockHands(device, clock, hands.setHour, hands.setMinute);
    } else if (key.isCharacter('+')) {
        setDirection(device, clock, hands, Direction::forward);
    } else if (key.isCharacter('-')) {
        setDirection(device, clock, hands, Direction::backward);
    }
}

}  // namespace

void addHandPanelHitAreas(Keyboard& keyboard) {
    for (const PanelText& text : panelTexts) addLegend(keyboard, text.row, text.column, text.text);
    // The whole box around "Enter = Antwort" answers.
    keyboard.addHitArea({390, 263, 600, 311, KeyPress::character(chars::enter)});
    keyboard.addHitArea(dialHitArea());
}

void writeHandCounts(Display& display, int rightCount, int wrongCount) {
    display.setColor(textColour);
    printNumberAt(display, 22, 10, rightCount);
    printNumberAt(display, 22, 21, wrongCount);
}

void writeHandPanel(Display& display, std::string_view title, int questionNumber, int rightCount, int wrongCount) {
    display.setColor(textColour);
    if (rightCount == 0 && wrongCount == 0) {
        display.fillBox(40, 263, 220, 311, 0);
        display.fillBox(390, 263, 600, 311, 0);
        display.fillBox(5, legendShadowTop, 170, 235, 4);
        display.fillBox(0, legendFrameTop, 165, 240, 0);
        display.drawBox(0, legendFrameTop, 165, 240, 12);
        display.writeAt(5, 2, title);
        for (const PanelText& text : panelTexts) display.writeAt(text.row, text.column, text.text);
    }
    display.writeAt(7, 2, "Frage: ");
    display.printNumber(questionNumber, NumberEnding::none);
    writeHandCounts(display, rightCount, wrongCount);
}

void showSetTime(Device& device, ClockState& clock, const HandSetting& hands) {
    device.display.setColor(textColour);
    device.display.writeAt(2, 62, Display::formatNumber(hands.setHour) + "." + twoDigits(hands.setMinute) + "  ");
    device.display.copyPage(clock.activePage, clock.sparePage);
}

// The set time is shown before each poll, so that the question's first
// picture has its own.
HandsEnd setHandsUntilEnter(Device& device, ClockState& clock, HandSetting& hands,
                            const std::function<void()>& sayQuestion) {
    hands.lastSwing = device.clock.secondsSinceMidnight();
    for (;;) {
        // The swing's comparison comes first in each pass: after a swing only
        // it can change anything (the set time drawn again is the same), and
        // the poll sleeps to the next swing.
        const double now = device.clock.secondsSinceMidnight();
        if (secondsBetween(hands.lastSwing, now) > swingSeconds) {
            swingPendulum(device, clock);
            hands.lastSwing = now;
            device.keyboard.drawnOnSchedule();
            continue;
        }
        hands.setHour = setHourInRange(clock.clockType, hands.setHour);
        showSetTime(device, clock, hands);
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::escape)) return HandsEnd::quit;
        if (key.isCharacter(chars::enter)) return HandsEnd::answered;
        if (key.isExtended(scan::f7)) sayQuestion();
        actOnKey(device, clock, hands, key);
    }
}

void clearAnswerBox(Display& display) { display.fillBox(390, 263, 600, 311, 0); }

void restoreAnswerBox(Display& display) {
    clearAnswerBox(display);
    display.setColor(textColour);
    for (const PanelText& text : panelTexts) {
        if (text.row == answerBoxRow) display.writeAt(text.row, text.column, text.text);
    }
}

bool waitAfterVerdict(Device& device) {
    Display& display = device.display;
    display.setColor(textColour);
    display.writeAt(25, 2, pressAKey);
    // Any key or a tap anywhere goes on; Esc ends the game.
    const bool quit = device.keyboard.waitToGoOn();
    display.writeAt(25, 2, std::string(pressAKey.size(), ' '));
    return quit;
}

}  // namespace quendolin
