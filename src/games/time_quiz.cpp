// SPDX-License-Identifier: GPL-3.0-or-later
// The time quiz: the clock shows a time and the learner writes it in German
// words, typed letter by letter or chosen from a word list.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "games/games.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour cursorColour = Colour::lightCyan;
constexpr Colour unavailableColour = Colour::lightGrey;
constexpr Colour hintColour = Colour::yellow;
constexpr Colour alsoRightColour = Colour::lightGreen;
// f7 says the question, in both answer modes: its entry stands under the
// answer lines, in the area each question clears.
constexpr std::string_view quizSpeakLegend = "f7 = Vorlesen";
constexpr int speakLegendRow = 17;
constexpr int speakLegendColumn = 56;

void writeSpeakLegend(Display& display) {
    display.setColor(textColour);
    display.writeAt(speakLegendRow, speakLegendColumn, quizSpeakLegend);
}
// The pause after a question, which a key ends early; longer while a line
// says that another form was right too, so that it can be read.
constexpr double pauseSeconds = 1.0;
constexpr double alsoRightPauseSeconds = 3.0;

// The German letters typed with Alt or Ctrl, in code page 437.
struct KeyLetter {
    KeyPress key;
    std::uint8_t letter;
};
constexpr std::array<KeyLetter, 7> keyLetters = {{
    {KeyPress::extended(scan::altU), cp437Code(U'ü')},
    {KeyPress::extended(scan::altO), cp437Code(U'ö')},
    {KeyPress::extended(scan::altA), cp437Code(U'ä')},
    {KeyPress::extended(scan::altS), cp437Code(U'ß')},
    {KeyPress::character(21), cp437Code(U'Ü')},         // Ctrl+U: Ü
    {KeyPress::character(1), cp437Code(U'Ä')},          // Ctrl+A: Ä
    {KeyPress::character(15), cp437Code(U'Ö')},         // Ctrl+O: Ö
}};

KeyPress nextTypedKey(Device& device) {
    for (;;) {
        const KeyPress key = device.keyboard.nextKey();
        if (!key.isCharacter(chars::space)) return key;
    }
}

void writeHelpState(Display& display, bool helpOn) {
    display.setColor(textColour);
    display.writeAt(21, 52, helpOn ? "f10 = Hilfe: an " : "f10 = Hilfe: aus");
}

void toggleHelp(Device& device, ClockState& clock, QuizState& quiz) {
    quiz.helpOn = !quiz.helpOn;
    device.display.fillBox(1, legendFrameTop + 1, 164, 239, 0);
    if (quiz.helpOn) showWordList(device, clock, quiz);
    writeHelpState(device.display, quiz.helpOn);
}

// The score box: the answers finished so far, right and wrong, as the
// report card counts them.
void writeScoreBox(Display& display, const QuizState& quiz) {
    display.setColor(textColour);
    display.writeAt(20, 9, "Richtig    Falsch");
    display.locate(21, 10);
    display.printNumber(quiz.cleanQuestions, NumberEnding::none);
    display.locate(21, 21);
    display.printNumber(quiz.flawedQuestions, NumberEnding::none);
}

void writeAnswerLines(Display& display, const QuizState& quiz) {
    display.setColor(textColour);
    display.writeAt(20, 52, quiz.answerMode == AnswerMode::typing ? "Antwort:  schreiben" : "Antwort:  wählen   "_cp);
    if (quiz.answerMode == AnswerMode::typing) {
        writeHelpState(display, quiz.helpOn);
        // Keyboards without the German letters type them with Alt.
        display.writeAt(22, 7, "Alt+A/O/U/S: ä ö ü ß"_cp);
    } else {
        display.setColor(unavailableColour);
        display.writeAt(21, 52, "f10 = Hilfe:    aus");
        display.setColor(textColour);
    }
    display.writeAt(22, 52, "ESC = Aufhören"_cp);
    writeSpeakLegend(display);
    writeScoreBox(display, quiz);
}

