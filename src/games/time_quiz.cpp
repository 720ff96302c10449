// SPDX-License-Identifier: GPL-3.0-or-later
// The time quiz: the clock shows a time and the learner writes it in German
// words, typed letter by letter or chosen from a word list.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

#include "clock/clock_drawing.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "games/games.h"

namespace quendolin {

namespace {

using clockdraw::printAt;

constexpr int textColour = 15;
constexpr int cursorColour = 11;
constexpr int unavailableColour = 7;

// The German letters typed with Alt or Ctrl, in code page 437.
struct KeyLetter {
    KeyPress key;
    std::uint8_t letter;
};
constexpr std::array<KeyLetter, 7> keyLetters = {{
    {KeyPress::extended(scan::altU), 0x81},  // ü
    {KeyPress::extended(scan::altO), 0x94},  // ö
    {KeyPress::extended(scan::altA), 0x84},  // ä
    {KeyPress::extended(scan::altS), 0xE1},  // ß
    {KeyPress::character(21), 0x9A},         // Ctrl+U: Ü
    {KeyPress::character(1), 0x8E},          // Ctrl+A: Ä
    {KeyPress::character(15), 0x99},         // Ctrl+O: Ö
}};

bool isLetterS(KeyPress key) { return key.isCharacter('s') || key.isCharacter('S'); }

constexpr int firstAnswerColumn = 56;
constexpr std::array<TextPlace, slotCount + 1> fixedFields = {{
    {0, 0},
    {8, 56},   // "Es ist"
    {8, 63},   // official hour
    {10, 56},  // "Uhr"
    {10, 60},  // official minute
    {14, 56},
    {14, 0},   // after slot 5
    {16, 56},
    {16, 0},   // after slot 7
    {16, 0},   // after slot 8
}};

// The row and first column of a typed line, and where its typing begins:
// line 1 starts after the given "Es ist ".
struct TypedLine {
    std::string target;
    int row;
    std::size_t firstPosition;
};

TypedLine typedLine(const AnswerSlots& slots, int line) {
    const auto first = static_cast<std::size_t>(2 * line - 1);
    const std::string& word = slots.word[first];
    const std::string& second = slots.word[first + 1];
    const bool alone = (line == 2 && !slots.hasMinuteWord()) || (line == 4 && slots.phraseKind == PhraseKind::quarter);
    std::string target = alone ? word : word + " " + second;
    if (line == 4 && slots.phraseKind == PhraseKind::aroundHalf) target += " " + slots.word[9];
    return {target, slots.field[first].row, line == 1 ? slots.word[1].size() + 2 : 1};
}

KeyPress nextTypedKey(Device& device) {
    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        if (!key.isNone() && !key.isCharacter(chars::space)) return key;
    }
}

void writeHelpState(Display& display, bool helpOn) {
    display.setColor(textColour);
    printAt(display, 21, 52, helpOn ? "f10 = Hilfe: an " : "f10 = Hilfe: aus");
}

void toggleHelp(Device& device, ClockState& clock, QuizState& quiz) {
    quiz.helpOn = !quiz.helpOn;
    device.display.fillBox(1, legendFrameTop + 1, 164, 239, 0);
    if (quiz.helpOn) showWordList(device, clock, quiz);
    writeHelpState(device.display, quiz.helpOn);
}

void writeRunningPercent(Display& display, const QuizState& quiz, std::string_view ending) {
    display.setColor(textColour);
    display.locate(21, 17);
    display.printNumber(quiz.scorePercent, NumberEnding::none);
    display.printText(ending, false);
}

void writeAnswerLines(Display& display, const QuizState& quiz) {
    display.setColor(textColour);
    printAt(display, 20, 52, quiz.answerMode == AnswerMode::typing ? "Antwort:  schreiben" : "Antwort:  w\x84hlen   ");
    if (quiz.answerMode == AnswerMode::typing) {
        writeHelpState(display, quiz.helpOn);
        // Keyboards without the German letters type them with Alt.
        printAt(display, 22, 7, "Alt+A/O/U/S: \x84 \x94 \x81 \xE1");
    } else {
        display.setColor(unavailableColour);
        printAt(display, 21, 52, "f10 = Hilfe:    aus");
        display.setColor(textColour);
    }
    printAt(display, 22, 52, "ESC = Aufh\x94ren");
}

// Placeholders where the learner answers; "Es ist" is given.
void writeAnswerFields(Display& display, const QuizState& quiz) {
    const AnswerSlots& slots = quiz.slots;
    display.setColor(textColour);
    printAt(display, slots.field[1].row, slots.field[1].column, slots.word[1]);
    for (int slot = 2; slot <= slotCount; ++slot) {
        const bool asked = !slots.word[static_cast<std::size_t>(slot)].empty() &&
                           (slot != 4 || slots.hasMinuteWord());
        if (!asked) continue;
        const auto index = static_cast<std::size_t>(slot);
        printAt(display, slots.field[index].row, slots.field[index].column,
                std::string(slots.word[index].size(), quiz.placeholder()));
    }
}

enum class QuestionEnd { answered, quit };

std::string_view answerModeName(const QuizState& quiz) {
    return quiz.answerMode == AnswerMode::typing ? "typing" : "choosing";
}

// The phrase area makes room for the answer lines; in game mode the hands
// move without sentences or digits.
void showQuestionOnFace(Device& device, ClockState& clock, int hour, int minute) {
    device.display.fillBox(425, 90, 630, 245, 0);
    clock.clockMode = ClockMode::game;
    drawClockHands(device, clock, hour, minute);
}

// "oder" between the answer lines, and the legend frame empty or holding the
// word list.
void prepareAnswerArea(Device& device, ClockState& clock, QuizState& quiz) {
    Display& display = device.display;
    writeOder(display, clock.sprechweise);
    display.setColor(textColour);
    display.fillBox(1, legendFrameTop + 1, 164, 239, 0);
    if (quiz.helpOn) showWordList(device, clock, quiz);
}

void writeShownDigits(Display& display, int shownHour, int minute) {
    display.setColor(textColour);
    printAt(display, 2, 62, Display::formatNumber(shownHour) + "." + clockdraw::twoDigits(minute) + "  ");
}

AnswerEnd answerQuestion(Device& device, ClockState& clock, QuizState& quiz) {
    return quiz.answerMode == AnswerMode::typing ? typeAnswerWords(device, clock, quiz)
                                                 : chooseAnswerWords(device, clock, quiz);
}

// The answer's words as they are said: both sentences, each with its period.
std::string spokenAnswer(const AnswerSlots& slots) {
    const auto& w = slots.word;
    std::string official = w[1] + " " + w[2] + " " + w[3];
    if (slots.hasMinuteWord()) official += " " + w[4];
    std::string colloquial = w[5] + " " + w[6];
    for (std::size_t slot = 7; slot <= slotCount; ++slot) {
        if (!w[slot].empty()) colloquial += " " + w[slot];
    }
    return official + ". " + colloquial + ".";
}

// Only a question answered without a wrong key earns the cuckoo, and then
// the learner hears what was written.
void rewardAnswer(Device& device, ClockState& clock, QuizState& quiz) {
    if (quiz.questionHadError) {
        ++quiz.flawedQuestions;
    } else {
        ++quiz.cleanQuestions;
        cuckooCall(device, clock, device.sound.soundOff(), 1);
        device.speaker.speak(spokenAnswer(quiz.slots));
    }
}

QuestionEnd playQuestion(Device& device, ClockState& clock, QuizState& quiz, int& minute) {
    quiz.questionHadError = false;
    quiz.wrongInput.clear();
    // The day part and the digits keep the 24-hour hour on both clocks.
    int hour = 0;
    if (clock.practiseWeaknesses) {
        const QuestionTime practice = choosePracticeTime(device, clock, quizName, false);
        hour = practice.hour;
        minute = practice.minute;
    } else {
        hour = static_cast<int>(std::floor(device.random.randomUnit() * 24));
        minute = randomMinuteForLevel(device.random, clock.level, minute);
    }
    const int shownHour = hour;
    writeDayPart(device, clock, hour, minute);
    if (clock.clockType == ClockType::twelveHour && hour > 12) hour -= 12;
    showQuestionOnFace(device, clock, hour, minute);
    quiz.slots = buildAnswerWords(clock, hour, minute);
    prepareAnswerArea(device, clock, quiz);
    writeShownDigits(device.display, shownHour, minute);
    writeAnswerFields(device.display, quiz);
    const double askedAt = device.host.monotonicSeconds();
    const int wrongBefore = quiz.tryCount - quiz.goodCount;
    if (answerQuestion(device, clock, quiz) == AnswerEnd::quit) return QuestionEnd::quit;
    recordJudgedQuestion(device, clock,
                         {quizName, answerModeName(quiz), shownHour, minute, spokenAnswer(quiz.slots),
                          !quiz.questionHadError, quiz.tryCount - quiz.goodCount - wrongBefore, quiz.wrongInput,
                          device.host.monotonicSeconds() - askedAt});
    rewardAnswer(device, clock, quiz);
    // A key ends the pause early and stays for the next question.
    device.keyboard.waitForKey(1);
    return QuestionEnd::answered;
}

}  // namespace

