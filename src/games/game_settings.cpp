// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels before each game: difficulty level, 12- or 24-hour
// clock and, for the quiz, the answer mode; and what a level means for the
// minutes asked.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"
#include "scoring/progress_screen.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour boxColour = Colour::white;
constexpr Colour markColour = Colour::lightGreen;
constexpr int boxLeft = 10;
constexpr int boxRight = 20;
constexpr int boxHeight = 8;
constexpr int optionSpacing = 14;

// The boxes of one question: option i (from 1) has its top at
// firstTop + 14 i, in the text row of that option.
struct PanelQuestion {
    int firstTop;
    int options;
};

constexpr PanelQuestion setClockLevels = {100, levelCount};
constexpr PanelQuestion setClockTypes = {198, 2};
constexpr PanelQuestion quizLevels = {86, levelCount};
constexpr PanelQuestion quizTypes = {184, 2};
constexpr PanelQuestion quizAnswers = {240, 2};

struct PanelText {
    int row;
    int column;
    std::string_view text;
};

constexpr std::string_view enterSign = "←┘"_cp;

// The game's title stands above them at row 5.
constexpr std::array<PanelText, 11> setClockTexts = {{
    {7, 2, "Schwierigkeitsgrad:"},
    {9, 5, "Volle Stunden"},
    {10, 5, "Halbe Stunden"},
    {11, 5, "Viertelstunden "},
    {12, 5, "Alle 5 Minuten"},
    {13, 5, "Jede Minute"},
    {15, 2, "Welche Art von Uhr?"},
    {16, 5, "12-Stunden-Uhr"},
    {17, 5, "24-Stunden-Uhr"},
    {21, 52, enterSign},
    {21, 54, " Enter = Deine Wahl"},
}};

constexpr std::array<PanelText, 15> quizTexts = {{
    {5, 2, quizQuestion},
    {7, 2, "Schwierigkeitsgrad:"},
    {8, 5, "Volle Stunden"},
    {9, 5, "Halbe Stunden"},
    {10, 5, "Viertelstunden "},
    {11, 5, "Alle 5 Minuten"},
    {12, 5, "Jede Minute"},
    {14, 2, "Welche Art von Uhr?"},
    {15, 5, "12-Stunden-Uhr"},
    {16, 5, "24-Stunden-Uhr"},
    {18, 2, "Antwort?"},
    {19, 5, "Schreiben"},
    {20, 5, "Wählen   "_cp},
    {21, 52, enterSign},
    {21, 54, " Enter = Deine Wahl"},
}};

// The rows of the clock's key legend, blanked so the quiz can use the frame.
constexpr int legendFirstRow = 4;
constexpr int legendLastRow = 17;
constexpr int legendWidth = 19;

// Minutes by level: `choices` equally likely multiples of `step`.
struct LevelMinutes {
    int choices;
    int step;
};
constexpr std::array<LevelMinutes, levelCount + 1> levelMinutes = {{
    {1, 0},   // none chosen: not drawn
    {1, 0},   // "Volle Stunden"
    {2, 30},  // "Halbe Stunden"
    {4, 15},  // "Viertelstunden"
    {12, 5},  // "Alle 5 Minuten"
    {60, 1},  // "Jede Minute"
}};

int boxTop(PanelQuestion question, int option) { return question.firstTop + optionSpacing * option; }

void drawBoxes(Display& display, PanelQuestion question) {
    for (int option = 1; option <= question.options; ++option) {
        const int top = boxTop(question, option);
        display.drawBox(boxLeft, top, boxRight, top + boxHeight, boxColour);
    }
}

// The option's words, as its row of the panel holds them, without blanks at the ends.
std::string_view optionLabel(std::span<const PanelText> texts, PanelQuestion question, int option) {
    const int row = boxTop(question, option) / cellHeight + 1;
    for (const PanelText& text : texts) {
        if (text.row != row) continue;
        std::string_view label = text.text;
        while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
        return label;
    }
    return {};
}

// Empties every box of the question, then fills the one of `option` (none
// for 0), which a screen reader hears.
void markOption(Device& device, std::span<const PanelText> texts, PanelQuestion question, int option) {
    Display& display = device.display;
    if (option >= 1) device.announcer.say(optionLabel(texts, question, option));
    for (int other = 1; other <= question.options; ++other) {
        const int top = boxTop(question, other);
        display.fillBox(boxLeft, top, boxRight, top + boxHeight, 0);
        display.drawBox(boxLeft, top, boxRight, top + boxHeight, boxColour);
    }
    if (option >= 1) {
        const int top = boxTop(question, option);
        display.fillBox(boxLeft, top, boxRight, top + boxHeight, markColour);
    }
}