// "Es ist" is given; placeholders where the learner answers.
void writeAnswerFields(Display& display, const QuizState& quiz) {
    display.setColor(textColour);
    display.writeAt(officialPlace.firstRow, answerColumn, "Es ist");
    for (const AnswerSentence sentence : answerSentences) writeAnswerSentence(display, quiz, sentence);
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

// "oder" between the answer lines, the legend frame empty or holding the
// word list, and no line left from the question before.
void prepareAnswerArea(Device& device, ClockState& clock, QuizState& quiz) {
    Display& display = device.display;
    writeOder(display, clock.sprechweise);
    display.setColor(textColour);
    display.fillBox(1, legendFrameTop + 1, 164, 239, 0);
    if (quiz.helpOn) showWordList(device, clock, quiz);
    writeSpeakLegend(display);
    writeQuizLine(display, {}, textColour);
}

void writeShownDigits(Display& display, int shownHour, int minute) {
    display.setColor(textColour);
    display.writeAt(2, 62, Display::formatNumber(shownHour) + "." + twoDigits(minute) + "  ");
}

AnswerEnd answerQuestion(Device& device, ClockState& clock, QuizState& quiz) {
    return quiz.answerMode == AnswerMode::typing ? typeAnswerWords(device, clock, quiz)
                                                 : chooseAnswerWords(device, clock, quiz);
}

// Only a question answered without a wrong key earns the cuckoo, and then
// the learner hears what was written.
void rewardAnswer(Device& device, ClockState& clock, QuizState& quiz) {
    if (quiz.questionHadError) {
        ++quiz.flawedQuestions;
    } else {
        ++quiz.cleanQuestions;
    }
    writeScoreBox(device.display, quiz);
    device.display.copyPage(clock.activePage, clock.sparePage);
    device.announcer.say(writtenAnswer(quiz.answer));
    if (!quiz.questionHadError) {
        cuckooCall(device, clock, device.sound.soundOff(), 1);
        device.speaker.speak(writtenAnswer(quiz.answer));
    }
}

bool eitherSentenceAlsoRight(const QuizState& quiz) {
    return !alsoRightLine(quiz.answer, AnswerSentence::official).empty() ||
           !alsoRightLine(quiz.answer, AnswerSentence::colloquial).empty();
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
    int handsHour = hourOnGameClock(clock.clockType, hour);
    showQuestionOnFace(device, clock, handsHour, minute);
    quiz.answer = buildAnswerWords(clock, shownHour, minute);
    prepareAnswerArea(device, clock, quiz);
    writeShownDigits(device.display, shownHour, minute);
    device.announcer.say(std::string(quizQuestion) + " " + std::to_string(shownHour) + "." + twoDigits(minute));
    writeAnswerFields(device.display, quiz);
    const double askedAt = device.host.monotonicSeconds();
    const int wrongBefore = quiz.tryCount - quiz.goodCount;
    if (answerQuestion(device, clock, quiz) == AnswerEnd::quit) return QuestionEnd::quit;
    recordJudgedQuestion(device, clock,
                         {quizName, answerModeName(quiz), shownHour, minute, writtenAnswer(quiz.answer),
                          !quiz.questionHadError, quiz.tryCount - quiz.goodCount - wrongBefore, quiz.wrongInput,
                          device.host.monotonicSeconds() - askedAt});
    rewardAnswer(device, clock, quiz);
    // A key ends the pause early and stays for the next question.
    device.keyboard.waitForKey(eitherSentenceAlsoRight(quiz) ? alsoRightPauseSeconds : pauseSeconds);
    return QuestionEnd::answered;
}

}  // namespace

int QuizState::letterPercent() const { return answerSharePercent(goodCount, tryCount - goodCount); }

void countJudgement(QuizState& quiz, bool right) {
    if (right) ++quiz.goodCount;
    ++quiz.tryCount;
    if (!right) quiz.questionHadError = true;
}

void showWrongJudgement(Device& device, const SentenceJudge& judge, SentenceJudge::Judgement judgement) {
    const std::string hint = hintLine(judge, judgement);
    writeQuizLine(device.display, hint, hintColour);
    device.announcer.say(hint);
    device.speaker.beep();
}

void showAlsoRight(Display& display, const QuizAnswer& answer, AnswerSentence sentence) {
    const std::string line = alsoRightLine(answer, sentence);
    if (!line.empty()) writeQuizLine(display, line, alsoRightColour);
}

