// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures_game/measures_game.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "conversion/mesurio.h"
#include "conversion/mesurio_screen.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "conversion/measure_sentences.h"
#include "scoring/practice_boxes.h"
#include "scoring/report_card.h"

namespace quendolin {

namespace {

// Layout of the game on the 80 columns of the graphics screen, where the report card stands too.
constexpr int headingRow = 2;
constexpr int sentenceRow = 6;
constexpr int firstOptionRow = 11;
constexpr int judgementRow = 20;
constexpr int conversionRow = 21;
constexpr int pressAKeyRow = 23;
constexpr int legendRow = 25;
constexpr int optionColumn = 30;
constexpr int optionCount = 4;
constexpr std::size_t lineWidth = 80;

void writeLine(Display& display, int row, std::string_view text, Colour foreground = Colour::white,
               Colour background = Colour::black) {
    std::string line(text.substr(0, lineWidth));
    const std::size_t left = (lineWidth - line.size()) / 2;
    line.insert(0, left, ' ');
    line.resize(lineWidth, ' ');
    display.writeAt(row, 1, line, foreground, background);
}

// A sentence on two lines where it is longer than one.
void writeSentence(Display& display, std::string_view sentence) {
    std::string_view first = sentence;
    std::string_view second;
    if (sentence.size() > lineWidth - 2) {
        const std::size_t cut = sentence.rfind(' ', lineWidth - 2);
        first = sentence.substr(0, cut);
        second = sentence.substr(cut + 1);
    }
    writeLine(display, sentenceRow, first, Colour::yellow);
    writeLine(display, sentenceRow + 1, second, Colour::yellow);
}

// Settings

constexpr std::string_view settingsLegend = " Enter Start    ESC zurück"_cp;
constexpr int settingsColumn = 28;
struct SettingLine {
    int row;
    std::string_view key;
    std::uint8_t scanCode;
    std::array<std::string_view, 2> choices;
};
constexpr std::array<SettingLine, 2> settingLines = {{
    {10, "f7  ", scan::f7, {"Lesen", "Hören"_cp}},
    {12, "f6  ", scan::f6, {"Wählen"_cp, "Tippen"}},
}};
constexpr int settingsLegendRow = 15;

// Under the panel: how the sentences write and say their measures.
constexpr std::array<std::string_view, 6> notationHelp = {
    "German writes a decimal comma and a blank before the unit: 1,80 m, 2,50 Euro.",
    "It says 1,8 \"eins Komma acht\", but a height 1,80 m \"eins achtzig\",",
    "a price 2,50 Euro \"zwei Euro fünfzig\" and 0,99 Euro \"neunundneunzig Cent\"."_cp,
    "At a market ein Pfund is 500 g and ein Zentner 50 kg; in a café or a pub"_cp,
    "ein Viertel is 0,25 l and ein halber Liter 0,5 l. 130 km/h is \"hundertdreißig"_cp,
    "Stundenkilometer\", 6 l/100 km \"sechs Liter auf hundert Kilometer\".",
};
constexpr int notationHelpRow = 18;

void drawSettings(Display& display, const MeasuresGameSettings& settings) {
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    writeLine(display, headingRow, measuresGameName, Colour::white, Colour::red);
    writeLine(display, 6, "Einstellungen");
    const std::array<int, 2> chosen = {settings.given == SentenceGiven::heard ? 1 : 0,
                                       settings.answer == MeasureAnswer::typing ? 1 : 0};
    for (std::size_t i = 0; i < settingLines.size(); ++i) {
        const SettingLine& line = settingLines[i];
        display.writeAt(line.row, settingsColumn, line.key, Colour::white, Colour::black);
        int column = settingsColumn + static_cast<int>(line.key.size());
        for (int c = 0; c < 2; ++c) {
            const std::string_view choice = line.choices[static_cast<std::size_t>(c)];
            display.writeAt(line.row, column, choice, chosen[i] == c ? Colour::yellow : Colour::darkGrey, Colour::black);
            column += static_cast<int>(choice.size());
            if (c == 0) display.writeAt(line.row, column, " / ", Colour::white, Colour::black);
            column += 3;
        }
    }
    display.writeAt(settingsLegendRow, settingsColumn, settingsLegend, Colour::white, Colour::black);
    for (std::size_t i = 0; i < notationHelp.size(); ++i) {
        writeLine(display, notationHelpRow + static_cast<int>(i), notationHelp[i], Colour::lightGrey);
    }
}

bool chooseSettings(Device& device, MeasuresGameSettings& settings) {
    drawSettings(device.display, settings);
    for (;;) {
        device.screenShown(ScreenKind::measuresGameSettings);
        for (const SettingLine& line : settingLines) {
            device.keyboard.addHitArea(cellArea(line.row, settingsColumn, 24, KeyPress::extended(line.scanCode)));
        }
        addLegend(device.keyboard, settingsLegendRow, settingsColumn, settingsLegend);
        const KeyPress key = mesurio::readKey(device.keyboard);
        if (key.isCharacter(chars::enter)) return true;
        if (key.isCharacter(chars::escape)) return false;
        if (key.isExtended(scan::f7)) {
            settings.given = settings.given == SentenceGiven::read ? SentenceGiven::heard : SentenceGiven::read;
        } else if (key.isExtended(scan::f6)) {
            settings.answer = settings.answer == MeasureAnswer::choosing ? MeasureAnswer::typing : MeasureAnswer::choosing;
        } else {
            continue;
        }
        drawSettings(device.display, settings);
    }
}

// The category due in the lowest box (the longest overdue where none is
// due), then one of its sentences other than the last question's.
std::size_t chooseSentence(Device& device, std::size_t previous) {
    std::vector<std::string_view> kinds;
    for (const Category category : sentenceCategories) kinds.push_back(measureKindName(category));
    const Category category = sentenceCategories[choosePracticeKind(device, measuresRecordName, kinds)];
    std::vector<std::size_t> candidates;
    const std::vector<MeasureSentence>& sentences = measureSentences();
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (sentences[i].category == category && i != previous) candidates.push_back(i);
    }
    if (candidates.empty()) candidates.push_back(previous);
    return candidates[drawnIndex(device.random, candidates.size())];
}

// Three wrong equivalents from the measure taken a half, three quarters,
// one and a half, twice ... as much; the four in random order.
std::vector<std::string> optionsFor(Device& device, const MeasureSentence& s, int euroRate) {
    const std::string right = americanText(s, euroRate);
    std::vector<std::string> options = {right};
    constexpr std::array<std::pair<int, int>, 6> factors = {{{1, 2}, {3, 2}, {2, 1}, {3, 4}, {5, 4}, {3, 1}}};
    for (const auto& [numerator, denominator] : factors) {
        if (options.size() == optionCount) break;
        const long long scaled = s.metricScaled * numerator * 100 / denominator;
        const std::string option = americanMeasureText(s.category, scaled, s.decimals + 2, euroRate);
        if (std::find(options.begin(), options.end(), option) == options.end()) options.push_back(option);
    }
    for (std::size_t i = options.size() - 1; i > 0; --i) std::swap(options[i], options[drawnIndex(device.random, i + 1)]);
    return options;
}

constexpr std::string_view choosingLegend = " 1-4 ↑↓ Wahl  Enter  f7 Satz  ESC Ende"_cp;
constexpr std::string_view typingLegend = " Zahl tippen  Enter  f7 Satz  ESC Ende";

struct Question {
    const MeasureSentence& sentence;
    int number;
    std::vector<std::string> options;  // empty while typing
};

void drawQuestion(Device& device, const MeasuresGameSettings& settings, const Question& q, int chosen,
                  std::string_view typed) {
    Display& display = device.display;
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    const std::string count = "Frage " + std::to_string(q.number) + " von " + std::to_string(questionsPerGame);
    std::string heading = " " + std::string(measuresGameName);
    heading.resize(lineWidth - count.size() - 1, ' ');
    writeLine(display, headingRow, heading + count + " ", Colour::white, Colour::red);
    if (settings.given == SentenceGiven::read) {
        writeSentence(display, q.sentence.written);
    } else {
        writeLine(display, sentenceRow, "Hör zu!   f7 = noch einmal"_cp, Colour::yellow);
    }
    writeLine(display, firstOptionRow - 2, "Wie viel ist das in den USA?");
    if (settings.answer == MeasureAnswer::choosing) {
        for (int i = 0; i < optionCount && i < static_cast<int>(q.options.size()); ++i) {
            const bool on = i == chosen;
            // The graphics screen writes no background: the chosen answer has a pointer before it.
            std::string line(1, on ? cp437Char(U'►') : ' ');
            line += ' ';
            line += std::to_string(i + 1);
            line += "  ";
            line += q.options[static_cast<std::size_t>(i)];
            line.resize(26, ' ');
            display.writeAt(firstOptionRow + 2 * i, optionColumn - 2, line, on ? Colour::yellow : Colour::lightGrey,
                            Colour::black);
        }
        writeLine(display, legendRow, choosingLegend, Colour::lightCyan);
    } else {
        std::string field(typed);
        field += '_';
        field.resize(16, ' ');
        display.writeAt(firstOptionRow + 2, optionColumn, "> " + field, Colour::white, Colour::black);
        writeLine(display, legendRow, typingLegend, Colour::lightCyan);
    }
}

void addChoiceHitAreas(Keyboard& keyboard, bool choosing) {
    if (choosing) {
        for (int i = 0; i < optionCount; ++i) {
            keyboard.addHitArea(cellArea(firstOptionRow + 2 * i, optionColumn, 24,
                                                 KeyPress::character(static_cast<std::uint8_t>('1' + i))));
        }
    }
    const std::string_view legend = choosing ? choosingLegend : typingLegend;
    addLegend(keyboard, legendRow, 1 + static_cast<int>((lineWidth - legend.size()) / 2), legend);
}

enum class QuestionEnd { answered, answeredAndLeft, quit };

// The answer by number keys, arrows and Enter, or a tap; typed digits and
// Enter at the higher level. Esc ends the game.
QuestionEnd askQuestion(Device& device, const MeasuresGameSettings& settings, const Question& q, int euroRate,
                        bool& right, std::string& given) {
    const bool choosing = settings.answer == MeasureAnswer::choosing;
    int chosen = 0;
    std::string typed;
    drawQuestion(device, settings, q, chosen, typed);
    if (settings.given == SentenceGiven::heard) {
        device.speaker.speak(q.sentence.spoken);
    } else {
        device.announcer.say(q.sentence.written);
    }
    for (;;) {
        device.screenShown(choosing ? ScreenKind::measuresGame : ScreenKind::measuresGameTyping);
        addChoiceHitAreas(device.keyboard, choosing);
        const KeyPress key = mesurio::readKey(device.keyboard);
        if (key.isPointer()) continue;
        if (key.isCharacter(chars::escape)) return QuestionEnd::quit;
        if (key.isExtended(scan::f7)) {
            device.speaker.speak(q.sentence.spoken);
            continue;
        }
        if (key.isCharacter(chars::enter)) {
            if (!choosing && typed.empty()) continue;
            break;
        }
        if (choosing) {
            if (key.kind == KeyPress::Kind::character && key.code >= '1' && key.code < '1' + optionCount) {
                chosen = key.code - '1';
                break;
            }
            if (key.isExtended(scan::up)) chosen = std::max(chosen - 1, 0);
            if (key.isExtended(scan::down)) chosen = std::min(chosen + 1, optionCount - 1);
            device.announcer.say(q.options[static_cast<std::size_t>(chosen)]);
        } else if (key.kind == KeyPress::Kind::character) {
            const char c = static_cast<char>(key.code);
            if (c == chars::backspace) {
                if (!typed.empty()) typed.pop_back();
            } else if (((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == ' ' || c == '\'') &&
                       typed.size() < 12) {
                typed += c;
            }
        }
        drawQuestion(device, settings, q, chosen, typed);
    }
    if (choosing) {
        given = q.options[static_cast<std::size_t>(chosen)];
        right = given == americanText(q.sentence, euroRate);
    } else {
        given = typed;
        right = typedNumberIsRight(typed, q.sentence, euroRate);
    }
    drawQuestion(device, settings, q, chosen, typed);
    // The sentence stands written after the answer, whichever way it came.
    writeSentence(device.display, q.sentence.written);
    writeLine(device.display, conversionRow, conversionLine(q.sentence, euroRate), Colour::lightCyan);
    const std::string verdict = right ? "Richtig!" : "Falsch! Richtig ist " + americanText(q.sentence, euroRate) + ".";
    if (!right) device.speaker.beep();
    writeLine(device.display, judgementRow, verdict, right ? Colour::lightGreen : Colour::lightRed);
    device.announcer.say(verdict + " " + conversionLine(q.sentence, euroRate));
    writeLine(device.display, pressAKeyRow, pressAKey);
    // Any key or a tap goes on; Esc ends the game with this answer counted.
    device.keyboard.clearHitAreas();
    return device.keyboard.waitToGoOn() ? QuestionEnd::answeredAndLeft : QuestionEnd::answered;
}

void recordAnswer(Device& device, const MeasuresGameSettings& settings, const MeasureSentence& s, bool right,
                  const std::string& given, double seconds) {
    movePracticeBox(device, measuresRecordName, measureKindName(s.category), right);
    if (!device.record.kept()) return;
    RecordedAnswer answer;
    answer.game = measuresRecordName;
    answer.mode = settings.given == SentenceGiven::heard ? "heard" : "read";
    answer.level = settings.answer == MeasureAnswer::typing ? 2 : 1;
    answer.practice = "weak";
    answer.timeKind = measureKindName(s.category);
    answer.answer = cp437ToUtf8(given);
    answer.right = right;
    answer.wrongCount = right ? 0 : 1;
    answer.wrongInput = right ? "" : cp437ToUtf8(given);
    answer.seconds = seconds;
    device.record.answerJudged(std::move(answer));
}

void recordGame(Device& device, const MeasuresGameState& state, bool completed) {
    if (!device.record.kept() || state.rightCount + state.wrongCount == 0) return;
    FinishedGame game;
    game.game = measuresRecordName;
    game.mode = state.settings.given == SentenceGiven::heard ? "heard" : "read";
    game.level = state.settings.answer == MeasureAnswer::typing ? 2 : 1;
    game.practice = "weak";
    game.rightCount = state.rightCount;
    game.wrongCount = state.wrongCount;
    game.percent = answerSharePercent(state.rightCount, state.wrongCount);
    game.grade = verdictFor(game.percent, state.rightCount + state.wrongCount).grade;
    game.completed = completed;
    device.record.gameFinished(game);
}

}  // namespace

MeasuresGameState& measuresGameState() {
    static MeasuresGameState state;
    return state;
}

void runMeasuresGame(Device& device, MesurioState& mesurio) {
    MeasuresGameState& state = measuresGameState();
    device.display.setGraphicsMode();
    if (!chooseSettings(device, state.settings)) return;
    state.rightCount = 0;
    state.wrongCount = 0;
    device.random.seedRandom(device.clock.secondsSinceMidnight());
    std::size_t previous = measureSentences().size();
    bool completed = true;
    for (state.questionNumber = 1; state.questionNumber <= questionsPerGame; ++state.questionNumber) {
        const std::size_t index = chooseSentence(device, previous);
        previous = index;
        const MeasureSentence& sentence = measureSentences()[index];
        Question question{sentence, state.questionNumber, {}};
        if (state.settings.answer == MeasureAnswer::choosing) question.options = optionsFor(device, sentence, mesurio.euroRate);
        const double asked = device.clock.secondsSinceMidnight();
        bool right = false;
        std::string given;
        const QuestionEnd end = askQuestion(device, state.settings, question, mesurio.euroRate, right, given);
        if (end == QuestionEnd::quit) {
            completed = false;
            break;
        }
        recordAnswer(device, state.settings, sentence, right, given, device.clock.secondsSinceMidnight() - asked);
        ++(right ? state.rightCount : state.wrongCount);
        // Left after the last answer, the game is whole.
        if (end == QuestionEnd::answeredAndLeft) {
            completed = state.questionNumber == questionsPerGame;
            break;
        }
    }
    state.questionNumber = 0;
    device.speaker.stopSpeech();
    recordGame(device, state, completed);
    int percent = 0;
    showReportCard(device, CardPages{0, 1}, state.rightCount, state.wrongCount, percent);
}

}  // namespace quendolin
