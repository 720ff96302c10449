// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/time_sentences.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "device/cp437.h"
#include "german/number_words.h"

namespace quendolin {

namespace {

struct DayPart {
    int firstMinute;  // minutes since midnight
    int lastMinute;
    std::string_view name;
    std::string_view adverb;  // "abends": at that time of day
};

constexpr int minutesAt(int hour, int minute) { return 60 * hour + minute; }

// Mitternacht is the moment 0:00 alone; 17 Uhr is still afternoon. The clock
// help's tenth page lists the same division.
// Midnight is "zwölf Uhr nachts".
constexpr std::array<DayPart, 7> dayParts = {{
    {minutesAt(0, 0), minutesAt(0, 0), "Mitternacht", "nachts"},
    {minutesAt(0, 1), minutesAt(5, 59), "Nacht      ", "nachts"},
    {minutesAt(6, 0), minutesAt(8, 59), "Morgen     ", "morgens"},
    {minutesAt(9, 0), minutesAt(11, 59), "Vormittag  ", "vormittags"},
    {minutesAt(12, 0), minutesAt(12, 59), "Mittag     ", "mittags"},
    {minutesAt(13, 0), minutesAt(17, 59), "Nachmittag ", "nachmittags"},
    {minutesAt(18, 0), minutesAt(23, 59), "Abend      ", "abends"},
}};

const DayPart& dayPartAt(int hour, int minute) {
    const int minutes = minutesAt(hour % 24, minute);
    for (const DayPart& part : dayParts) {
        if (minutes >= part.firstMinute && minutes <= part.lastMinute) return part;
    }
    assert(false && "time out of range");
    return dayParts.front();
}

std::array<std::string, 60> buildClockNumberWords() {
    std::array<std::string, 60> words{};
    for (std::size_t n = 0; n < unitsAndTeens.size(); ++n) words[n] = unitsAndTeens[n];
    for (std::size_t t = 0; 20 + 10 * t < words.size(); ++t) {
        const std::size_t ten = 20 + 10 * t;
        words[ten] = tensWords[t];
        for (std::size_t unit = 1; unit <= 9; ++unit) {
            words[ten + unit] = words[unit] + std::string(joiningWord) + words[ten];
        }
    }
    words[1] = "eins";
    return words;
}

const std::string& word(int n) { return clockNumberWords()[static_cast<std::size_t>(n)]; }

int nextDialHour(int h12) { return h12 == 12 ? 1 : h12 + 1; }

// Before "Uhr" German says "ein", not "eins".
std::string hourBeforeUhr(int hour) { return hour == 1 ? std::string("ein") : word(hour); }

// What a colloquial sentence says of the hour, after its first word or
// words: "fünf nach neun", "fünf vor zehn", "fünf vor halb zehn",
// "fünf nach halb zehn", or a part of the coming hour ("halb zehn",
// "viertel zehn", "dreiviertel zehn"), or the hour itself ("neun Uhr").
enum class Relation { onTheHour, past, to, beforeHalf, afterHalf, partOfNext };

// A minute with a name of its own, said without "Minuten".
struct Mark {
    int minute;
    std::string_view lead;
    Relation relation;
};

constexpr std::array<Mark, 4> lehrbuchMarks = {{
    {0, "", Relation::onTheHour},
    {15, "Viertel", Relation::past},
    {30, "halb", Relation::partOfNext},
    {45, "Viertel", Relation::to},
}};

constexpr std::array<Mark, 12> alltagMarks = {{
    {0, "", Relation::onTheHour},
    {5, "fünf"_cp, Relation::past},
    {10, "zehn", Relation::past},
    {15, "Viertel", Relation::past},
    {20, "zwanzig", Relation::past},
    {25, "fünf"_cp, Relation::beforeHalf},
    {30, "halb", Relation::partOfNext},
    {35, "fünf"_cp, Relation::afterHalf},
    {40, "zwanzig", Relation::to},
    {45, "Viertel", Relation::to},
    {50, "zehn", Relation::to},
    {55, "fünf"_cp, Relation::to},
}};

// The quarters count towards the coming hour, as the half hour does, and
// 20 and 40 are said from the half hour.
constexpr std::array<Mark, 12> suedOstMarks = {{
    {0, "", Relation::onTheHour},
    {5, "fünf"_cp, Relation::past},
    {10, "zehn", Relation::past},
    {15, "viertel", Relation::partOfNext},
    {20, "zehn", Relation::beforeHalf},
    {25, "fünf"_cp, Relation::beforeHalf},
    {30, "halb", Relation::partOfNext},
    {35, "fünf"_cp, Relation::afterHalf},
    {40, "zehn", Relation::afterHalf},
    {45, "dreiviertel", Relation::partOfNext},
    {50, "zehn", Relation::to},
    {55, "fünf"_cp, Relation::to},
}};

std::span<const Mark> marksOf(Sprechweise sprechweise) {
    switch (sprechweise) {
    case Sprechweise::alltag: return alltagMarks;
    case Sprechweise::suedOst: return suedOstMarks;
    case Sprechweise::lehrbuch: break;
    }
    return lehrbuchMarks;
}

// A minute without a name is counted in "Minuten": the textbook from the
// hour before the half and to the next hour after it; everyday German from
// the hour up to twenty past, from the half hour within ten minutes of it,
// and to the next hour from twenty to.
struct Counted {
    int minutes;
    Relation relation;
};

Counted countedMinutes(Sprechweise sprechweise, int minute) {
    if (sprechweise == Sprechweise::lehrbuch) {
        return minute < 30 ? Counted{minute, Relation::past} : Counted{60 - minute, Relation::to};
    }
    if (minute < 20) return {minute, Relation::past};
    if (minute < 30) return {30 - minute, Relation::beforeHalf};
    if (minute < 40) return {minute - 30, Relation::afterHalf};
    return {60 - minute, Relation::to};
}

// The words after the lead: "nach neun", "vor halb zehn".
std::vector<std::string> anchorWords(Relation relation, int h12) {
    const std::string next = word(nextDialHour(h12));
    switch (relation) {
    case Relation::past: return {"nach", word(h12)};
    case Relation::to: return {"vor", next};
    case Relation::beforeHalf: return {"vor", "halb", next};
    case Relation::afterHalf: return {"nach", "halb", next};
    case Relation::partOfNext: return {next};
    case Relation::onTheHour: break;
    }
    return {"Uhr"};
}

// A named minute keeps its preposition on the first line ("fünf vor" /
// "halb zehn"); counted minutes fill it with the count ("drei Minuten" /
// "vor halb zehn").
ColloquialWords colloquialWordsOnDial(int h12, int minute, Sprechweise sprechweise) {
    for (const Mark& mark : marksOf(sprechweise)) {
        if (mark.minute != minute) continue;
        if (mark.relation == Relation::onTheHour) return {{hourBeforeUhr(h12), "Uhr"}, {}};
        const std::vector<std::string> anchor = anchorWords(mark.relation, h12);
        return {{std::string(mark.lead), anchor.front()}, {anchor.begin() + 1, anchor.end()}};
    }
    const Counted counted = countedMinutes(sprechweise, minute);
    const bool one = counted.minutes == 1;
    return {{one ? std::string("eine") : word(counted.minutes), one ? "Minute" : "Minuten"},
            anchorWords(counted.relation, h12)};
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

const std::array<std::string, 60>& clockNumberWords() {
    static const std::array<std::string, 60> words = buildClockNumberWords();
    return words;
}

int dialHour(int hour) {
    if (hour == 0) return 12;
    return hour >= 13 ? hour - 12 : hour;
}

// Hour 24 is midnight again, the start of the next day.
std::string_view dayPartName(int hour, int minute) { return dayPartAt(hour, minute).name; }

std::string_view dayPartAdverb(int hour, int minute) { return dayPartAt(hour, minute).adverb; }

std::string_view sprechweiseName(Sprechweise sprechweise) {
    switch (sprechweise) {
    case Sprechweise::alltag: return "Alltag";
    case Sprechweise::suedOst: return "Süd/Ost"_cp;
    case Sprechweise::lehrbuch: break;
    }
    return "Lehrbuch";
}

Sprechweise nextSprechweise(Sprechweise sprechweise) {
    switch (sprechweise) {
    case Sprechweise::lehrbuch: return Sprechweise::alltag;
    case Sprechweise::alltag: return Sprechweise::suedOst;
    case Sprechweise::suedOst: break;
    }
    return Sprechweise::lehrbuch;
}

ColloquialWords colloquialWords(int hour, int minute, Sprechweise sprechweise) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    return colloquialWordsOnDial(dialHour(hour), minute, sprechweise);
}

// Every sentence ends in a period, on the line it ends on.
TimePhraseLines timePhraseLines(int hour, int minute, Sprechweise sprechweise) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    const ColloquialWords colloquial = colloquialWords(hour, minute, sprechweise);
    std::string first = joinedWords(colloquial.first);
    std::string second = joinedWords(colloquial.second);
    (second.empty() ? first : second) += ".";
    return {"Es ist " + hourBeforeUhr(hour), minute == 0 ? std::string("Uhr.") : "Uhr " + word(minute) + ".",
            first, second};
}

TimeSentences timeSentences(int hour, int minute, Sprechweise sprechweise) {
    const TimePhraseLines lines = timePhraseLines(hour, minute, sprechweise);
    const auto joined = [](const std::string& first, const std::string& second) {
        const std::string head = withoutTrailingBlanks(first);
        return second.empty() ? head : head + " " + second;
    };
    return {joined(lines.officialFirst, lines.officialSecond),
            "Es ist " + joined(lines.colloquialFirst, lines.colloquialSecond)};
}

std::string spokenTimePhrases(int hour, int minute, Sprechweise sprechweise) {
    const TimeSentences sentences = timeSentences(hour, minute, sprechweise);
    // "Es ist neun Uhr." and "Es ist neun Uhr." are one sentence said once.
    if (sentences.official == sentences.colloquial) return sentences.official;
    const std::string_view given = "Es ist ";
    std::string official = sentences.official;
    official.pop_back();  // the period gives way to ", oder:"
    return official + ", oder: " + sentences.colloquial.substr(given.size());
}

namespace {

// The number a count of minutes stands for: 2-59, or none for another word.
std::optional<int> countOf(const std::string& w) {
    const auto& words = clockNumberWords();
    for (int n = 2; n < static_cast<int>(words.size()); ++n) {
        if (words[static_cast<std::size_t>(n)] == w) return n;
    }
    return std::nullopt;
}

bool countOfFive(const std::string& w) {
    const std::optional<int> count = countOf(w);
    return count && *count % 5 == 0;
}

// The same sentence with "Minuten" after its count said or left out, where
// the count is a multiple of five; none for another sentence.
std::optional<AcceptedSentence> minutenVariant(const AcceptedSentence& sentence) {
    const auto& w = sentence.words;
    if (w.size() < 3 || !countOfFive(w[0])) return std::nullopt;
    AcceptedSentence variant{w, sentence.sprechweisen, SentenceVariant::minutenLeftOut, 0};
    if (w[1] == "Minuten") {
        variant.words.erase(variant.words.begin() + 1);
    } else if (w[1] == "nach" || w[1] == "vor") {
        variant.words.insert(variant.words.begin() + 1, "Minuten");
        variant.variant = SentenceVariant::minutenAdded;
    } else {
        return std::nullopt;
    }
    return variant;
}

// A sentence said in several Sprechweisen is kept once, naming them all.
void addSentence(std::vector<AcceptedSentence>& sentences, AcceptedSentence sentence) {
    for (AcceptedSentence& kept : sentences) {
        if (kept.words != sentence.words) continue;
        if (kept.variant == sentence.variant) {
            for (Sprechweise s : sentence.sprechweisen) {
                if (std::find(kept.sprechweisen.begin(), kept.sprechweisen.end(), s) == kept.sprechweisen.end()) {
                    kept.sprechweisen.push_back(s);
                }
            }
        }
        return;
    }
    sentences.push_back(std::move(sentence));
}

std::vector<std::string> officialWords(int hour, int minute) {
    std::vector<std::string> words = {hourBeforeUhr(hour), "Uhr"};
    if (minute != 0) words.push_back(word(minute));
    return words;
}

}  // namespace

AcceptedSentences acceptedTimeSentences(int hour, int minute, Sprechweise chosen, HourCount hours) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    AcceptedSentences accepted;
    std::vector<int> officialHours = {hour};
    if (hours == HourCount::twelveHours) officialHours = {hour > 12 ? hour - 12 : hour, hour, dialHour(hour)};
    for (int said : officialHours) addSentence(accepted.official, {officialWords(said, minute), {}, {}, said});

