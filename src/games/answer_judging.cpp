// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz's answer judged as a teacher would: every sentence the references
// accept for the time is right, narrowed with each letter or word; the
// model in the clock's Sprechweise is the one shown after a mistake.
#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <utility>

#include "device/cp437.h"
#include "games/game_parts.h"

namespace quendolin {

namespace {

// The capital of a small letter and the other way round, for the letters
// that have one (a-z and the umlauts); 0 for the others.
std::uint8_t otherCase(std::uint8_t letter) {
    if (letter >= 'a' && letter <= 'z') return static_cast<std::uint8_t>(letter - ('a' - 'A'));
    if (letter >= 'A' && letter <= 'Z') return static_cast<std::uint8_t>(letter + ('a' - 'A'));
    constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 3> umlauts = {
        {{cp437Code(U'ä'), cp437Code(U'Ä')}, {cp437Code(U'ö'), cp437Code(U'Ö')}, {cp437Code(U'ü'), cp437Code(U'Ü')}}};
    for (const auto& [small, capital] : umlauts) {
        if (letter == small) return capital;
        if (letter == capital) return small;
    }
    return 0;
}

bool isCapital(std::uint8_t letter) {
    return (letter >= 'A' && letter <= 'Z') || letter == cp437Code(U'Ä') || letter == cp437Code(U'Ö') ||
           letter == cp437Code(U'Ü');
}

bool isLetterS(std::uint8_t letter) { return letter == 's' || letter == 'S'; }

std::string lettersOf(const AcceptedSentence& sentence) {
    std::string letters;
    for (const std::string& word : sentence.words) letters += word;
    return letters;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The first letter of a sentence may be a capital where Duden writes it
// small: the sentence begins with the given "Es ist", and the learner may
// write the answer as a start. "Viertel nach" keeps its capital.
bool fitsAt(std::uint8_t expected, std::uint8_t written, std::size_t position) {
    if (expected == 0) return false;
    return written == expected || (position == 0 && !isCapital(expected) && otherCase(expected) == written);
}

// A word chosen for the expected one: the same word, or at the start its
// capital for a small first letter.
bool fitsWord(const std::string& expected, std::string_view chosen, std::size_t position) {
    if (expected.empty() || chosen.size() != expected.size()) return false;
    return fitsAt(static_cast<std::uint8_t>(expected[0]), static_cast<std::uint8_t>(chosen[0]), position) &&
           chosen.substr(1) == std::string_view(expected).substr(1);
}

// The same word but for its first letter's case.
bool sameButCapital(const std::string& expected, std::string_view chosen) {
    return !expected.empty() && chosen.size() == expected.size() &&
           otherCase(static_cast<std::uint8_t>(expected[0])) == static_cast<std::uint8_t>(chosen[0]) &&
           chosen.substr(1) == std::string_view(expected).substr(1);
}

std::string_view sayingOf(const AcceptedSentence& sentence, bool official, int shownHour) {
    if (official) return sentence.hour == shownHour ? "24-Stunden-Uhr" : "12-Stunden-Uhr";
    switch (sentence.variant) {
        case SentenceVariant::minutenAdded:
            return "mit \"Minuten\"";
        case SentenceVariant::minutenLeftOut:
            return "ohne \"Minuten\"";
        case SentenceVariant::uhrLeftOut:
            return "ohne \"Uhr\"";
        case SentenceVariant::asSaid:
            break;
    }
    return {};
}

}  // namespace

std::vector<TextPlace> wordPlaces(const SentencePlace& place, const std::vector<std::string>& words) {
    std::vector<TextPlace> places;
    TextPlace next{place.firstRow, place.firstColumn};
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k == place.wordsOnFirstRow) next = {place.secondRow, answerColumn};
        places.push_back(next);
        next.column += static_cast<int>(words[k].size()) + 1;
    }
    return places;
}

SentenceJudge::SentenceJudge(std::vector<AcceptedSentence> accepted)
    : accepted_(std::move(accepted)), fits_(accepted_.size(), true), caseOnly_(accepted_.size(), false) {
    assert(!accepted_.empty() && "a sentence with no accepted form");
    for (const AcceptedSentence& sentence : accepted_) formLetters_.push_back(lettersOf(sentence));
}

std::uint8_t SentenceJudge::letterAt(std::size_t form, std::size_t position) const {
    const std::string& letters = formLetters_[form];
    return position < letters.size() ? static_cast<std::uint8_t>(letters[position]) : 0;
}

void SentenceJudge::noteCapital(std::size_t form, std::size_t position) {
    std::size_t start = 0;
    for (const std::string& word : accepted_[form].words) {
        if (position < start + word.size()) {
            capitalWord_ = word;
            break;
        }
        start += word.size();
    }
    capitalLetter_ = letterAt(form, position);
}

