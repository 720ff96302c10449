// SPDX-License-Identifier: GPL-3.0-or-later
// Answering a quiz question: typing judged key by key, and choosing words
// from the list.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_parts.h"
#include "games/games_fixture.h"

namespace quendolin::testing {
namespace {

// Alt and Ctrl with a letter type the German letters.
TEST(TypedKeys, AltAndCtrlTypeGermanLetters) {
    const struct {
        KeyPress key;
        std::uint8_t letter;
    } cases[] = {
        {ext(scan::altU), 0x81}, {ext(scan::altO), 0x94}, {ext(scan::altA), 0x84}, {ext(scan::altS), 0xE1},
        {ch(21), 0x9A},          {ch(1), 0x8E},           {ch(15), 0x99},          {ch('e'), 'e'},
    };
    for (const auto& c : cases) EXPECT_EQ(typedCharacter(c.key), c.letter) << int(c.key.code);
    EXPECT_EQ(typedCharacter(ext(scan::up)), std::nullopt);
}

// The keys the typed quiz judges: those that type a letter an answer may hold.
TEST(TypedKeys, OnlyLettersAreJudged) {
    const struct {
        KeyPress key;
        bool judged;
    } cases[] = {
        {ch('a'), true},          {ch('Z'), true},          {ch(0x84), true},  // ä
        {ch(0x94), true},         {ch(0x81), true},         {ch(0xE1), true},  // ö ü ß
        {ch(0x8E), true},         {ch(0x99), true},         {ch(0x9A), true},  // Ä Ö Ü
        {ext(scan::altU), true},  {ext(scan::altS), true},  {ch(21), true},    // Alt+U, Alt+S, Ctrl+U
        {enterKey, false},        {ch(8), false},           {ch(9), false},    // Enter, Backspace, Tab
        {ch('5'), false},         {ch('.'), false},         {ch('-'), false},
        {ch(0x8F), false},        {ch(0x82), false},                            // Å, é: not German
        {ext(scan::f1), false},   {ext(scan::f7), false},   {ext(scan::up), false},
        {ext(scan::left), false}, {ext(scan::pageDown), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAnswerKey(c.key), c.judged) << int(c.key.kind) << "/" << int(c.key.code);
    }
}

class AnsweringTest : public GamesFixture {
protected:
    QuizState quizFor(AnswerMode mode, int hour, int minute) {
        clock.clockType = ClockType::twentyFourHour;
        QuizState quiz;
        quiz.answerMode = mode;
        quiz.answer = buildAnswerWords(clock, hour, minute);
        return quiz;
    }
    std::vector<KeyPress> letters(std::string_view text) {
        std::vector<KeyPress> keys;
        for (char c : text) keys.push_back(ch(static_cast<std::uint8_t>(c)));
        return keys;
    }
};

// Only letters are judged: every other key in the middle of "Uhr" is passed
// over without a point lost or a beep, and f7 says the question. A wrong
// capital beeps and says so on the line under the band.
TEST_F(AnsweringTest, TypingJudgesOnlyLettersAndIgnoresOtherKeys) {
    QuizState quiz = quizFor(AnswerMode::typing, 5, 0);  // "Es ist fünf" / "Uhr" / "fünf Uhr"
    press({ch('x'), ch('F'), ext(scan::altU), ch('n'), ch(' '), ch('f'),  // one wrong key, a capital to begin
           ch('U'), enterKey, ext(scan::f1), ext(scan::f7), ch(8), ext(scan::up), ext(scan::left), ch('5'),
           ch('.'), ch(9), ch('h'), ch('r'),  // "Uhr" between keys that are not letters
           ext(scan::f10),                    // help on, not judged
           ch('f'), ch(0x81), ch('n'), ch('f'), ch(' '), ch('u'), ch('U'), ch('h'), ch('r')});
    EXPECT_EQ(typeAnswerWords(device, clock, quiz), AnswerEnd::done);

    EXPECT_EQ(quiz.goodCount, 14);
    EXPECT_EQ(quiz.tryCount, 16);
    EXPECT_TRUE(quiz.questionHadError);
    EXPECT_EQ(quiz.wrongInput, "xu");
    EXPECT_EQ(sounds(SoundKind::beep), 2);
    ASSERT_EQ(host.utterances().size(), 1u);
    EXPECT_EQ(host.utterances()[0].text, "Wie sp\x84t ist es?");
    EXPECT_EQ(text(8, 63), "f\x81nf") << "the capital it began with is written small, after \"Es ist\"";
    EXPECT_EQ(text(10, 56), "Uhr");
    EXPECT_EQ(text(14, 56), "f\x81nf Uhr");
    EXPECT_EQ(text(quizLineRow, 2, 40), "\"Uhr\" schreibt man mit gro\xE1" "em U.");
    EXPECT_TRUE(quiz.helpOn);
    EXPECT_EQ(text(21, 52, 16), "f10 = Hilfe: an");
    EXPECT_EQ(text(5, 3, 3), "Uhr") << "the word list is shown as help";
    EXPECT_EQ(quiz.listCursor, noListEntry);
}

// "ss" counts for ß, as Swiss German writes it; one s and then another
// letter is one wrong key, and ß itself still counts.
TEST_F(AnsweringTest, SsTypedForSharpSIsRight) {
    const std::string thirty = "Uhr drei\xE1ig";  // 5:30, line 2
    const struct {
        std::vector<KeyPress> keys;
        int good;
        int tries;
    } cases[] = {
        {{ch('s'), ch('s')}, 1, 1},
        {{ch('S'), ch('s')}, 1, 1},
        {{ext(scan::altS)}, 1, 1},
        {{ch(0xE1)}, 1, 1},
        {{ch('s'), ch('x'), ch('s'), ext(scan::f7), ch('s')}, 1, 2},
        {{ch('x'), ch('s'), ch('s')}, 1, 2},
    };
    for (const auto& c : cases) {
        QuizState quiz = quizFor(AnswerMode::typing, 5, 30);
        // "fünf", then "Uhr drei" before the ß and "ig" after it, and Esc.
        std::vector<KeyPress> keys = letters("f\x81nfUhrdrei");
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.insert(keys.end(), {ch('i'), ch('g'), escapeKey});
        pressAll(keys);
        EXPECT_EQ(typeAnswerWords(device, clock, quiz), AnswerEnd::quit);
        EXPECT_EQ(quiz.goodCount, 4 + 7 + c.good + 2) << c.tries;
        EXPECT_EQ(quiz.tryCount, 4 + 7 + c.tries + 2) << c.tries;
        EXPECT_EQ(text(10, 56), thirty) << "ß is written whichever way it was typed";
    }
}

// Another right form is written as typed, and a line says it is right too;
// the placeholders follow the form the learner is on.
TEST_F(AnsweringTest, TypingAnotherRightFormAndEndingOnEscape) {
    QuizState other = quizFor(AnswerMode::typing, 9, 25);  // Lehrbuch: "fünfundzwanzig Minuten nach neun"
    pressAll(letters("neunUhrf\x81nfundzwanzigf\x81nfv"));
    press({escapeKey});
    EXPECT_EQ(typeAnswerWords(device, clock, other), AnswerEnd::quit);
    EXPECT_EQ(text(14, 56), "f\x81nf v**") << "the placeholders of \"f\x81nf vor\" / \"halb zehn\"";
    EXPECT_EQ(text(16, 56), "**** ****");
    EXPECT_EQ(inkColours(14, 62, 1), std::set<int>{11}) << "the cursor";

    QuizState alsoRight = quizFor(AnswerMode::typing, 9, 25);
    pressAll(letters("neunUhrf\x81nfundzwanzigf\x81nfvorhalbzehn"));
    EXPECT_EQ(typeAnswerWords(device, clock, alsoRight), AnswerEnd::done);
    EXPECT_FALSE(alsoRight.questionHadError);
    EXPECT_EQ(text(14, 56), "f\x81nf vor");
    EXPECT_EQ(text(16, 56), "halb zehn");
    EXPECT_EQ(text(quizLineRow, 2, 60), "Auch richtig (Alltag, S\x81" "d/Ost): Es ist f\x81nf vor halb zehn.");
    EXPECT_EQ(writtenAnswer(alsoRight.answer), "Es ist neun Uhr f\x81nfundzwanzig. f\x81nf vor halb zehn.");

    QuizState left = quizFor(AnswerMode::typing, 13, 0);
    press({ch('x'), escapeKey});
    EXPECT_EQ(typeAnswerWords(device, clock, left), AnswerEnd::quit);
    EXPECT_EQ(left.tryCount, 1);
}

// The list's words as the learner would find them, from a copy of the
// generator: the question draws the same order.
std::vector<ListEntry> previewList(const Device& device, const ClockState& clock, const QuizState& quiz) {
    RandomGenerator copy = device.random;
    QuizState preview = quiz;
    makeWordListEntries(copy, clock, preview);
    return preview.wordList;
}

// Keys that move the cursor from one entry to the entry of a word and choose it.
void chooseWord(GameBench& bench, const std::vector<ListEntry>& list, int& cursor, const std::string& word) {
    std::size_t moves = 0;
    while (list[static_cast<std::size_t>(cursor)].word != word) {
        ASSERT_LT(++moves, list.size()) << word << " is not in the list";
        bench.press({cursor % 2 ? ext(scan::f10) : ch('x')});  // f10 moves like any key
        cursor = (cursor + 1) % static_cast<int>(list.size());
    }
    bench.press({enterKey});
}

TEST_F(AnsweringTest, ChoosingJudgesTheEntryUnderTheCursor) {
    QuizState quiz = quizFor(AnswerMode::choosing, 9, 45);
    const std::vector<ListEntry> list = previewList(device, clock, quiz);
    int cursor = 0;
    press({enterKey});  // "Uhr" for "neun": wrong
    // The official sentence, then the Süd/Ost form with Lehrbuch chosen.
    for (const char* word : {"neun", "Uhr", "f\x81nfundvierzig", "dreiviertel", "zehn"}) {
        chooseWord(*this, list, cursor, word);
    }
    EXPECT_EQ(chooseAnswerWords(device, clock, quiz), AnswerEnd::done);

    EXPECT_EQ(quiz.wordList, list) << "one order for the whole question";
    EXPECT_EQ(quiz.goodCount, 5);
    EXPECT_EQ(quiz.tryCount, 6);
    EXPECT_TRUE(quiz.questionHadError);
    EXPECT_EQ(quiz.wrongInput, "Uhr");
    EXPECT_EQ(sounds(SoundKind::beep), 1);
    EXPECT_EQ(text(8, 63), "neun");
    EXPECT_EQ(text(10, 56), "Uhr f\x81nfundvierzig");
    EXPECT_EQ(text(14, 56), "dreiviertel zehn");
    EXPECT_EQ(text(quizLineRow, 2, 60), "Auch richtig (S\x81" "d/Ost): Es ist dreiviertel zehn.");

    // The cursor's entry is yellow over a red underline, the others white.
    const ListEntry& chosen = quiz.wordList[static_cast<std::size_t>(quiz.listCursor)];
    const int length = static_cast<int>(chosen.word.size());
    EXPECT_EQ(inkColours(chosen.place.row, chosen.place.column, length), std::set<int>{14});
    if (chosen.place.row < 17) {
        EXPECT_EQ(inkColours(chosen.place.row + 1, chosen.place.column, length), std::set<int>{12});
    }
    EXPECT_EQ(inkColours(5, 3, 3), std::set<int>{15});
}

// A wrong word is marked in red on the list until the cursor moves on, and
// the line under the band shows the model.
TEST_F(AnsweringTest, AWrongWordIsMarkedRed) {
    QuizState quiz = quizFor(AnswerMode::choosing, 9, 45);
    press({enterKey, escapeKey});  // "Uhr" for "neun"
    EXPECT_EQ(chooseAnswerWords(device, clock, quiz), AnswerEnd::quit);
    EXPECT_EQ(inkColours(5, 3, 3), std::set<int>{12});
    EXPECT_EQ(text(quizLineRow, 2, 60), "So hei\xE1t es: Es ist neun Uhr f\x81nfundvierzig.");

    QuizState moved = quizFor(AnswerMode::choosing, 9, 45);
    press({enterKey, ch('x'), escapeKey});
    EXPECT_EQ(chooseAnswerWords(device, clock, moved), AnswerEnd::quit);
    EXPECT_EQ(inkColours(5, 3, 3), std::set<int>{15});
    EXPECT_EQ(inkColours(5, 13, 7), std::set<int>{14}) << "the cursor on \"Minuten\"";
}

TEST_F(AnsweringTest, ChoosingEndsOnEscapeAndGoesRoundTheList) {
    QuizState quiz = quizFor(AnswerMode::choosing, 3, 0);  // the six words and "drei"
    press({ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), ch('x'), escapeKey});
    EXPECT_EQ(chooseAnswerWords(device, clock, quiz), AnswerEnd::quit);
    EXPECT_EQ(quiz.wordList.size(), 7u);
    EXPECT_EQ(quiz.listCursor, 0) << "seven moves through the seven words come back to the first";
    EXPECT_EQ(quiz.tryCount, 0);
}

}  // namespace
}  // namespace quendolin::testing