AnswerSlots buildAnswerWords(const ClockState& clock, int hour, int minute) {
    assert(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && "time out of range");
    const auto word = [&clock](int n) { return clock.numberWords[static_cast<std::size_t>(n)]; };
    AnswerSlots slots;
    slots.minute = minute;
    auto& w = slots.word;
    w[1] = "Es ist";
    w[2] = hour == 1 ? std::string("ein") : word(hour);
    w[3] = "Uhr";
    w[4] = word(minute);

    // The colloquial words fill slots 5 and 6 from the first line and 7 on
    // from the second, one slot a word.
    const ColloquialWords colloquial = colloquialWords(hour, minute, clock.sprechweise);
    assert(colloquial.first.size() == 2 && colloquial.second.size() <= 3 && "no room for the words");
    for (std::size_t i = 0; i < colloquial.first.size(); ++i) w[5 + i] = colloquial.first[i];
    for (std::size_t i = 0; i < colloquial.second.size(); ++i) w[7 + i] = colloquial.second[i];
    constexpr std::array<PhraseKind, 4> kindBySecondLine = {PhraseKind::oneLine, PhraseKind::quarter,
                                                            PhraseKind::pastOrTo, PhraseKind::aroundHalf};
    slots.phraseKind = kindBySecondLine[colloquial.second.size()];

    slots.field = fixedFields;
    slots.field[6].column = firstAnswerColumn + 1 + static_cast<int>(w[5].size());
    slots.field[8].column = firstAnswerColumn + 1 + static_cast<int>(w[7].size());
    slots.field[9].column = slots.field[8].column + 1 + static_cast<int>(w[8].size());
    return slots;
}