    std::vector<Sprechweise> order = {chosen};
    for (Sprechweise s : allSprechweisen) {
        if (s != chosen) order.push_back(s);
    }
    for (Sprechweise s : order) {
        const ColloquialWords said = colloquialWords(hour, minute, s);
        std::vector<std::string> words = said.first;
        words.insert(words.end(), said.second.begin(), said.second.end());
        addSentence(accepted.colloquial, {std::move(words), {s}, SentenceVariant::asSaid, 0});
    }
    const std::size_t asSaid = accepted.colloquial.size();
    for (std::size_t i = 0; i < asSaid; ++i) {
        if (auto variant = minutenVariant(accepted.colloquial[i])) {
            addSentence(accepted.colloquial, std::move(*variant));
        }
    }
    if (minute == 0 && dialHour(hour) == 1) {
        addSentence(accepted.colloquial, {{word(1)}, {}, SentenceVariant::uhrLeftOut, 0});
    }
    return accepted;
}

namespace {

// By Sprechweise.
constexpr auto sprechweiseWords = std::to_array<std::string_view>({"lehrbuch", "alltag", "sued-ost"});
static_assert(sprechweiseWords.size() == sprechweiseCount);

}  // namespace

std::string_view sprechweiseWord(Sprechweise sprechweise) {
    return sprechweiseWords[static_cast<std::size_t>(sprechweise)];
}

std::optional<Sprechweise> sprechweiseFromWord(std::string_view word) {
    for (const Sprechweise sprechweise : allSprechweisen) {
        if (sprechweiseWord(sprechweise) == word) return sprechweise;
    }
    return std::nullopt;
}

}  // namespace quendolin
