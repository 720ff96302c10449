// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the two clock games are made of: settings panels, the report
// card, and the quiz's answer words, typing, word list and word choice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "device/keyboard.h"
#include "games/games.h"

namespace quendolin {

struct Device;
class RandomGenerator;

inline constexpr int questionsPerGame = 20;

// What a game shows after a wrong answer until a key goes on.
inline constexpr std::string_view pressAKey = "Dr\x81" "ck auf eine Taste, bitte!";

// The quiz's question, as f7 says it and the quiz is called.
inline constexpr std::string_view quizQuestion = "Wie sp\x84t ist es?";
// Code page 437's ß, which the quiz also takes typed as "ss".
inline constexpr std::uint8_t sharpS = 0xE1;

// What gameReadBack() hands out; each game fills it while it runs.
GameReadBack& publishedGame();

// Settings

enum class AnswerMode { none = -1, typing = 0, choosing = 1 };

inline constexpr int levelCount = 5;  // 1 whole hours ... 5 every minute

// "Stell die Uhr!": level and clock type into the clock state, 0 and none
// for a question left unanswered.
void chooseSetClockSettings(Device& device, ClockState& clock);
// The quiz: level, clock type and answer mode; ESC leaves 0, none, none.
void chooseQuizSettings(Device& device, ClockState& clock, AnswerMode& answerMode);
// A question's minute for the level, one draw at most; level 0 keeps the
// previous question's minute.
int randomMinuteForLevel(RandomGenerator& random, int level, int previousMinute);
// The minutes between the times a level asks (60 for whole hours), to which
// a dragged hand snaps.
int levelMinuteStep(int level);
// Whether a question of the level (1-5) may ask this minute.
bool minuteAskedAtLevel(int level, int minute);

// "Stell die Uhr!": the hour of the hands as shown and judged. On the
// 12-hour clock it reads 1-12, so 0 (stepped back from 1) is twelve.
int setHourInRange(ClockType clockType, int hour);

// Report card

struct Verdict {
    int grade;  // 1 excellent ... 5 practice makes perfect
    bool fewAnswers;
    int answerTotal;
};
Verdict verdictFor(int cardPercent, int answerTotal);
// The card's percentage: the one handed over, or for 0 the share of right answers.
int cardPercentFor(int cardRight, int cardWrong, int cardPercent);
// Draws the card and waits for a key other than f1; nothing at all when
// every input is 0. A percentage of 0 is worked out from the counts and
// handed back.
void showReportCard(Device& device, ClockState& clock, int cardRight, int cardWrong, int& cardPercent);
void showEnglishGrades(Device& device, Verdict verdict);

// Quiz answers

// Which colloquial lines a time has.
enum class PhraseKind {
    pastOrTo = 0,    // slots 5-8: "zehn Minuten" / "nach vier", "f\x81nf vor" / "halb acht"
    oneLine = 1,     // slots 5-6: "vier Uhr", "halb acht", "viertel acht"
    quarter = 2,     // slots 5-6, then 7 alone: "Viertel nach" / "vier", "f\x81nf nach" / "vier"
    aroundHalf = 3,  // slots 5-6, then 7-9: "drei Minuten" / "vor halb acht"
};

struct TextPlace {
    int row;
    int column;
    bool operator==(const TextPlace&) const = default;
};

inline constexpr int slotCount = 9;

// The words of a question's answer and where each is written; indices are
// the slot numbers 1-9 (index 0 is unused): slot 9 only for aroundHalf.
struct AnswerSlots {
    std::array<std::string, slotCount + 1> word{};
    std::array<TextPlace, slotCount + 1> field{};
    PhraseKind phraseKind = PhraseKind::pastOrTo;
    int minute = 0;

    // Slot 4 on the full hour is "null": nothing is asked there.
    bool hasMinuteWord() const { return word[4] != "null"; }
    int lineCount() const { return phraseKind == PhraseKind::oneLine ? 3 : 4; }
};

// The answer for the hour of the hands (0-23, or 0-12 on the 12-hour clock)
// and the minute, the colloquial words in the clock's Sprechweise.
AnswerSlots buildAnswerWords(const ClockState& clock, int hour, int minute);

inline constexpr int firstListEntry = 2;
inline constexpr int lastListEntry = 11;
inline constexpr int noListEntry = 1;

struct QuizState {
    AnswerMode answerMode = AnswerMode::none;
    AnswerSlots slots{};
    int goodCount = 0;  // right keys or choices, over the whole quiz
    int tryCount = 0;   // all keys or choices judged
    int scorePercent = 0;
    bool questionHadError = false;
    std::string wrongInput;  // this question's wrong keys or words, for the record
    bool helpOn = false;  // the word list while typing
    // Completed questions, handed to the report card.
    int cleanQuestions = 0;
    int flawedQuestions = 0;
    // The word list: entries 2-11 (0 and 1 unused).
    std::array<std::string, lastListEntry + 1> wordList{};
    int listCursor = noListEntry;
    bool listBuilt = false;

    char placeholder() const { return answerMode == AnswerMode::choosing ? '_' : '*'; }
};

enum class AnswerEnd { done, quit };

// One key or choice judged: the counts and the running percentage.
void countJudgement(QuizState& quiz, bool right);

// What a key types: its character, the German letter of an Alt or Ctrl
// combination, or nothing for other extended keys.
std::optional<std::uint8_t> typedCharacter(KeyPress key);
// Whether a key types a letter that may stand in an answer: a-z, A-Z and the
// German letters, however they are typed. Only such keys are judged.
bool isAnswerKey(KeyPress key);
// The expected character, or for a capital A-Z its lower-case letter.
bool typedKeyMatches(KeyPress key, std::uint8_t expected);
// The typed answer, line by line; quit on ESC.
AnswerEnd typeAnswerWords(Device& device, ClockState& clock, QuizState& quiz);

// The number words of the list in random order, empty entries last.
void makeWordListEntries(RandomGenerator& random, const ClockState& clock, QuizState& quiz);
void showWordList(Device& device, ClockState& clock, QuizState& quiz);
// A choice counts when it is the word itself or the list's form of it.
bool choiceMatches(std::string_view entry, std::string_view word);
// The answer chosen slot by slot from the word list; quit on ESC.
AnswerEnd chooseAnswerWords(Device& device, ClockState& clock, QuizState& quiz);
// The word list's frame hands on the pointer: a tapped word is chosen.
void addWordListHitArea(Keyboard& keyboard);

}  // namespace quendolin