void countJudgement(QuizState& quiz, bool right) {
    if (right) ++quiz.goodCount;
    ++quiz.tryCount;
    quiz.scorePercent = 100 * quiz.goodCount / quiz.tryCount;
    if (!right) quiz.questionHadError = true;
}

std::optional<std::uint8_t> typedCharacter(KeyPress key) {
    for (const KeyLetter& mapped : keyLetters) {
        if (key == mapped.key) return mapped.letter;
    }
    if (key.kind == KeyPress::Kind::character) return key.code;
    return std::nullopt;
}

bool isAnswerKey(KeyPress key) {
    const std::optional<std::uint8_t> typed = typedCharacter(key);
    if (!typed) return false;
    const auto c = *typed;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::any_of(keyLetters.begin(), keyLetters.end(), [c](const KeyLetter& k) { return k.letter == c; });
}

bool typedKeyMatches(KeyPress key, std::uint8_t expected) {
    const std::optional<std::uint8_t> typed = typedCharacter(key);
    if (!typed) return false;
    if (*typed == expected) return true;
    // Only the Latin capitals have their lower case 32 codes on; above 'Z'
    // that distance joins unrelated letters (a and ü, t and ö).
    return expected >= 'A' && expected <= 'Z' && *typed == expected + ('a' - 'A');
}

