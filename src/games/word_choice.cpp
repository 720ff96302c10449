// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz's word list: six fixed words of time phrases and every other word
// an accepted answer needs, in random order, shown as help while typing and
// chosen from in the other mode.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "device/cp437.h"
#include "device/device.h"
#include "games/game_parts.h"

namespace quendolin {

namespace {

constexpr Colour textColour = Colour::white;
constexpr Colour highlightColour = Colour::yellow;
constexpr Colour underlineColour = Colour::lightRed;
constexpr Colour wrongColour = Colour::lightRed;
constexpr char underline = cp437Char(U'▀');
constexpr int lowestUnderlinedRow = 16;  // the row under the last entry is off the frame

// The six words of time phrases, each in its place, whatever the question.
struct FixedWord {
    TextPlace place;
    std::string_view word;
};
constexpr std::array<FixedWord, 6> fixedWords = {{
    {{5, 3}, "Uhr"},
    {{5, 13}, "Minuten"},
    {{7, 3}, "halb"},
    {{7, 13}, "Viertel"},
    {{9, 3}, "vor"},
    {{9, 13}, "nach"},
}};
// The question's own words fill these rows from the first column, one blank
// apart, each in the first row with room for it.
constexpr std::array<int, 4> questionWordRows = {11, 13, 15, 17};
constexpr int listFirstColumn = 3;
constexpr int listLastColumn = 20;

// Every word of every accepted form, the models' first, once each.
std::vector<std::string> neededWords(const QuizAnswer& answer) {
    std::vector<std::string> words;
    for (const AnswerSentence sentence : answerSentences) {
        for (const AcceptedSentence& form : answer.judgeOf(sentence).accepted()) {
            for (const std::string& word : form.words) {
                if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
            }
        }
    }
    return words;
}

void shuffle(RandomGenerator& random, std::vector<std::string>& words) {
    for (std::size_t i = words.size(); i > 1; --i) {
        const auto k =
            std::min(static_cast<std::size_t>(std::floor(random.randomUnit() * static_cast<double>(i))), i - 1);
        std::swap(words[i - 1], words[k]);
    }
}

// Each word in the first row that still has room for it; none when a word
// finds no room.
std::optional<std::vector<ListEntry>> packedEntries(const std::vector<std::string>& words) {
    std::array<int, questionWordRows.size()> nextColumn{};
    nextColumn.fill(listFirstColumn);
    std::vector<ListEntry> entries;
    for (const std::string& word : words) {
        const auto width = static_cast<int>(word.size());
        std::size_t row = 0;
        while (row < questionWordRows.size() && nextColumn[row] + width - 1 > listLastColumn) ++row;
        if (row == questionWordRows.size()) return std::nullopt;
        entries.push_back({word, {questionWordRows[row], nextColumn[row]}});
        nextColumn[row] += width + 1;
    }
    std::sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
        return std::pair(a.place.row, a.place.column) < std::pair(b.place.row, b.place.column);
    });
    return entries;
}

// The words in their random order where they fit so; where they do not,
// the longest first, which leaves the short ones the gaps beside them.
std::vector<ListEntry> questionEntries(std::vector<std::string> words) {
    if (auto entries = packedEntries(words)) return *entries;
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    auto entries = packedEntries(words);
    assert(entries && "the word list has no room for the question's words");
    return entries.value_or(std::vector<ListEntry>{});
}

// The next entry, from the last back to the first.
int nextListEntry(const QuizState& quiz, int entry) {
    return entry + 1 >= static_cast<int>(quiz.wordList.size()) ? 0 : entry + 1;
}

// Words and underlines are drawn afresh: the places change with the words.
void clearList(Display& display) { display.fillBox(8, 4 * cellHeight, 163, 17 * cellHeight - 1, 0); }

void writeListEntries(Display& display, const QuizState& quiz) {
    for (int entry = 0; entry < static_cast<int>(quiz.wordList.size()); ++entry) {
        const ListEntry& listed = quiz.wordList[static_cast<std::size_t>(entry)];
        const bool highlighted = entry == quiz.listCursor;
        if (highlighted && listed.place.row <= lowestUnderlinedRow) {
            display.setColor(underlineColour);
            display.writeAt(listed.place.row + 1, listed.place.column, std::string(listed.word.size(), underline));
        }
        display.setColor(entry == quiz.wrongEntry ? wrongColour : highlighted ? highlightColour : textColour);
        display.writeAt(listed.place.row, listed.place.column, listed.word);
    }
    display.setColor(textColour);
}

void startChoosing(Display& display, QuizState& quiz) {
    quiz.listCursor = 0;
    quiz.wrongEntry = noListEntry;
    quiz.questionHadError = false;
    quiz.listBuilt = false;
    display.fillBox(1, legendFrameTop + 1, 164, 239, 0);
}

enum class ChoiceKey { judge, move, speak, quit, none };