void writeTexts(Display& display, const auto& texts) {
    display.setColor(textColour);
    for (const PanelText& text : texts) display.writeAt(text.row, text.column, text.text);
}

void blankLegendRows(Display& display) {
    display.setColor(textColour);
    const std::string blanks(legendWidth, ' ');
    for (int row = legendFirstRow; row <= legendLastRow; ++row) display.writeAt(row, 2, blanks);
}

// A tap on an option's row chooses that option; 0 for any other pointer event.
struct OptionTap {
    TapTracker rows;
    int option(KeyPress key, PanelQuestion question) {
        const int row = rows.tapped(key, key.y / cellHeight + 1);
        for (int option = 1; option <= question.options && row != 0; ++option) {
            if (boxTop(question, option) / cellHeight + 1 == row) return option;
        }
        return 0;
    }
};

bool isEnter(KeyPress key) { return key.isCharacter(chars::enter); }
bool isEscape(KeyPress key) { return key.isCharacter(chars::escape); }

int nextLevel(int level) { return level % levelCount + 1; }

ClockType nextClockType(ClockType type) {
    return type == ClockType::twelveHour ? ClockType::twentyFourHour : ClockType::twelveHour;
}

// A red shadow, a dark face and a light red frame, over the key legend's place.
void drawPanelFrame(Display& display, int bottom) {
    display.fillBox(5, legendShadowTop, 170, bottom - 5, 4);
    display.fillBox(0, legendFrameTop, 165, bottom, 0);
    display.drawBox(0, legendFrameTop, 165, bottom, 12);
}

// The game's panel covers the lower band's credits panels, frames included.
void eraseCreditsPanels(Display& display) {
    display.fillBox(40, 263, 220, 311, 0);
    display.fillBox(390, 263, 600, 311, 0);
}

// How the time is given, between the two questions: two boxes marked like
// the panel's options, switched with f7 in either question.
constexpr int timeGivenRow = 14;
constexpr int timeGivenBoxTop = 184;
constexpr std::array<int, 2> timeGivenBoxLefts = {28, 84};  // read, heard

void writeTimeGiven(Display& display, TimeGiven given) {
    display.setColor(textColour);
    display.writeAt(timeGivenRow, 2, "f7");
    display.writeAt(timeGivenRow, 6, "Lesen");
    display.writeAt(timeGivenRow, 13, "Hören"_cp);
    for (std::size_t option = 0; option < timeGivenBoxLefts.size(); ++option) {
        const int left = timeGivenBoxLefts[option];
        const bool chosen = (option == 0) == (given == TimeGiven::read);
        const int right = left + boxRight - boxLeft;
        const int bottom = timeGivenBoxTop + boxHeight;
        display.fillBox(left, timeGivenBoxTop, right, bottom, 0);
        display.drawBox(left, timeGivenBoxTop, right, bottom, boxColour);
        if (chosen) display.fillBox(left, timeGivenBoxTop, right, bottom, markColour);
    }
}

// The line for how the questions are drawn, in the lower band's right panel
// under the Enter line; the games' own lines take its place.
constexpr int practiceRow = 22;
constexpr int practiceColumn = 54;
constexpr std::string_view practiceRandom = "f8 = Üben: Zufall   "_cp;
constexpr std::string_view practiceWeak = "f8 = Üben: Schwächen"_cp;

// The progress screen's key, over the Enter line.
constexpr int progressRow = 20;
constexpr std::string_view progressKey = "f9 = Fortschritt";

void writePractice(Display& display, bool weak) {
    display.setColor(textColour);
    display.writeAt(practiceRow, practiceColumn, weak ? practiceWeak : practiceRandom);
    display.writeAt(progressRow, practiceColumn, progressKey);
}

void erasePractice(Display& display) {
    display.writeAt(practiceRow, practiceColumn, std::string(practiceWeak.size(), ' '));
    display.writeAt(progressRow, practiceColumn, std::string(progressKey.size(), ' '));
}