AnswerEnd typeAnswerWords(Device& device, ClockState& clock, QuizState& quiz) {
    Display& display = device.display;
    quiz.listCursor = noListEntry;
    for (int line = 1; line <= quiz.slots.lineCount(); ++line) {
        const TypedLine typed = typedLine(quiz.slots, line);
        for (std::size_t position = typed.firstPosition; position <= typed.target.size(); ++position) {
            const auto expected = static_cast<std::uint8_t>(typed.target[position - 1]);
            if (expected == ' ') continue;  // blanks are never typed
            const int column = firstAnswerColumn + static_cast<int>(position) - 1;
            // The first s of an "ss" typed for ß waits at the cursor for the second.
            bool firstS = false;
            for (;;) {
                display.setColor(cursorColour);
                printAt(display, typed.row, column, std::string(1, firstS ? 's' : quiz.placeholder()));
                display.setColor(textColour);
                const KeyPress key = nextTypedKey(device);
                if (key.isCharacter(chars::escape)) return AnswerEnd::quit;
                if (key.isExtended(scan::f10)) {
                    toggleHelp(device, clock, quiz);
                    continue;
                }
                if (key.isExtended(scan::f7)) {
                    device.speaker.speak(quizQuestion);
                    continue;
                }
                if (!isAnswerKey(key)) continue;
                if (expected == sharpS && !firstS && isLetterS(key)) {
                    firstS = true;
                    continue;
                }
                const bool right = firstS ? isLetterS(key) : typedKeyMatches(key, expected);
                firstS = false;
                countJudgement(quiz, right);
                if (right) {
                    writeRunningPercent(display, quiz, "%");
                    display.setColor(textColour);
                    printAt(display, typed.row, column, std::string(1, static_cast<char>(expected)));
                    display.copyPage(clock.activePage, clock.sparePage);
                    break;
                }
                writeRunningPercent(display, quiz, "%  ");
                if (const auto wrong = typedCharacter(key)) quiz.wrongInput += static_cast<char>(*wrong);
                device.speaker.beep();
            }
        }
    }
    return AnswerEnd::done;
}

void runTimeQuiz(Device& device, ClockState& clock) {
    QuizState quiz;
    struct Published {
        ~Published() { publishedGame() = {}; }
    } published;
    publishedGame().quiz = &quiz;
    // The pendulum hangs still through the quiz.
    clock.pendulumPosition = 1;
    swingPendulum(device, clock);
    clearCreditPanels(device, clock);
    // From here on all drawing goes to the page in view.
    chooseQuizSettings(device, clock, quiz.answerMode);
    if (clock.level != 0 && clock.clockType != ClockType::none && quiz.answerMode != AnswerMode::none) {
        writeAnswerLines(device.display, quiz);
        device.screenShown(quiz.answerMode == AnswerMode::typing ? ScreenKind::quizTyping : ScreenKind::quizChoosing);
        addLegend(device.keyboard, 21, 52, "f10 = Hilfe: aus");
        addLegend(device.keyboard, 22, 52, "ESC = Aufh\x94ren");
        if (quiz.answerMode == AnswerMode::choosing) addWordListHitArea(device.keyboard);
        device.random.seedRandom(device.clock.secondsSinceMidnight());
        int minute = 0;
        int question = 1;
        for (; question <= questionsPerGame; ++question) {
            if (playQuestion(device, clock, quiz, minute) == QuestionEnd::quit) break;
        }
        recordFinishedGame(device, clock, quizName, answerModeName(quiz), quiz.cleanQuestions, quiz.flawedQuestions,
                           quiz.scorePercent, question > questionsPerGame);
    }
    // Counts are of questions completed without and with a wrong key, so few
    // answers means few questions.
    showReportCard(device, clock, quiz.cleanQuestions, quiz.flawedQuestions, quiz.scorePercent);
}

}  // namespace quendolin