SentenceJudge::Judgement SentenceJudge::judgeLetter(std::uint8_t letter) {
    capitalWord_.clear();
    const std::size_t forms = accepted_.size();
    const bool wasHalf = std::exchange(halfSharpS_, false);
    const auto fits = [&](std::size_t form, bool exactly) {
        const std::uint8_t expected = letterAt(form, letters_);
        if (wasHalf) return expected == sharpS && isLetterS(letter);
        return exactly ? expected != 0 && expected == letter : fitsAt(expected, letter, letters_);
    };
    std::vector<bool> fitting(forms, false);
    std::vector<bool> caseFitting(forms, false);
    bool any = false;
    bool anyCase = false;
    for (std::size_t i = 0; i < forms; ++i) {
        fitting[i] = fits_[i] && fits(i, false);
        caseFitting[i] = caseOnly_[i] && fits(i, true);
        any = any || fitting[i];
        anyCase = anyCase || caseFitting[i];
    }
    if (any) {
        // A small first letter where a form has its capital: that form waits
        // to be told of it should the answer go on as it does.
        if (letters_ == 0) {
            for (std::size_t i = 0; i < forms; ++i) {
                const std::uint8_t expected = letterAt(i, 0);
                caseFitting[i] = !fitting[i] && isCapital(expected) && otherCase(expected) == letter;
            }
        }
        fits_ = fitting;
        caseOnly_ = caseFitting;
        ++letters_;
        return Judgement::right;
    }
    if (!wasHalf && isLetterS(letter)) {
        for (std::size_t i = 0; i < forms; ++i) {
            if (fits_[i] && letterAt(i, letters_) == sharpS) {
                halfSharpS_ = true;
                return Judgement::waiting;
            }
        }
    }
    if (anyCase) {
        // The answer goes on as a form whose first letter is a capital: that
        // capital was the mistake, and the letter is right for the form.
        const auto form =
            static_cast<std::size_t>(std::find(caseFitting.begin(), caseFitting.end(), true) - caseFitting.begin());
        noteCapital(form, 0);
        fits_ = caseFitting;
        caseOnly_.assign(forms, false);
        ++letters_;
        return Judgement::wrongCapital;
    }
    for (std::size_t i = 0; i < forms; ++i) {
        const std::uint8_t expected = letterAt(i, letters_);
        if (fits_[i] && expected != 0 && otherCase(expected) == letter) {
            noteCapital(i, letters_);
            return Judgement::wrongCapital;
        }
    }
    return Judgement::wrong;
}

SentenceJudge::Judgement SentenceJudge::judgeWord(std::string_view word) {
    capitalWord_.clear();
    std::vector<bool> fitting(accepted_.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        const auto& words = accepted_[i].words;
        fitting[i] = fits_[i] && words_ < words.size() && fitsWord(words[words_], word, words_);
        any = any || fitting[i];
    }
    if (!any) {
        for (std::size_t i = 0; i < accepted_.size(); ++i) {
            const auto& words = accepted_[i].words;
            if (fits_[i] && words_ < words.size() && sameButCapital(words[words_], word)) {
                noteCapital(i, letters_);
                return Judgement::wrongCapital;
            }
        }
        return Judgement::wrong;
    }
    fits_ = fitting;
    letters_ += word.size();
    ++words_;
    return Judgement::right;
}

bool SentenceJudge::finished() const {
    if (halfSharpS_) return false;
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        if (fits_[i] && formLetters_[i].size() == letters_) return true;
    }
    return false;
}

const AcceptedSentence& SentenceJudge::lead() const {
    const bool done = finished();
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        if (fits_[i] && (!done || formLetters_[i].size() == letters_)) return accepted_[i];
    }
    return accepted_.front();
}

QuizAnswer buildAnswerWords(const ClockState& clock, int hour, int minute) {
    assert(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && "time out of range");
    const HourCount hours =
        clock.clockType == ClockType::twelveHour ? HourCount::twelveHours : HourCount::twentyFourHours;
    AcceptedSentences accepted = acceptedTimeSentences(hour, minute, clock.sprechweise, hours);
    QuizAnswer answer;
    answer.hour = hour;
    answer.minute = minute;
    answer.official = SentenceJudge(std::move(accepted.official));
    answer.colloquial = SentenceJudge(std::move(accepted.colloquial));
    return answer;
}

// The colloquial sentence stands on its rows without "Es ist".
std::string writtenAnswer(const QuizAnswer& answer) {
    return "Es ist " + joined(answer.official.lead().words) + ". " + joined(answer.colloquial.lead().words) + ".";
}

std::string alsoRightLine(const QuizAnswer& answer, AnswerSentence sentence) {
    const SentenceJudge& judge = answer.judgeOf(sentence);
    if (!judge.finished() || judge.finishedOnModel()) return {};
    const AcceptedSentence& form = judge.lead();
    std::string saying(sayingOf(form, sentence == AnswerSentence::official, answer.hour));
    if (saying.empty()) {
        for (Sprechweise s : form.sprechweisen)
            saying += (saying.empty() ? "" : ", ") + std::string(sprechweiseName(s));
    }
    return "Auch richtig (" + saying + "): Es ist " + joined(form.words) + ".";
}

std::string hintLine(const SentenceJudge& judge, SentenceJudge::Judgement judgement) {
    if (judgement == SentenceJudge::Judgement::wrongCapital) {
        const bool capital = isCapital(judge.capitalLetter());
        return "\"" + judge.capitalWord() + "\" schreibt man mit " +
               (capital ? "groß"
                          "em "_cp
                        : "kleinem ") +
               static_cast<char>(judge.capitalLetter()) + ".";
    }
    return "So heißt es: Es ist "_cp + joined(judge.lead().words) + ".";
}

}  // namespace quendolin
