// SPDX-License-Identifier: GPL-3.0-or-later
// The record's words for its games, modes, rounds and kinds of practice,
// and the German the learner and the teacher read for them: the name each
// game has on its panel and card, and the words of its panel's choices.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "device/cp437.h"

namespace quendolin {

// The record's words for the games.
inline constexpr std::string_view setTheClockName = "set-the-clock";
inline constexpr std::string_view quizName = "quiz";
inline constexpr std::string_view findTheDayName = "find-the-day";
inline constexpr std::string_view timeInUseName = "time-in-use";
inline constexpr std::string_view measuresName = "measures";

struct RecordWord {
    std::string_view record;
    std::string_view german;   // code page 437
    std::string_view english;  // for the report's key
};
inline constexpr auto gameWords = std::to_array<RecordWord>({
    {setTheClockName, "Stell die Uhr!", "set the clock"},
    {quizName, "Wie spät ist es?"_cp, "what time is it?"},
    {findTheDayName, "Finde den Tag!", "find the day"},
    {timeInUseName, "Wann?", "when?"},
    {measuresName, "Wie viel ist das?", "how much is that?"},
});
inline constexpr auto modeWords = std::to_array<RecordWord>({
    {"read", "Lesen", "read"},
    {"heard", "Hören"_cp, "heard"},
    {"typing", "Schreiben", "typed"},
    {"choosing", "Wählen"_cp, "chosen"},
});
inline constexpr auto roundWords = std::to_array<RecordWord>({
    {"day", "Tag", "day"},
    {"day-and-month", "Tag und Monat", "day and month"},
    {"weekday", "Wochentag", "weekday"},
});
// The record's words for the kinds of "Wie viel ist das?": its categories.
inline constexpr auto measureKindWords = std::to_array<RecordWord>({
    {"temperature", "Temperatur", "temperature"},
    {"body-height", "Körpergröße"_cp, "body height"},
    {"weight", "Gewicht", "weight"},
    {"euro", "Geld (Euro)", "money (euro)"},
    {"speed", "Geschwindigkeit", "speed"},
    {"fuel", "Verbrauch", "fuel"},
    {"distance", "Entfernung", "distance"},
    {"liquid-measure", "Flüssigkeit"_cp, "liquid measure"},
});
inline constexpr auto practiceWords = std::to_array<RecordWord>({
    {"random", "Zufall", "at random"},
    {"weak", "Schwächen"_cp, "weak spots"},
});

// The German for a record's word among `words` (code page 437), or the
// word itself where the suite does not know it.
template <std::size_t count>
constexpr std::string_view germanWord(const std::array<RecordWord, count>& words, std::string_view record) {
    for (const RecordWord& word : words) {
        if (word.record == record) return word.german;
    }
    return record;
}

// The same in UTF-8, for the report.
template <std::size_t count>
std::string germanUtf8(const std::array<RecordWord, count>& words, std::string_view record) {
    return cp437ToUtf8(germanWord(words, record));
}

}  // namespace quendolin
