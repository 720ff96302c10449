// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panels before each game: difficulty level, 12- or 24-hour
// clock and, for the quiz, the answer mode; and what a level means for the
// minutes asked.
#include <array>
#include <cmath>
#include <optional>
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
        if (text.row == row) return text.text;
    }
    return {};
}

// Empties every box of the question, then fills the one of `option` (none for 0).
void markOption(Display& display, PanelQuestion question, int option) {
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

bool isEnter(KeyPress key) { return key.isCharacter(chars::enter); }
bool isEscape(KeyPress key) { return key.isCharacter(chars::escape); }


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

// The Enter line, whose tap starts the game with what is marked, and the way
// back to the clock in the lower band's left box.
constexpr int enterRow = 21;
constexpr int enterColumn = 52;
constexpr int enterColumns = 21;  // the sign, a blank and " Enter = Deine Wahl"
constexpr int escapeRow = 21;
constexpr int escapeColumn = 7;
constexpr std::string_view escapeLine = "ESC = zurück"_cp;

// The legend's entries answer taps; the panel hands on the pointer for its
// options and its Enter line.
void addPanelHitAreas(Keyboard& keyboard, bool timeGivenKey) {
    keyboard.addHitArea(cellArea(enterRow, enterColumn, enterColumns, HitArea::handOnPointer()));
    addLegend(keyboard, escapeRow, escapeColumn, escapeLine);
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

// One group of a panel's options: its title, its boxes, the option marked
// (0 for none), and whether Enter with none marked marks the first (the
// level) or waits for a mark.
struct OptionGroup {
    PanelText title;
    PanelQuestion question;
    int marked = 0;
    bool enterMarksFirst = false;
};

// The group that keys answer has its title in another colour.
constexpr Colour activeTitleColour = Colour::yellow;

void writeGroupTitles(Display& display, std::span<const OptionGroup> groups, std::size_t active) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        display.setColor(g == active ? activeTitleColour : textColour);
        display.writeAt(groups[g].title.row, groups[g].title.column, groups[g].title.text);
    }
    display.setColor(textColour);
}

// Where a tap on the panel lands: a text row of the options, the Enter line, or nothing.
constexpr int enterPlace = 100;
int panelPlaceAt(KeyPress key) {
    const int row = key.y / cellHeight + 1;
    const int column = key.x / cellWidth + 1;
    if (row == enterRow && column >= enterColumn && column < enterColumn + enterColumns) return enterPlace;
    return key.x <= 164 ? row : 0;
}

enum class PanelEnd { start, leave };

// The panel's groups until the game starts or ESC leaves the panel. Keys
// take the groups in turn: any key but Enter and ESC marks the active
// group's next option; Enter goes on to the next group once one is marked
// (in the level's group it marks the first), and on the last starts the game. A tap marks any
// option of any group, which becomes the active one; a tap on the Enter line
// starts the game with what is marked, or makes the first group with nothing
// marked the active one. `otherKey` takes the panel's other keys first (f7,
// f8, f9), answering whether it did.
template <typename OtherKey>
PanelEnd chooseOptions(Device& device, std::span<const PanelText> texts, std::span<OptionGroup> groups,
                       OtherKey otherKey) {
    Display& display = device.display;
    std::size_t active = 0;
    for (const OptionGroup& group : groups) markOption(display, group.question, group.marked);
    writeGroupTitles(display, groups, active);
    TapTracker tap;
    const auto firstUnmarked = [&] {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].marked == 0) return g;
        }
        return groups.size();
    };
    // The option marked is what a screen reader hears.
    const auto mark = [&](std::size_t g, int option) {
        groups[g].marked = option;
        markOption(display, groups[g].question, option);
        if (option >= 1) device.announcer.say(optionLabel(texts, groups[g].question, option));
    };
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (isEscape(key)) return PanelEnd::leave;
        if (otherKey(key)) continue;
        if (key.isPointer()) {
            const int place = tap.tapped(key, panelPlaceAt(key));
            if (place == enterPlace) {
                const std::size_t missing = firstUnmarked();
                if (missing == groups.size()) return PanelEnd::start;
                active = missing;
            }
            for (std::size_t g = 0; g < groups.size() && place != 0 && place != enterPlace; ++g) {
                for (int option = 1; option <= groups[g].question.options; ++option) {
                    if (boxTop(groups[g].question, option) / cellHeight + 1 != place) continue;
                    mark(g, option);
                    active = g;
                }
            }
            writeGroupTitles(display, groups, active);
            continue;
        }
        OptionGroup& group = groups[active];
        if (isEnter(key) && group.marked != 0) {
            if (active + 1 == groups.size()) return PanelEnd::start;
            ++active;
            writeGroupTitles(display, groups, active);
            continue;
        }
        if (isEnter(key) && !group.enterMarksFirst) continue;
        mark(active, group.marked % group.question.options + 1);
    }
}

