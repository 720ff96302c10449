// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz judged as a teacher would: a table of times, typed sentences and
// the chosen Sprechweise, right or wrong, written from Deutsche Welle's
// Learn German lessons on telling the time (official: "Es ist zwanzig Uhr
// dreißig"; informal: "fünf (Minuten) nach zwölf", "fünf (Minuten) vor halb
// eins", "Es ist ein Uhr" or "eins") and the Atlas zur deutschen
// Alltagssprache's maps ("viertel elf", "dreiviertel sechs", "zehn vor halb
// acht"), with capitals as Duden writes them ("Viertel nach", "halb",
// "viertel", "Uhr", "Minuten").
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "games/game_parts.h"
#include "games/games_fixture.h"
#include "support/time_forms.h"

namespace quendolin::testing {
namespace {

using Sentence = AnswerSentence;

struct Typed {
    bool finished = false;
    int wrongLetters = 0;
    int wrongCapitals = 0;
    std::string shown;  // the form the screen follows at the end
    std::string line;   // the line of its own: the last hint, or that another form is right too
};

// A sentence typed for a question on the game's clock.
struct Typing {
    ClockType clockType;
    Sprechweise chosen;
    int hour;
    int minute;
    Sentence sentence;
    std::string_view typed;  // UTF-8
};

// Types a sentence letter by letter (blanks are never typed) into the judge
// of a question on the game's clock.
Typed typeSentence(ClockType clockType, Sprechweise chosen, int hour, int minute, Sentence sentence,
                   std::string_view utf8) {
    ClockState clock;
    clock.clockType = clockType;
    clock.sprechweise = chosen;
    QuizAnswer answer = buildAnswerWords(clock, hour, minute);
    SentenceJudge& judge = answer.judgeOf(sentence);
    Typed typed;
    for (char c : cp437Of(utf8)) {
        if (c == ' ') continue;
        const SentenceJudge::Judgement judgement = judge.judgeLetter(static_cast<std::uint8_t>(c));
        if (judgement == SentenceJudge::Judgement::wrong || judgement == SentenceJudge::Judgement::wrongCapital) {
            ++typed.wrongLetters;
            typed.wrongCapitals += judgement == SentenceJudge::Judgement::wrongCapital;
            typed.line = cp437ToUtf8(hintLine(judge, judgement));
        }
    }
    typed.finished = judge.finished();
    for (const std::string& word : judge.lead().words) typed.shown += (typed.shown.empty() ? "" : " ") + word;
    typed.shown = cp437ToUtf8(typed.shown);
    if (typed.finished && typed.wrongLetters == 0) typed.line = cp437ToUtf8(alsoRightLine(answer, sentence));
    return typed;
}
Typed typeSentence(const Typing& t) {
    return typeSentence(t.clockType, t.chosen, t.hour, t.minute, t.sentence, t.typed);
}

constexpr ClockType twelve = ClockType::twelveHour;
constexpr ClockType twentyFour = ClockType::twentyFourHour;
constexpr Sprechweise lehrbuch = Sprechweise::lehrbuch;
constexpr Sprechweise alltag = Sprechweise::alltag;
constexpr Sprechweise suedOst = Sprechweise::suedOst;

TEST(Judging, EverySentenceTheReferencesAllowIsRight) {
    struct Case {
        Typing typing;
        bool right;
    };
    constexpr Sentence official = Sentence::official, colloquial = Sentence::colloquial;
    const Case cases[] = {
        // The textbook's sentence with another Sprechweise chosen.
        {{twentyFour, alltag, 8, 29, colloquial, "neunundzwanzig Minuten nach acht"}, true},
        {{twentyFour, alltag, 8, 29, colloquial, "eine Minute vor halb neun"}, true},
        {{twentyFour, alltag, 16, 40, colloquial, "zwanzig Minuten vor fünf"}, true},
        {{twentyFour, alltag, 16, 40, colloquial, "zwanzig vor fünf"}, true},
        {{twentyFour, alltag, 9, 35, colloquial, "fünfundzwanzig vor zehn"}, true},
        {{twentyFour, alltag, 9, 35, colloquial, "fünf nach halb zehn"}, true},
        {{twentyFour, alltag, 9, 35, colloquial, "fünf Minuten nach halb zehn"}, true},
        {{twentyFour, lehrbuch, 12, 25, colloquial, "fünf vor halb eins"}, true},
        {{twentyFour, lehrbuch, 12, 25, colloquial, "fünf Minuten vor halb eins"}, true},
        {{twentyFour, lehrbuch, 12, 25, colloquial, "fünfundzwanzig nach zwölf"}, true},
        {{twentyFour, lehrbuch, 12, 5, colloquial, "fünf nach zwölf"}, true},
        {{twentyFour, lehrbuch, 7, 20, colloquial, "zehn vor halb acht"}, true},
        {{twentyFour, lehrbuch, 7, 40, colloquial, "zehn nach halb acht"}, true},
        {{twentyFour, suedOst, 7, 40, colloquial, "zwanzig vor acht"}, true},
        {{twentyFour, suedOst, 8, 15, colloquial, "Viertel nach acht"}, true},
        {{twentyFour, suedOst, 10, 15, colloquial, "viertel elf"}, true},
        {{twentyFour, lehrbuch, 14, 45, colloquial, "dreiviertel drei"}, true},
        {{twentyFour, alltag, 5, 45, colloquial, "dreiviertel sechs"}, true},
        {{twentyFour, alltag, 5, 45, colloquial, "Viertel vor sechs"}, true},
        {{twentyFour, lehrbuch, 11, 55, colloquial, "fünf vor zwölf"}, true},
        // "Minuten" is said with a count of five, not left out of another.
        {{twentyFour, alltag, 8, 29, colloquial, "neunundzwanzig nach acht"}, false},
        {{twentyFour, lehrbuch, 9, 17, colloquial, "siebzehn nach neun"}, false},
        {{twentyFour, lehrbuch, 9, 15, colloquial, "fünfzehn Minuten nach neun"}, false},
        {{twentyFour, lehrbuch, 9, 30, colloquial, "dreißig Minuten nach neun"}, false},
        {{twentyFour, lehrbuch, 6, 59, colloquial, "eine Minute vor sieben"}, true},
        {{twentyFour, lehrbuch, 6, 59, colloquial, "eins vor sieben"}, false},
        // Halb and the quarters name the coming hour.
        {{twentyFour, lehrbuch, 16, 30, colloquial, "halb vier"}, false},
        {{twentyFour, lehrbuch, 12, 30, colloquial, "halb eins"}, true},
        {{twentyFour, lehrbuch, 12, 30, colloquial, "halb dreizehn"}, false},
        {{twentyFour, suedOst, 9, 15, colloquial, "viertel neun"}, false},
        {{twentyFour, lehrbuch, 0, 15, colloquial, "Viertel nach zwölf"}, true},
        {{twentyFour, lehrbuch, 0, 15, colloquial, "Viertel nach null"}, false},
        // One o'clock: "ein Uhr", or "eins", never "eins Uhr".
        {{twentyFour, lehrbuch, 1, 0, colloquial, "ein Uhr"}, true},
        {{twentyFour, lehrbuch, 13, 0, colloquial, "eins"}, true},
        {{twentyFour, alltag, 1, 0, colloquial, "eins Uhr"}, false},
        {{twentyFour, lehrbuch, 1, 0, official, "ein Uhr"}, true},
        {{twentyFour, lehrbuch, 1, 0, official, "eins Uhr"}, false},
        // Capitals as Duden writes them; the answer's first letter may be a capital.
        {{twentyFour, lehrbuch, 16, 30, colloquial, "Halb fünf"}, true},
        {{twentyFour, suedOst, 8, 15, colloquial, "Viertel neun"}, true},
        {{twentyFour, alltag, 5, 45, colloquial, "Dreiviertel sechs"}, true},
        {{twentyFour, lehrbuch, 9, 15, colloquial, "viertel nach neun"}, false},
        {{twentyFour, lehrbuch, 9, 45, colloquial, "viertel vor zehn"}, false},
        {{twentyFour, lehrbuch, 9, 0, colloquial, "neun uhr"}, false},
        {{twentyFour, lehrbuch, 9, 0, colloquial, "Neun Uhr"}, true},
        {{twentyFour, lehrbuch, 9, 10, colloquial, "zehn minuten nach neun"}, false},
        {{twentyFour, lehrbuch, 9, 10, colloquial, "zehn Minuten Nach neun"}, false},
        {{twentyFour, lehrbuch, 9, 10, official, "neun Uhr zehn"}, true},
        {{twentyFour, lehrbuch, 9, 10, official, "Neun Uhr zehn"}, true},
        {{twentyFour, lehrbuch, 9, 10, official, "neun Uhr Zehn"}, false},
        // The official sentence: the 24-hour clock says the digits' hour; the
        // 12-hour clock says that or the dial's.
        {{twentyFour, lehrbuch, 20, 30, official, "zwanzig Uhr dreißig"}, true},
        {{twentyFour, lehrbuch, 20, 30, official, "acht Uhr dreißig"}, false},
        {{twelve, lehrbuch, 20, 30, official, "acht Uhr dreißig"}, true},
        {{twelve, lehrbuch, 20, 30, official, "zwanzig Uhr dreißig"}, true},
        {{twelve, lehrbuch, 20, 30, official, "zwanzig Uhr dreissig"}, true},
        {{twelve, lehrbuch, 0, 15, official, "null Uhr fünfzehn"}, true},
        {{twelve, lehrbuch, 0, 15, official, "zwölf Uhr fünfzehn"}, true},
        {{twentyFour, lehrbuch, 0, 15, official, "zwölf Uhr fünfzehn"}, false},
        {{twelve, lehrbuch, 13, 0, official, "dreizehn Uhr"}, true},
        {{twelve, lehrbuch, 13, 0, official, "ein Uhr"}, true},
        {{twentyFour, lehrbuch, 13, 0, official, "ein Uhr"}, false},
        {{twentyFour, lehrbuch, 23, 57, official, "dreiundzwanzig Uhr siebenundfünfzig"}, true},
    };
    for (const Case& c : cases) {
        const Typed typed = typeSentence(c.typing);
        EXPECT_EQ(typed.finished && typed.wrongLetters == 0, c.right)
            << sprechweiseName(c.typing.chosen) << " " << c.typing.hour << ":" << c.typing.minute << " \""
            << c.typing.typed << "\": " << typed.wrongLetters << " wrong, " << typed.line;
    }
}

// Every minute of the hours where the words meet, in each Sprechweise
// chosen, takes each Sprechweise's sentence from the references.
TEST(Judging, EachSprechweisesSentenceIsRightWhicheverIsChosen) {
    for (const HourWords& hour : hoursWhereWordsMeet) {
        for (const MinuteForms& forms : minuteForms) {
            for (Sprechweise chosen : allSprechweisen) {
                for (Sprechweise typedIn : allSprechweisen) {
                    const std::string sentence = referenceColloquial(typedIn, hour.hour, forms.minute);
                    const Typed typed =
                        typeSentence(twentyFour, chosen, hour.hour, forms.minute, Sentence::colloquial, sentence);
                    EXPECT_TRUE(typed.finished && typed.wrongLetters == 0)
                        << hour.hour << ":" << forms.minute << " " << sentence << " with " << sprechweiseName(chosen);
                    EXPECT_EQ(typed.shown, sentence);
                    const bool model = sentence == referenceColloquial(chosen, hour.hour, forms.minute);
                    EXPECT_EQ(typed.line.empty(), model) << typed.line;
                }
            }
        }
    }
}

// A wrong capital is one wrong letter, with a line that says it is the
// capital; another wrong letter shows the model, the chosen Sprechweise's
// form while the answer still fits it.
TEST(Judging, WrongCapitalsAndLettersSayWhatIsRight) {
    struct Case {
        Sprechweise chosen;
        int hour;
        int minute;
        std::string_view typed;
        int wrongCapitals;
        std::string_view line;
    };
    const std::array<Case, 6> cases = {{
        {lehrbuch, 9, 0, "neun uUhr", 1, "\"Uhr\" schreibt man mit großem U."},
        {lehrbuch, 9, 45, "vViertel vor zehn", 1, "\"Viertel\" schreibt man mit großem V."},
        // The small v fits "viertel zehn" until "nach" shows which was meant.
        {lehrbuch, 9, 15, "viertel nach neun", 1, "\"Viertel\" schreibt man mit großem V."},
        {lehrbuch, 9, 10, "zehn Minuten Nnach neun", 1, "\"nach\" schreibt man mit kleinem n."},
        {alltag, 9, 25, "fünf vor halb xzehn", 0, "So heißt es: Es ist fünf vor halb zehn."},
        // Once the answer leaves the model, the form it follows.
        {alltag, 9, 25, "fünfundzwanzig Minuten nach xneun", 0,
         "So heißt es: Es ist fünfundzwanzig Minuten nach neun."},
    }};
    for (const Case& c : cases) {
        const Typed typed = typeSentence(twentyFour, c.chosen, c.hour, c.minute, Sentence::colloquial, c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typed.wrongCapitals, c.wrongCapitals);
        EXPECT_EQ(typed.wrongLetters, 1);
        EXPECT_EQ(typed.line, c.line);
        EXPECT_TRUE(typed.finished) << "the learner goes on after the mistake";
    }
    // After the wrong capital the learner goes on with the form meant.
    const Typed capital = typeSentence(twentyFour, lehrbuch, 9, 15, Sentence::colloquial, "viertel nach neun");
    EXPECT_EQ(capital.shown, "Viertel nach neun");
}

TEST(Judging, AnotherRightFormIsSaidToBeRightToo) {
    struct Case {
        Typing typing;
        std::string_view line;
    };
    const std::array<Case, 7> cases = {{
        {{twentyFour, alltag, 8, 29, Sentence::colloquial, "neunundzwanzig Minuten nach acht"},
         "Auch richtig (Lehrbuch): Es ist neunundzwanzig Minuten nach acht."},
        {{twentyFour, lehrbuch, 9, 25, Sentence::colloquial, "fünf vor halb zehn"},
         "Auch richtig (Alltag, Süd/Ost): Es ist fünf vor halb zehn."},
        {{twentyFour, alltag, 9, 25, Sentence::colloquial, "fünf Minuten vor halb zehn"},
         "Auch richtig (mit \"Minuten\"): Es ist fünf Minuten vor halb zehn."},
        {{twentyFour, lehrbuch, 9, 35, Sentence::colloquial, "fünfundzwanzig vor zehn"},
         "Auch richtig (ohne \"Minuten\"): Es ist fünfundzwanzig vor zehn."},
        {{twentyFour, suedOst, 13, 0, Sentence::colloquial, "eins"}, "Auch richtig (ohne \"Uhr\"): Es ist eins."},
        {{twelve, lehrbuch, 20, 30, Sentence::official, "zwanzig Uhr dreißig"},
         "Auch richtig (24-Stunden-Uhr): Es ist zwanzig Uhr dreißig."},
        {{twelve, lehrbuch, 0, 15, Sentence::official, "zwölf Uhr fünfzehn"},
         "Auch richtig (12-Stunden-Uhr): Es ist zwölf Uhr fünfzehn."},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(typeSentence(c.typing).line, c.line) << c.typing.typed;
    }
}

// Choosing: a word is right while an accepted form goes on with it; the
// first word may take its capital, "Viertel nach" keeps its own.
TEST(Judging, ChosenWordsNarrowTheFormsAsTypedLettersDo) {
    ClockState clock;
    clock.clockType = twentyFour;
    clock.sprechweise = suedOst;
    const auto judgements = [&](int hour, int minute, std::initializer_list<std::string_view> words) {
        QuizAnswer answer = buildAnswerWords(clock, hour, minute);
        std::string result;
        for (std::string_view word : words) {
            switch (answer.colloquial.judgeWord(cp437Of(word))) {
                case SentenceJudge::Judgement::right:
                    result += 'r';
                    break;
                case SentenceJudge::Judgement::wrongCapital:
                    result += 'C';
                    break;
                default:
                    result += 'w';
            }
        }
        return result + (answer.colloquial.finished() ? "." : "");
    };
    EXPECT_EQ(judgements(9, 15, {"viertel", "zehn"}), "rr.");
    EXPECT_EQ(judgements(9, 15, {"Viertel", "zehn"}), "rr.") << "a capital to begin with";
    EXPECT_EQ(judgements(9, 15, {"Viertel", "nach", "neun"}), "rrr.");
    EXPECT_EQ(judgements(9, 45, {"viertel", "Viertel", "vor", "zehn"}), "Crrr.");
    EXPECT_EQ(judgements(9, 25, {"fünfundzwanzig", "nach", "neun"}), "rrr.");
    EXPECT_EQ(judgements(9, 25, {"fünf", "Minuten", "vor", "halb", "neun", "zehn"}), "rrrrwr.");
    EXPECT_EQ(judgements(1, 0, {"eins"}), "r.");
    EXPECT_EQ(judgements(1, 0, {"ein", "Minuten", "Uhr"}), "rwr.");
}

// The end of a sentence is never in doubt: no accepted form is the start of
// another, whatever the time, the clock and the Sprechweise.
TEST(Judging, NoAcceptedFormBeginsAnother) {
    ClockState clock;
    for (ClockType type : {twelve, twentyFour}) {
        clock.clockType = type;
        for (Sprechweise chosen : allSprechweisen) {
            clock.sprechweise = chosen;
            for (int hour = 0; hour < 24; ++hour) {
                for (int minute = 0; minute < 60; ++minute) {
                    const QuizAnswer answer = buildAnswerWords(clock, hour, minute);
                    for (const AnswerSentence sentence : answerSentences) {
                        for (const AcceptedSentence& a : answer.judgeOf(sentence).accepted()) {
                            for (const AcceptedSentence& b : answer.judgeOf(sentence).accepted()) {
                                std::string la, lb;
                                for (const auto& w : a.words) la += w;
                                for (const auto& w : b.words) lb += w;
                                EXPECT_FALSE(la != lb && lb.starts_with(la)) << hour << ":" << minute << " " << la;
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quendolin::testing