// The legend's entries answer taps; the panel hands on the pointer for its options.
void addPanelHitAreas(Keyboard& keyboard, bool timeGivenKey) {
    addLegend(keyboard, 21, 52, std::string(enterSign) + " Enter = Deine Wahl");
    // The whole line of the two boxes, "f7" to "Hören", is f7's entry.
    if (timeGivenKey) addLegend(keyboard, timeGivenRow, 2, "f7 = Lesen Hören"_cp);
    addLegend(keyboard, practiceRow, practiceColumn, practiceWeak);
    addLegend(keyboard, progressRow, practiceColumn, progressKey);
    keyboard.addHitArea({1, 51, 164, 20 * cellHeight - 1, HitArea::handOnPointer()});
}

// f9 shows the progress screen and comes back to the panel as it was.
bool showedProgress(Device& device, KeyPress key, bool timeGivenKey) {
    if (!key.isExtended(scan::f9)) return false;
    showProgress(device, ScreenKind::gameSettings);
    addPanelHitAreas(device.keyboard, timeGivenKey);
    return true;
}

// f8 switches between drawing at random and coming back to what was hard.
bool switchedPractice(Device& device, ClockState& clock, KeyPress key) {
    if (!key.isExtended(scan::f8)) return false;
    clock.practiseWeaknesses = !clock.practiseWeaknesses;
    writePractice(device.display, clock.practiseWeaknesses);
    device.announcer.say(clock.practiseWeaknesses ? std::string_view("Üben: Schwächen"_cp)
                                                  : std::string_view("Üben: Zufall"_cp));
    return true;
}

void drawSetClockPanel(Display& display, std::string_view title) {
    eraseCreditsPanels(display);
    drawPanelFrame(display, 240);
    drawBoxes(display, setClockLevels);
    drawBoxes(display, setClockTypes);
    writeTexts(display, setClockTexts);
    display.writeAt(5, 2, title);
}

// Built on page 1 while page 0 stays in view, then shown; it reaches lower
// than the legend frame.
void drawQuizPanel(Display& display) {
    display.copyPage(1, 0);
    display.setPages(1, 0);
    blankLegendRows(display);
    drawPanelFrame(display, 300);
    drawBoxes(display, quizLevels);
    drawBoxes(display, quizTypes);
    drawBoxes(display, quizAnswers);
    writeTexts(display, quizTexts);
    display.setPages(1, 1);
}

// Back to the clock screen with an empty legend frame on both pages; the
// taller panel lived only on page 1.
void leaveQuizPanel(Display& display, ClockState& clock) {
    display.setPages(0, 1);
    blankLegendRows(display);
    clock.activePage = 0;
    clock.sparePage = 1;
    display.copyPage(0, 1);
    display.setPages(0, 0);
}

// The answer-mode boxes are options 1 and 2 for modes 0 and 1.
int answerOption(AnswerMode mode) { return static_cast<int>(mode) + 1; }

GameReadBack published;

}  // namespace

GameReadBack& publishedGame() { return published; }
GameReadBack gameReadBack() { return published; }

int levelMinuteStep(int level) {
    if (level < 1 || level > levelCount) return 60;
    const LevelMinutes& minutes = levelMinutes[static_cast<std::size_t>(level)];
    return minutes.step == 0 ? 60 : minutes.step;
}

int randomMinuteForLevel(RandomGenerator& random, int level, int previousMinute) {
    if (level < 1 || level > levelCount) return previousMinute;
    const LevelMinutes& minutes = levelMinutes[static_cast<std::size_t>(level)];
    if (minutes.choices == 1) return 0;
    return static_cast<int>(std::floor(random.randomUnit() * minutes.choices)) * minutes.step;
}

bool minuteAskedAtLevel(int level, int minute) {
    if (level < 1 || level > levelCount) return false;
    const LevelMinutes& minutes = levelMinutes[static_cast<std::size_t>(level)];
    if (minutes.choices == 1) return minute == 0;
    return minute % minutes.step == 0 && minute / minutes.step < minutes.choices;
}

