// SPDX-License-Identifier: GPL-3.0-or-later
// The German for a time of day: the number words of the clock, the official
// sentence ("Es ist neun Uhr zwanzig."), the colloquial one ("zwanzig Minuten
// nach neun." as the textbook says it, "zwanzig nach neun" in everyday German,
// "zehn vor halb zehn" in the south and east), both as said aloud, and the
// name of the time of day. Pure functions over code page 437 texts; where
// they are drawn is the clock's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendolin {

// German cardinal words 0-59, lower case; [1] is "eins".
const std::array<std::string, 60>& clockNumberWords();

// The hour on the 12-hour dial: noon stays 12, midnight is 12.
int dialHour(int hour);

// How the colloquial sentence is said: the textbook's form, counting every
// minute from the hour; everyday German as heard all over Germany, with
// "fünf vor halb zehn"; and the forms of the east, the southwest and
// eastern Austria, with "viertel zehn", "dreiviertel zehn" and "zehn vor
// halb zehn".
// The official sentence is the same in all three.
enum class Sprechweise { lehrbuch = 0, alltag = 1, suedOst = 2 };  // suedOst last: the count below
inline constexpr std::size_t sprechweiseCount = static_cast<std::size_t>(Sprechweise::suedOst) + 1;
// Every Sprechweise in order, each at its own number.
inline constexpr auto allSprechweisen =
    std::to_array<Sprechweise>({Sprechweise::lehrbuch, Sprechweise::alltag, Sprechweise::suedOst});
static_assert(allSprechweisen.size() == sprechweiseCount);
// "Lehrbuch", "Alltag", "Süd/Ost".
std::string_view sprechweiseName(Sprechweise sprechweise);
// The one after it, Lehrbuch again after Süd/Ost.
Sprechweise nextSprechweise(Sprechweise sprechweise);
// The word the learner's record and the worksheets' --form keep it by:
// "lehrbuch", "alltag", "sued-ost".
std::string_view sprechweiseWord(Sprechweise sprechweise);
std::optional<Sprechweise> sprechweiseFromWord(std::string_view word);

// The colloquial sentence's words without "Es ist" and without the period,
// as they stand on row 14 and row 16 (an empty second line when it has one
// line only): {"fünf", "vor"} and {"halb", "zehn"}. The hour 0-24 is taken
// as it stands.
struct ColloquialWords {
    std::vector<std::string> first;
    std::vector<std::string> second;
};
ColloquialWords colloquialWords(int hour, int minute, Sprechweise sprechweise);

// The two sentences as written beside the face, line by line: the official
// one on rows 8 and 10, the colloquial one on rows 14 and 16 (an empty second
// line when it has one line only). The hour 0-24 is taken as it stands.
struct TimePhraseLines {
    std::string officialFirst;
    std::string officialSecond;
    std::string colloquialFirst;
    std::string colloquialSecond;
};
TimePhraseLines timePhraseLines(int hour, int minute, Sprechweise sprechweise = Sprechweise::lehrbuch);

// The sentences as the learner reads them: "Es ist vier Uhr zehn." and
// "Es ist zehn Minuten nach vier.". The hour 0-24 is taken as it stands.
struct TimeSentences {
    std::string official;
    std::string colloquial;
};
TimeSentences timeSentences(int hour, int minute, Sprechweise sprechweise = Sprechweise::lehrbuch);

// Both sentences as they are said, the colloquial one after "oder":
// "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."; where the two are
// the same words, as at nine o'clock, the sentence is said once.
std::string spokenTimePhrases(int hour, int minute, Sprechweise sprechweise = Sprechweise::lehrbuch);

// Every sentence the references accept for a time, to judge a learner's
// answer by. The words stand after "Es ist", without the period.
enum class SentenceVariant {
    asSaid,          // the official sentence, or a Sprechweise's own form
    minutenAdded,    // "fünf Minuten vor halb zehn": "Minuten" said with a count of five
    minutenLeftOut,  // "fünfundzwanzig vor zehn": and left out
    uhrLeftOut,      // "eins" beside "ein Uhr"
};
struct AcceptedSentence {
    std::vector<std::string> words;
    // The colloquial sentence's Sprechweisen that say it so, or whose form a
    // variant changes; none for the official sentence.
    std::vector<Sprechweise> sprechweisen;
    SentenceVariant variant = SentenceVariant::asSaid;
    int hour = 0;  // the hour number the official sentence says
    bool operator==(const AcceptedSentence&) const = default;
};
// How the clock counts the hours of the official sentence.
enum class HourCount { twentyFourHours, twelveHours };
struct AcceptedSentences {
    std::vector<AcceptedSentence> official;
    std::vector<AcceptedSentence> colloquial;
};
// Hour 0-24 as the digits show it. The official sentence says that hour; on
// a 12-hour clock it may also say the dial's (zwölf for 0), and comes
// first with an afternoon hour less twelve (acht for 20, null for 0 as the
// digits show). The colloquial sentences are the three Sprechweisen's, the
// chosen one's first, then each with "Minuten" added or left out where the
// count is a multiple of five (Deutsche Welle's "fünf (Minuten) nach
// zwölf"), then "eins" for one o'clock. No sentence comes twice.
AcceptedSentences acceptedTimeSentences(int hour, int minute, Sprechweise chosen, HourCount hours);

// The time-of-day name of hour 0-24 and minute 0-59, blank-padded to 11
// characters: Mitternacht is the moment 0:00 (and 24:00) alone.
std::string_view dayPartName(int hour, int minute);
// The same time of day as an adverb: "nachts" (midnight too), "morgens",
// "vormittags", "mittags", "nachmittags", "abends".
std::string_view dayPartAdverb(int hour, int minute);

}  // namespace quendolin