// The entry whose word a point lies on; none between the words.
int entryAt(const QuizState& quiz, int x, int y) {
    const int row = y / cellHeight + 1, column = x / cellWidth + 1;
    for (int entry = 0; entry < static_cast<int>(quiz.wordList.size()); ++entry) {
        const ListEntry& listed = quiz.wordList[static_cast<std::size_t>(entry)];
        const auto length = static_cast<int>(listed.word.size());
        if (listed.place.row == row && column >= listed.place.column && column < listed.place.column + length) {
            return entry;
        }
    }
    return noListEntry;
}

// A word tapped (pressed and let go on it) is chosen: the cursor goes to it
// and it is judged, as Enter judges the word under the cursor.
ChoiceKey readChoiceKey(Device& device, QuizState& quiz, TapTracker& tap) {
    const KeyPress key = device.keyboard.nextKey();
    if (key.isPointer()) {
        const int entry = tap.tapped(key, entryAt(quiz, key.x, key.y));
        if (entry == noListEntry) return ChoiceKey::none;
        quiz.listCursor = entry;
        return ChoiceKey::judge;
    }
    if (key.isCharacter(chars::escape)) return ChoiceKey::quit;
    if (key.isExtended(scan::f7)) return ChoiceKey::speak;
    return key.isCharacter(chars::enter) ? ChoiceKey::judge : ChoiceKey::move;
}

// The entry under the cursor judged; a wrong one is marked in red until the
// cursor moves, and beeps.
void judgeChoice(Device& device, QuizState& quiz, SentenceJudge& judge) {
    const std::string& word = quiz.wordList[static_cast<std::size_t>(quiz.listCursor)].word;
    const SentenceJudge::Judgement judgement = judge.judgeWord(word);
    const bool right = judgement == SentenceJudge::Judgement::right;
    countJudgement(quiz, right);
    if (right) {
        quiz.wrongEntry = noListEntry;
        return;
    }
    quiz.wrongEntry = quiz.listCursor;
    if (!quiz.wrongInput.empty()) quiz.wrongInput += ' ';
    quiz.wrongInput += word;
    showWrongJudgement(device, judge, judgement);
}

}  // namespace

void makeWordListEntries(RandomGenerator& random, const ClockState& clock, QuizState& quiz) {
    std::vector<std::string> words = neededWords(quiz.answer);
    quiz.wordList.clear();
    for (const FixedWord& fixed : fixedWords) {
        std::string word(fixed.word);
        // The south and east write the quarters small, "viertel zehn".
        if (word == "Viertel" && clock.sprechweise == Sprechweise::suedOst) word = "viertel";
        const auto needed = std::find(words.begin(), words.end(), word);
        if (needed != words.end()) words.erase(needed);
        quiz.wordList.push_back({word, fixed.place});
    }
    shuffle(random, words);
    const std::vector<ListEntry> own = questionEntries(std::move(words));
    quiz.wordList.insert(quiz.wordList.end(), own.begin(), own.end());
}

void showWordList(Device& device, ClockState& clock, QuizState& quiz) {
    Display& display = device.display;
    // Typing shuffles at every showing; choosing keeps one order per question.
    if (quiz.answerMode != AnswerMode::choosing || !quiz.listBuilt) {
        makeWordListEntries(device.random, clock, quiz);
        quiz.listBuilt = quiz.answerMode == AnswerMode::choosing;
    }
    clearList(display);
    writeListEntries(display, quiz);
    display.copyPage(clock.activePage, clock.sparePage);
}

void addWordListHitArea(Keyboard& keyboard) {
    keyboard.addHitArea({cellWidth, 4 * cellHeight, 20 * cellWidth - 1, 17 * cellHeight - 1, HitArea::handOnPointer()});
}

AnswerEnd chooseAnswerWords(Device& device, ClockState& clock, QuizState& quiz) {
    startChoosing(device.display, quiz);
    TapTracker tap(noListEntry);
    int heardCursor = noListEntry;
    for (const AnswerSentence sentence : answerSentences) {
        SentenceJudge& judge = quiz.answer.judgeOf(sentence);
        while (!judge.finished()) {
            writeAnswerSentence(device.display, quiz, sentence);
            showWordList(device, clock, quiz);
            // A screen reader hears the entry the cursor moves to.
            if (quiz.listCursor != heardCursor && quiz.listCursor >= 0 &&
                static_cast<std::size_t>(quiz.listCursor) < quiz.wordList.size()) {
                heardCursor = quiz.listCursor;
                device.announcer.say(quiz.wordList[static_cast<std::size_t>(heardCursor)].word);
            }
            switch (readChoiceKey(device, quiz, tap)) {
            case ChoiceKey::none: break;
            case ChoiceKey::quit: return AnswerEnd::quit;
            case ChoiceKey::move:
                quiz.listCursor = nextListEntry(quiz, quiz.listCursor);
                quiz.wrongEntry = noListEntry;
                break;
            case ChoiceKey::speak: device.speaker.speak(quizQuestion); break;
            case ChoiceKey::judge: judgeChoice(device, quiz, judge); break;
            }
        }
        writeAnswerSentence(device.display, quiz, sentence);
        showAlsoRight(device.display, quiz.answer, sentence);
    }
    showWordList(device, clock, quiz);
    return AnswerEnd::done;
}

}  // namespace quendolin
