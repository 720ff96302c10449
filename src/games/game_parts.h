// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the two clock games are made of: settings panels and the
// quiz's answer words, typing, word list and word choice; both end with
// the report card every game shares.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock.h"
#include "device/cp437.h"
#include "device/keyboard.h"
#include "games/games.h"
#include "scoring/report_card.h"

namespace quendolin {

struct Device;
class RandomGenerator;

// The quiz's question, as f7 says it and the quiz is called.
inline constexpr std::string_view quizQuestion = "Wie spät ist es?"_cp;
// The ß, which the quiz also takes typed as "ss".
inline constexpr std::uint8_t sharpS = cp437Code(U'ß');

// What gameReadBack() hands out; each game fills it while it runs.
GameReadBack& publishedGame();

// Settings

enum class AnswerMode { none = -1, typing = 0, choosing = 1 };

inline constexpr int levelCount = 5;  // 1 whole hours ... 5 every minute

// "Stell die Uhr!" and the other games answered with the hands: level, clock
// type, Lesen/Hören and practice into the clock state under the game's
// title, 0 and none for a question left unanswered; the panel comes with the
// last choices the record keeps for `game` marked.
inline constexpr std::string_view setTheClockTitle = "Stell die Uhr! ";
void chooseSetClockSettings(Device& device, ClockState& clock, std::string_view title, std::string_view game);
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

// Before the report card

// The clock games' words right of the face, which the card would cut in
// half, go before the card comes: it stands over the face alone.
inline void clearPhrasesBesideCard(Display& display) { display.fillBox(425, 90, 639, 245, Colour::black); }

// Quiz answers

struct TextPlace {
    int row;
    int column;
    bool operator==(const TextPlace&) const = default;
};

// Where a sentence of the answer stands: the official one on rows 8 and 10,
// its first word after the given "Es ist", the colloquial one on rows 14
// and 16; the first words on the first row, the others on the second.
struct SentencePlace {
    int firstRow;
    int firstColumn;
    int secondRow;
    std::size_t wordsOnFirstRow;
};
inline constexpr int answerColumn = 56;
inline constexpr SentencePlace officialPlace{8, 63, 10, 1};
inline constexpr SentencePlace colloquialPlace{14, answerColumn, 16, 2};
// The place of each word, one blank apart.
std::vector<TextPlace> wordPlaces(const SentencePlace& place, const std::vector<std::string>& words);

// A sentence judged as the learner writes it, letter by letter or word by
// word: every form the references accept, narrowed by each right letter or
// word; the model, the form in the clock's Sprechweise, comes first.
class SentenceJudge {
public:
    enum class Judgement {
        right,
        wrongCapital,  // the letter is right but for its case
        wrong,
        waiting,       // an s typed where ß may stand: the next s makes it "ss"
    };
    SentenceJudge() : SentenceJudge(std::vector<AcceptedSentence>(1)) {}
    explicit SentenceJudge(std::vector<AcceptedSentence> accepted);

    Judgement judgeLetter(std::uint8_t letter);
    Judgement judgeWord(std::string_view word);
    bool finished() const;
    // The form the screen shows: the model while the answer fits it, else
    // the first form that it fits.
    const AcceptedSentence& lead() const;
    const AcceptedSentence& model() const { return accepted_.front(); }
    bool finishedOnModel() const { return finished() && &lead() == &model(); }
    const std::vector<AcceptedSentence>& accepted() const { return accepted_; }
    // Letters (typing) or words (choosing) written so far.
    std::size_t lettersWritten() const { return letters_; }
    std::size_t wordsWritten() const { return words_; }
    bool waitingForSecondS() const { return halfSharpS_; }
    // After a wrong capital: the word it belongs to, and its letter as it
    // is written there.
    const std::string& capitalWord() const { return capitalWord_; }
    std::uint8_t capitalLetter() const { return capitalLetter_; }

private:
    // The letter at a position of a form, 0 past its end.
    std::uint8_t letterAt(std::size_t form, std::size_t position) const;
    // The word and letter of a form that a wrong capital belongs to.
    void noteCapital(std::size_t form, std::size_t position);
    std::vector<AcceptedSentence> accepted_;
    std::vector<std::string> formLetters_;  // each form's letters without blanks
    std::vector<bool> fits_;
    // Forms the answer fits but for a small first letter where they have a capital.
    std::vector<bool> caseOnly_;
    std::size_t letters_ = 0;
    std::size_t words_ = 0;
    bool halfSharpS_ = false;
    std::string capitalWord_;
    std::uint8_t capitalLetter_ = 0;
};

// The two sentences of an answer, in the order they are written and judged.
enum class AnswerSentence : std::uint8_t { official, colloquial };
inline constexpr std::array<AnswerSentence, 2> answerSentences = {AnswerSentence::official,
                                                                  AnswerSentence::colloquial};
constexpr const SentencePlace& placeOf(AnswerSentence sentence) {
    return sentence == AnswerSentence::official ? officialPlace : colloquialPlace;
}

// A question's answer: the time as the digits show it (hour 0-23) and the
// two sentences, judged in turn.
struct QuizAnswer {
    int hour = 0;
    int minute = 0;
    SentenceJudge official;
    SentenceJudge colloquial;