// The learner's last choices for a game, as the record keeps them.
struct LastChoices {
    int level = 0;
    ClockType clockType = ClockType::none;
    std::string mode;
    bool practiseWeaknesses = false;
};

LastChoices lastChoices(Device& device, std::string_view game) {
    const std::string prefix(game);
    LastChoices choices;
    if (const auto level = device.record.setting(prefix + ".level")) {
        if (level->size() == 1 && (*level)[0] >= '1' && (*level)[0] <= '0' + levelCount) choices.level = (*level)[0] - '0';
    }
    if (const auto hours = device.record.setting(prefix + ".clock-hours")) {
        if (*hours == "12") choices.clockType = ClockType::twelveHour;
        if (*hours == "24") choices.clockType = ClockType::twentyFourHour;
    }
    choices.mode = device.record.setting(prefix + ".mode").value_or("");
    choices.practiseWeaknesses = device.record.setting(prefix + ".practice") == std::optional<std::string>("weak");
    return choices;
}

void writeEscapeLine(Display& display) {
    display.setColor(textColour);
    display.writeAt(escapeRow, escapeColumn, escapeLine);
}

void chooseSetClockOptions(Device& device, ClockState& clock, std::string_view title, std::string_view game) {
    Display& display = device.display;
    // Read first: the page may wait for its record, and the panel then comes with its marks.
    const LastChoices last = lastChoices(device, game);
    drawSetClockPanel(display, title);
    writeEscapeLine(display);
    device.screenShown(ScreenKind::gameSettings);
    addPanelHitAreas(device.keyboard, true);
    clock.timeGiven = last.mode == "heard" ? TimeGiven::heard : TimeGiven::read;
    clock.practiseWeaknesses = last.practiseWeaknesses;
    writeTimeGiven(display, clock.timeGiven);
    writePractice(display, clock.practiseWeaknesses);

    // f7 switches between reading and hearing the time in both questions.
    const auto otherKey = [&](KeyPress key) {
        if (key.isExtended(scan::f7)) {
            clock.timeGiven = clock.timeGiven == TimeGiven::read ? TimeGiven::heard : TimeGiven::read;
            writeTimeGiven(display, clock.timeGiven);
            device.announcer.say(clock.timeGiven == TimeGiven::read ? std::string_view("Lesen")
                                                                    : std::string_view("Hören"_cp));
            return true;
        }
        return switchedPractice(device, clock, key) || showedProgress(device, key, true);
    };
    std::array<OptionGroup, 2> groups = {{
        {setClockTexts[0], setClockLevels, last.level, true},
        {setClockTexts[6], setClockTypes, static_cast<int>(last.clockType), false},
    }};
    const bool started = chooseOptions(device, setClockTexts, groups, otherKey) == PanelEnd::start;
    // Left with ESC: no questions, and the card shows nothing.
    clock.level = started ? groups[0].marked : 0;
    clock.clockType = started ? static_cast<ClockType>(groups[1].marked) : ClockType::none;
    display.writeAt(escapeRow, escapeColumn, std::string(escapeLine.size(), ' '));
}

}  // namespace

void chooseSetClockSettings(Device& device, ClockState& clock, std::string_view title, std::string_view game) {
    chooseSetClockOptions(device, clock, title, game);
    erasePractice(device.display);
}

void chooseQuizSettings(Device& device, ClockState& clock, AnswerMode& answerMode) {
    Display& display = device.display;
    const LastChoices last = lastChoices(device, quizName);
    drawQuizPanel(display);
    writeEscapeLine(display);
    device.screenShown(ScreenKind::gameSettings);
    addPanelHitAreas(device.keyboard, false);
    clock.practiseWeaknesses = last.practiseWeaknesses;
    writePractice(display, clock.practiseWeaknesses);
    const int lastMode = last.mode == "typing" ? answerOption(AnswerMode::typing)
                         : last.mode == "choosing" ? answerOption(AnswerMode::choosing)
                                                   : 0;
    std::array<OptionGroup, 3> groups = {{
        {quizTexts[1], quizLevels, last.level, true},
        {quizTexts[7], quizTypes, static_cast<int>(last.clockType), false},
        {quizTexts[10], quizAnswers, lastMode, false},
    }};
    const auto otherKey = [&](KeyPress key) {
        return switchedPractice(device, clock, key) || showedProgress(device, key, false);
    };
    if (chooseOptions(device, quizTexts, groups, otherKey) == PanelEnd::start) {
        clock.level = groups[0].marked;
        clock.clockType = static_cast<ClockType>(groups[1].marked);
        answerMode = static_cast<AnswerMode>(groups[2].marked - 1);
    } else {
        clock.level = 0;
        clock.clockType = ClockType::none;
        answerMode = AnswerMode::none;
    }
    leaveQuizPanel(display, clock);
}

}  // namespace quendolin
