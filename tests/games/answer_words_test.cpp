// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz's model answers and where they stand, the minutes of each level
// and the word list.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/game_parts.h"
#include "games/games_fixture.h"

namespace quendolin::testing {
namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

using AnswerWordsTest = GamesFixture;

// The model answers, the ones shown after a mistake: the clock's sentences,
// with the 12-hour clock's afternoon hour less twelve.
TEST_F(AnswerWordsTest, ModelsAreTheClocksOwnSentences) {
    struct Case {
        ClockType clockType;
        Sprechweise sprechweise;
        int hour;  // as the digits show it
        int minute;
        std::string official;
        std::string colloquial;
    };
    const ClockType twelve = ClockType::twelveHour, twentyFour = ClockType::twentyFourHour;
    const Sprechweise lehrbuch = Sprechweise::lehrbuch, alltag = Sprechweise::alltag, suedOst = Sprechweise::suedOst;
    const std::array<Case, 16> cases = {{
        {twentyFour, lehrbuch, 15, 20, "fünfzehn Uhr zwanzig"_cp, "zwanzig Minuten nach drei"},
        {twelve, lehrbuch, 15, 20, "drei Uhr zwanzig", "zwanzig Minuten nach drei"},
        {twelve, lehrbuch, 20, 30, "acht Uhr dreißig"_cp, "halb neun"},
        {twelve, lehrbuch, 0, 15, "null Uhr fünfzehn"_cp, "Viertel nach zwölf"_cp},
        {twentyFour, lehrbuch, 0, 45, "null Uhr fünfundvierzig"_cp, "Viertel vor eins"},
        {twentyFour, lehrbuch, 12, 30, "zwölf Uhr dreißig"_cp, "halb eins"},
        {twentyFour, lehrbuch, 1, 0, "ein Uhr", "ein Uhr"},
        {twentyFour, lehrbuch, 13, 0, "dreizehn Uhr", "ein Uhr"},
        {twentyFour, lehrbuch, 0, 0, "null Uhr", "zwölf Uhr"_cp},
        {twentyFour, lehrbuch, 6, 59, "sechs Uhr neunundfünfzig"_cp, "eine Minute vor sieben"},
        {twentyFour, lehrbuch, 1, 1, "ein Uhr eins", "eine Minute nach eins"},
        {twentyFour, lehrbuch, 23, 40, "dreiundzwanzig Uhr vierzig", "zwanzig Minuten vor zwölf"_cp},
        {twentyFour, alltag, 9, 25, "neun Uhr fünfundzwanzig"_cp, "fünf vor halb zehn"_cp},
        {twentyFour, alltag, 0, 31, "null Uhr einunddreißig"_cp, "eine Minute nach halb eins"},
        {twentyFour, suedOst, 9, 15, "neun Uhr fünfzehn"_cp, "viertel zehn"},
        {twelve, suedOst, 12, 45, "zwölf Uhr fünfundvierzig"_cp, "dreiviertel eins"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        clock.clockType = c.clockType;
        clock.sprechweise = c.sprechweise;
        const QuizAnswer answer = buildAnswerWords(clock, c.hour, c.minute);
        EXPECT_EQ(joined(answer.official.model().words), c.official);
        EXPECT_EQ(joined(answer.colloquial.model().words), c.colloquial);
    }
    EXPECT_EQ(clock.numberWords[1], "eins") << "the short form never goes into the table";
}

// The official sentence after the given "Es ist" on row 8, on to row 10; the
// colloquial one two words on row 14, the rest on row 16, one blank apart.
TEST(AnswerPlaces, WordsStandWhereTheClockWritesItsSentences) {
    EXPECT_EQ(wordPlaces(officialPlace, {"fünfzehn"_cp, "Uhr", "zwanzig"}),
              (std::vector<TextPlace>{{8, 63}, {10, 56}, {10, 60}}));
    EXPECT_EQ(wordPlaces(colloquialPlace, {"zwanzig", "Minuten", "nach", "drei"}),
              (std::vector<TextPlace>{{14, 56}, {14, 64}, {16, 56}, {16, 61}}));
    EXPECT_EQ(wordPlaces(colloquialPlace, {"drei", "Minuten", "vor", "halb", "zehn"}),
              (std::vector<TextPlace>{{14, 56}, {14, 61}, {16, 56}, {16, 60}, {16, 65}}));
    EXPECT_EQ(wordPlaces(colloquialPlace, {"eins"}), (std::vector<TextPlace>{{14, 56}}));
}

TEST(LevelMinutes, EachLevelDrawsOnlyItsMinutesWithAtMostOneDraw) {
    struct Case {
        int level;
        std::set<int> minutes;
        int draws;
    };
    std::set<int> fives;
    std::set<int> all;
    for (int m = 0; m < 60; ++m) {
        all.insert(m);
        if (m % 5 == 0) fives.insert(m);
    }
    const std::array<Case, 6> cases = {{
        {0, {7}, 0},  // none chosen: the previous minute stays
        {1, {0}, 0},
        {2, {0, 30}, 1},
        {3, {0, 15, 30, 45}, 1},
        {4, fives, 1},
        {5, all, 1},
    }};
    for (const Case& c : cases) {
        RandomGenerator random;
        random.seedRandom(37000.25);
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            RandomGenerator oneDrawOn = random;
            for (int d = 0; d < c.draws; ++d) oneDrawOn.randomUnit();
            seen.insert(randomMinuteForLevel(random, c.level, 7));
            ASSERT_EQ(random.state(), oneDrawOn.state()) << "level " << c.level;
        }
        EXPECT_EQ(seen, c.minutes) << "level " << c.level;
    }
}

std::vector<std::string> listWords(const QuizState& quiz) {
    std::vector<std::string> words;
    for (const ListEntry& entry : quiz.wordList) words.push_back(entry.word);
    return words;
}

// Whatever the time, the clock and the Sprechweise, the list holds every
// word of every accepted answer, no word twice, each inside the frame on
// the left and clear of the others.
TEST_F(AnswerWordsTest, TheListHoldsEveryWordOfEveryAcceptedAnswerOnce) {
    RandomGenerator random;
    std::size_t longest = 0;
    for (Sprechweise sprechweise : allSprechweisen) {
        clock.sprechweise = sprechweise;
        for (ClockType type : {ClockType::twelveHour, ClockType::twentyFourHour}) {
            clock.clockType = type;
            for (int hour = 0; hour < 24; ++hour) {
                for (int minute = 0; minute < 60; ++minute) {
                    SCOPED_TRACE(std::string(sprechweiseName(sprechweise)) + " " + std::to_string(int(type)) + " " +
                                 std::to_string(hour) + ":" + std::to_string(minute));
                    QuizState quiz;
                    quiz.answer = buildAnswerWords(clock, hour, minute);
                    makeWordListEntries(random, clock, quiz);
                    const std::vector<std::string> words = listWords(quiz);
                    longest = std::max(longest, words.size());
                    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << "a word twice";
                    for (const AnswerSentence sentence : answerSentences) {
                        for (const AcceptedSentence& form : quiz.answer.judgeOf(sentence).accepted()) {
                            for (const std::string& word : form.words) {
                                EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
                            }
                        }
                    }
                    std::map<int, int> columnsTaken;  // row: the first free column
                    for (const ListEntry& entry : quiz.wordList) {
                        EXPECT_GE(entry.place.row, 5);
                        EXPECT_LE(entry.place.row, 17);
                        EXPECT_EQ(entry.place.row % 2, 1) << "the rows between hold the underline";
                        EXPECT_GE(entry.place.column, columnsTaken[entry.place.row]) << entry.word;
                        EXPECT_GE(entry.place.column, 2);
                        EXPECT_LE(entry.place.column + static_cast<int>(entry.word.size()) - 1, 20) << entry.word;
                        columnsTaken[entry.place.row] = entry.place.column + static_cast<int>(entry.word.size()) + 1;
                    }
                }
            }
        }
    }
    EXPECT_GE(longest, 12u) << "times with many forms are met";
}

// The six words of time phrases keep their places; the question's own words
// follow them in random order.
TEST_F(AnswerWordsTest, TheSixFixedWordsKeepTheirPlacesAndTheOthersAreShuffled) {
    struct Case {
        Sprechweise sprechweise;
        int hour;
        int minute;
        std::set<std::string> own;
    };
    const std::array<Case, 4> cases = {{
        {Sprechweise::lehrbuch, 9, 45, {"neun", "fünfundvierzig"_cp, "zehn", "dreiviertel"}},
        {Sprechweise::suedOst, 21, 15, {"einundzwanzig", "fünfzehn"_cp, "neun", "zehn", "Viertel"}},
        {Sprechweise::lehrbuch, 3, 0, {"drei"}},
        {Sprechweise::alltag, 6, 59, {"sechs", "neunundfünfzig"_cp, "eine", "Minute", "sieben"}},
    }};
    RandomGenerator random;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        clock.sprechweise = c.sprechweise;
        clock.clockType = ClockType::twentyFourHour;
        std::set<std::vector<std::string>> orders;
        for (int showing = 0; showing < 30; ++showing) {
            QuizState quiz;
            quiz.answer = buildAnswerWords(clock, c.hour, c.minute);
            makeWordListEntries(random, clock, quiz);
            ASSERT_GE(quiz.wordList.size(), 6u);
            const std::string quarter = c.sprechweise == Sprechweise::suedOst ? "viertel" : "Viertel";
            EXPECT_EQ(std::vector<ListEntry>(quiz.wordList.begin(), quiz.wordList.begin() + 6),
                      (std::vector<ListEntry>{{"Uhr", {5, 3}}, {"Minuten", {5, 13}}, {"halb", {7, 3}},
                                              {quarter, {7, 13}}, {"vor", {9, 3}}, {"nach", {9, 13}}}));
            const std::vector<std::string> words = listWords(quiz);
            const std::vector<std::string> own(words.begin() + 6, words.end());
            EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), c.own);
            orders.insert(own);
        }
        if (c.own.size() > 1) {
            EXPECT_GT(orders.size(), 1u) << "the words are shuffled";
        }
    }
}

}  // namespace
}  // namespace quendolin::testing