void writeQuizLine(Display& display, std::string_view line, Colour colour) {
    constexpr int width = 78;
    std::string text(line.substr(0, width));
    text.resize(width, ' ');
    display.setColor(colour);
    display.writeAt(quizLineRow, 2, text);
    display.setColor(textColour);
}

void writeAnswerSentence(Display& display, const QuizState& quiz, AnswerSentence sentence) {
    const SentenceJudge& judge = quiz.answer.judgeOf(sentence);
    const SentencePlace& place = placeOf(sentence);
    // Both rows are emptied: another form may be shorter or split otherwise.
    for (const auto& [row, column] :
         {std::pair{place.firstRow, place.firstColumn}, std::pair{place.secondRow, answerColumn}}) {
        display.fillBox((column - 1) * cellWidth, (row - 1) * cellHeight, 631, row * cellHeight - 1, 0);
    }
    const std::vector<std::string>& words = judge.lead().words;
    const std::vector<TextPlace> places = wordPlaces(place, words);
    const bool typing = quiz.answerMode != AnswerMode::choosing;
    // Only the sentence being answered shows the cursor: the official one first.
    const bool done =
        judge.finished() || (sentence == AnswerSentence::colloquial && !quiz.answer.official.finished());
    std::size_t letter = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        std::string text;
        for (std::size_t j = 0; j < words[k].size(); ++j, ++letter) {
            const bool asked = !done && (typing ? letter == judge.lettersWritten() : k == judge.wordsWritten());
            char shown = letter < judge.lettersWritten() ? words[k][j] : quiz.placeholder();
            // The first s of an "ss" typed for ß waits at the cursor for the second.
            if (asked && typing && judge.waitingForSecondS()) shown = 's';
            display.setColor(asked ? cursorColour : textColour);
            display.writeAt(places[k].row, places[k].column + static_cast<int>(j), std::string(1, shown));
        }
    }
    display.setColor(textColour);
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

AnswerEnd typeAnswerWords(Device& device, ClockState& clock, QuizState& quiz) {
    Display& display = device.display;
    quiz.listCursor = noListEntry;
    quiz.wrongEntry = noListEntry;
    for (const AnswerSentence sentence : answerSentences) {
        SentenceJudge& judge = quiz.answer.judgeOf(sentence);
        while (!judge.finished()) {
            writeAnswerSentence(display, quiz, sentence);
            display.copyPage(clock.activePage, clock.sparePage);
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
            const std::uint8_t letter = *typedCharacter(key);
            const SentenceJudge::Judgement judgement = judge.judgeLetter(letter);
            if (judgement == SentenceJudge::Judgement::waiting) continue;
            const bool right = judgement == SentenceJudge::Judgement::right;
            countJudgement(quiz, right);
            if (right) continue;
            quiz.wrongInput += static_cast<char>(letter);
            showWrongJudgement(device, judge, judgement);
        }
        writeAnswerSentence(display, quiz, sentence);
        showAlsoRight(display, quiz.answer, sentence);
        display.copyPage(clock.activePage, clock.sparePage);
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
        addLegend(device.keyboard, 22, 52, "ESC = Aufhören"_cp);
        addLegend(device.keyboard, speakLegendRow, speakLegendColumn, quizSpeakLegend);
        if (quiz.answerMode == AnswerMode::choosing) addWordListHitArea(device.keyboard);
        device.random.seedRandom(device.clock.secondsSinceMidnight());
        int minute = 0;
        int question = 1;
        for (; question <= questionsPerGame; ++question) {
            if (playQuestion(device, clock, quiz, minute) == QuestionEnd::quit) break;
        }
        recordFinishedGame(device, clock, quizName, answerModeName(quiz), quiz.cleanQuestions, quiz.flawedQuestions,
                           quiz.tryCount > 0 ? std::optional<int>(quiz.letterPercent()) : std::nullopt,
                           question > questionsPerGame);
        writeQuizLine(device.display, {}, textColour);
    }
    clearPhrasesBesideCard(device.display);
    // The card counts the answers finished without and with a wrong letter
    // or word and works out their share, as the score box counted them.
    int percent = 0;
    showReportCard(device, {clock.activePage, clock.sparePage}, quiz.cleanQuestions, quiz.flawedQuestions, percent);
}

}  // namespace quendolin