namespace {

void chooseSetClockOptions(Device& device, ClockState& clock, std::string_view title) {
    Display& display = device.display;
    drawSetClockPanel(display, title);
    device.screenShown(ScreenKind::gameSettings);
    addPanelHitAreas(device.keyboard, true);
    OptionTap tap;
    clock.level = 0;
    clock.clockType = ClockType::none;
    clock.timeGiven = TimeGiven::read;
    clock.practiseWeaknesses = false;
    writeTimeGiven(display, clock.timeGiven);
    writePractice(display, clock.practiseWeaknesses);

    // f7 switches between reading and hearing the time in both questions.
    const auto switchedTimeGiven = [&](KeyPress key) {
        if (!key.isExtended(scan::f7)) return false;
        clock.timeGiven = clock.timeGiven == TimeGiven::read ? TimeGiven::heard : TimeGiven::read;
        writeTimeGiven(display, clock.timeGiven);
        device.announcer.say(clock.timeGiven == TimeGiven::read ? std::string_view("Lesen")
                                                                : std::string_view("Hören"_cp));
        return true;
    };
    // The level: Enter goes on, ESC leaves at once, any other key marks the next.
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEnter(key)) break;
        if (isEscape(key)) return;
        if (switchedTimeGiven(key) || switchedPractice(device, clock, key) || showedProgress(device, key, true)) continue;
        if (key.isPointer()) {
            if (const int option = tap.option(key, setClockLevels))
                markOption(device, setClockTexts, setClockLevels, clock.level = option);
            continue;
        }
        clock.level = nextLevel(clock.level);
        markOption(device, setClockTexts, setClockLevels, clock.level);
    }
    // The clock type: Enter or ESC leaves.
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEnter(key) || isEscape(key)) return;
        if (switchedTimeGiven(key) || switchedPractice(device, clock, key) || showedProgress(device, key, true)) continue;
        if (key.isPointer()) {
            if (const int option = tap.option(key, setClockTypes)) {
                clock.clockType = static_cast<ClockType>(option);
                markOption(device, setClockTexts, setClockTypes, option);
            }
            continue;
        }
        clock.clockType = nextClockType(clock.clockType);
        markOption(device, setClockTexts, setClockTypes, static_cast<int>(clock.clockType));
    }
}

}  // namespace

void chooseSetClockSettings(Device& device, ClockState& clock, std::string_view title) {
    chooseSetClockOptions(device, clock, title);
    erasePractice(device.display);
}

void chooseQuizSettings(Device& device, ClockState& clock, AnswerMode& answerMode) {
    Display& display = device.display;
    drawQuizPanel(display);
    device.screenShown(ScreenKind::gameSettings);
    addPanelHitAreas(device.keyboard, false);
    OptionTap tap;
    clock.level = 0;
    clock.clockType = ClockType::none;
    answerMode = AnswerMode::none;
    clock.practiseWeaknesses = false;
    writePractice(display, clock.practiseWeaknesses);

    const auto cancel = [&] {
        clock.level = 0;
        clock.clockType = ClockType::none;
        answerMode = AnswerMode::none;
        leaveQuizPanel(display, clock);
    };

    // The level: Enter with nothing marked marks the first.
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEscape(key)) return cancel();
        if (switchedPractice(device, clock, key) || showedProgress(device, key, false)) continue;
        if (isEnter(key) && clock.level != 0) break;
        if (key.isPointer()) {
            if (const int option = tap.option(key, quizLevels))
                markOption(device, quizTexts, quizLevels, clock.level = option);
            continue;
        }
        clock.level = nextLevel(clock.level);
        markOption(device, quizTexts, quizLevels, clock.level);
    }
    // The clock type, then the answer mode: Enter counts only once one is marked.
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEscape(key)) return cancel();
        if (switchedPractice(device, clock, key) || showedProgress(device, key, false)) continue;
        if (isEnter(key)) {
            if (clock.clockType != ClockType::none) break;
            continue;
        }
        if (key.isPointer()) {
            if (const int option = tap.option(key, quizTypes)) {
                clock.clockType = static_cast<ClockType>(option);
                markOption(device, quizTexts, quizTypes, option);
            }
            continue;
        }
        clock.clockType = nextClockType(clock.clockType);
        markOption(device, quizTexts, quizTypes, static_cast<int>(clock.clockType));
    }
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEscape(key)) return cancel();
        if (switchedPractice(device, clock, key) || showedProgress(device, key, false)) continue;
        if (isEnter(key)) {
            if (answerMode != AnswerMode::none) break;
            continue;
        }
        if (key.isPointer()) {
            if (const int option = tap.option(key, quizAnswers)) {
                answerMode = static_cast<AnswerMode>(option - 1);
                markOption(device, quizTexts, quizAnswers, option);
            }
            continue;
        }
        answerMode = answerMode == AnswerMode::typing ? AnswerMode::choosing : AnswerMode::typing;
        markOption(device, quizTexts, quizAnswers, answerOption(answerMode));
    }
    leaveQuizPanel(display, clock);
}

}  // namespace quendolin