    SentenceJudge& judgeOf(AnswerSentence sentence) {
        return sentence == AnswerSentence::official ? official : colloquial;
    }
    const SentenceJudge& judgeOf(AnswerSentence sentence) const {
        return sentence == AnswerSentence::official ? official : colloquial;
    }
};
// Every answer the references accept for the time on the game's clock, the
// models in the clock's Sprechweise and, on the 12-hour clock, with the
// afternoon hour less twelve.
QuizAnswer buildAnswerWords(const ClockState& clock, int hour, int minute);
// The answer as written (both sentences, each with "Es ist" and its period),
// for the record and the voice.
std::string writtenAnswer(const QuizAnswer& answer);
// The line that says a finished sentence other than the model is right too:
// "Auch richtig (Alltag): Es ist fünf vor halb zehn.".
std::string alsoRightLine(const QuizAnswer& answer, AnswerSentence sentence);
// The line after a wrong letter or word: the capital, or the model to follow.
std::string hintLine(const SentenceJudge& judge, SentenceJudge::Judgement judgement);
// The row the quiz's lines of their own stand on, under the clock's band.
inline constexpr int quizLineRow = 25;

inline constexpr int noListEntry = -1;

// A word of the word list and where it stands.
struct ListEntry {
    std::string word;
    TextPlace place;
    bool operator==(const ListEntry&) const = default;
};

struct QuizState {
    AnswerMode answerMode = AnswerMode::none;
    QuizAnswer answer{};
    int goodCount = 0;  // right keys or choices, over the whole quiz
    int tryCount = 0;   // all keys or choices judged
    bool questionHadError = false;
    std::string wrongInput;  // this question's wrong keys or words, for the record
    bool helpOn = false;  // the word list while typing
    // Finished questions: right without a wrong key or word, and wrong.
    int cleanQuestions = 0;
    int flawedQuestions = 0;
    std::vector<ListEntry> wordList;
    int listCursor = noListEntry;  // the highlighted entry, none while typing
    int wrongEntry = noListEntry;  // an entry chosen wrong, marked until the cursor moves
    bool listBuilt = false;

    char placeholder() const { return answerMode == AnswerMode::choosing ? '_' : '*'; }
    // The share of right keys or choices, named as such where it is shown.
    int letterPercent() const;
};

enum class AnswerEnd { done, quit };

// One key or choice judged: the counts.
void countJudgement(QuizState& quiz, bool right);

// What a key types: its character, the German letter of an Alt or Ctrl
// combination, or nothing for other extended keys.
std::optional<std::uint8_t> typedCharacter(KeyPress key);
// Whether a key types a letter that may stand in an answer: a-z, A-Z and the
// German letters, however they are typed. Only such keys are judged.
bool isAnswerKey(KeyPress key);
// The typed answer, sentence by sentence; quit on ESC.
AnswerEnd typeAnswerWords(Device& device, ClockState& clock, QuizState& quiz);
// A sentence as far as it is written, placeholders for the rest; the
// letter or word asked next in the cursor's colour.
void writeAnswerSentence(Display& display, const QuizState& quiz, AnswerSentence sentence);
// The quiz's line of its own at the bottom, or none.
void writeQuizLine(Display& display, std::string_view line, Colour colour);
// A wrong letter or word: the beep, and the line with the capital or the model.
void showWrongJudgement(Device& device, const SentenceJudge& judge, SentenceJudge::Judgement judgement);
// A finished sentence other than the model: the line that says it is right too.
void showAlsoRight(Display& display, const QuizAnswer& answer, AnswerSentence sentence);

// Every word an accepted sentence needs, and the six words of time phrases,
// once each; the question's words in random order after the six.
void makeWordListEntries(RandomGenerator& random, const ClockState& clock, QuizState& quiz);
void showWordList(Device& device, ClockState& clock, QuizState& quiz);
// The answer chosen word by word from the word list; quit on ESC.
AnswerEnd chooseAnswerWords(Device& device, ClockState& clock, QuizState& quiz);
// The word list's frame hands on the pointer: a tapped word is chosen.
void addWordListHitArea(Keyboard& keyboard);

}  // namespace quendolin
