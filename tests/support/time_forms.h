// SPDX-License-Identifier: GPL-3.0-or-later
// The colloquial sentence in its three Sprechweisen, minute for minute, as
// the references give it, for the tests to hold the program to: Deutsche
// Welle's Learn German lesson on the informal time (vor/nach the full hour up to twenty minutes, vor/nach
// "halb" within ten minutes of it, 12:25 "fünf vor halb eins"), and the
// Atlas zur deutschen Alltagssprache's maps of 7.20/7.40 ("zehn vor/nach
// halb acht" in the east and southwest), 10.15 ("viertel elf") and 5.45
// ("dreiviertel sechs"). The textbook's form is the clock's original table.
#pragma once

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/cp437.h"
#include "german/time_sentences.h"

namespace quendolin::testing {

// Every minute of an hour in the three forms; {h} is the hour, {n} the next
// one and {u} the hour before "Uhr".
struct MinuteForms {
    int minute;
    std::string_view lehrbuch;
    std::string_view alltag;
    std::string_view suedOst;
};
inline constexpr std::array<MinuteForms, 60> minuteForms = {{
    {0, "{u} Uhr", "{u} Uhr", "{u} Uhr"},
    {1, "eine Minute nach {h}", "eine Minute nach {h}", "eine Minute nach {h}"},
    {2, "zwei Minuten nach {h}", "zwei Minuten nach {h}", "zwei Minuten nach {h}"},
    {3, "drei Minuten nach {h}", "drei Minuten nach {h}", "drei Minuten nach {h}"},
    {4, "vier Minuten nach {h}", "vier Minuten nach {h}", "vier Minuten nach {h}"},
    {5, "fünf Minuten nach {h}", "fünf nach {h}", "fünf nach {h}"},
    {6, "sechs Minuten nach {h}", "sechs Minuten nach {h}", "sechs Minuten nach {h}"},
    {7, "sieben Minuten nach {h}", "sieben Minuten nach {h}", "sieben Minuten nach {h}"},
    {8, "acht Minuten nach {h}", "acht Minuten nach {h}", "acht Minuten nach {h}"},
    {9, "neun Minuten nach {h}", "neun Minuten nach {h}", "neun Minuten nach {h}"},
    {10, "zehn Minuten nach {h}", "zehn nach {h}", "zehn nach {h}"},
    {11, "elf Minuten nach {h}", "elf Minuten nach {h}", "elf Minuten nach {h}"},
    {12, "zwölf Minuten nach {h}", "zwölf Minuten nach {h}", "zwölf Minuten nach {h}"},
    {13, "dreizehn Minuten nach {h}", "dreizehn Minuten nach {h}", "dreizehn Minuten nach {h}"},
    {14, "vierzehn Minuten nach {h}", "vierzehn Minuten nach {h}", "vierzehn Minuten nach {h}"},
    {15, "Viertel nach {h}", "Viertel nach {h}", "viertel {n}"},
    {16, "sechzehn Minuten nach {h}", "sechzehn Minuten nach {h}", "sechzehn Minuten nach {h}"},
    {17, "siebzehn Minuten nach {h}", "siebzehn Minuten nach {h}", "siebzehn Minuten nach {h}"},
    {18, "achtzehn Minuten nach {h}", "achtzehn Minuten nach {h}", "achtzehn Minuten nach {h}"},
    {19, "neunzehn Minuten nach {h}", "neunzehn Minuten nach {h}", "neunzehn Minuten nach {h}"},
    {20, "zwanzig Minuten nach {h}", "zwanzig nach {h}", "zehn vor halb {n}"},
    {21, "einundzwanzig Minuten nach {h}", "neun Minuten vor halb {n}", "neun Minuten vor halb {n}"},
    {22, "zweiundzwanzig Minuten nach {h}", "acht Minuten vor halb {n}", "acht Minuten vor halb {n}"},
    {23, "dreiundzwanzig Minuten nach {h}", "sieben Minuten vor halb {n}", "sieben Minuten vor halb {n}"},
    {24, "vierundzwanzig Minuten nach {h}", "sechs Minuten vor halb {n}", "sechs Minuten vor halb {n}"},
    {25, "fünfundzwanzig Minuten nach {h}", "fünf vor halb {n}", "fünf vor halb {n}"},
    {26, "sechsundzwanzig Minuten nach {h}", "vier Minuten vor halb {n}", "vier Minuten vor halb {n}"},
    {27, "siebenundzwanzig Minuten nach {h}", "drei Minuten vor halb {n}", "drei Minuten vor halb {n}"},
    {28, "achtundzwanzig Minuten nach {h}", "zwei Minuten vor halb {n}", "zwei Minuten vor halb {n}"},
    {29, "neunundzwanzig Minuten nach {h}", "eine Minute vor halb {n}", "eine Minute vor halb {n}"},
    {30, "halb {n}", "halb {n}", "halb {n}"},
    {31, "neunundzwanzig Minuten vor {n}", "eine Minute nach halb {n}", "eine Minute nach halb {n}"},
    {32, "achtundzwanzig Minuten vor {n}", "zwei Minuten nach halb {n}", "zwei Minuten nach halb {n}"},
    {33, "siebenundzwanzig Minuten vor {n}", "drei Minuten nach halb {n}", "drei Minuten nach halb {n}"},
    {34, "sechsundzwanzig Minuten vor {n}", "vier Minuten nach halb {n}", "vier Minuten nach halb {n}"},
    {35, "fünfundzwanzig Minuten vor {n}", "fünf nach halb {n}", "fünf nach halb {n}"},
    {36, "vierundzwanzig Minuten vor {n}", "sechs Minuten nach halb {n}", "sechs Minuten nach halb {n}"},
    {37, "dreiundzwanzig Minuten vor {n}", "sieben Minuten nach halb {n}", "sieben Minuten nach halb {n}"},
    {38, "zweiundzwanzig Minuten vor {n}", "acht Minuten nach halb {n}", "acht Minuten nach halb {n}"},
    {39, "einundzwanzig Minuten vor {n}", "neun Minuten nach halb {n}", "neun Minuten nach halb {n}"},
    {40, "zwanzig Minuten vor {n}", "zwanzig vor {n}", "zehn nach halb {n}"},
    {41, "neunzehn Minuten vor {n}", "neunzehn Minuten vor {n}", "neunzehn Minuten vor {n}"},
    {42, "achtzehn Minuten vor {n}", "achtzehn Minuten vor {n}", "achtzehn Minuten vor {n}"},
    {43, "siebzehn Minuten vor {n}", "siebzehn Minuten vor {n}", "siebzehn Minuten vor {n}"},
    {44, "sechzehn Minuten vor {n}", "sechzehn Minuten vor {n}", "sechzehn Minuten vor {n}"},
    {45, "Viertel vor {n}", "Viertel vor {n}", "dreiviertel {n}"},
    {46, "vierzehn Minuten vor {n}", "vierzehn Minuten vor {n}", "vierzehn Minuten vor {n}"},
    {47, "dreizehn Minuten vor {n}", "dreizehn Minuten vor {n}", "dreizehn Minuten vor {n}"},
    {48, "zwölf Minuten vor {n}", "zwölf Minuten vor {n}", "zwölf Minuten vor {n}"},
    {49, "elf Minuten vor {n}", "elf Minuten vor {n}", "elf Minuten vor {n}"},
    {50, "zehn Minuten vor {n}", "zehn vor {n}", "zehn vor {n}"},
    {51, "neun Minuten vor {n}", "neun Minuten vor {n}", "neun Minuten vor {n}"},
    {52, "acht Minuten vor {n}", "acht Minuten vor {n}", "acht Minuten vor {n}"},
    {53, "sieben Minuten vor {n}", "sieben Minuten vor {n}", "sieben Minuten vor {n}"},
    {54, "sechs Minuten vor {n}", "sechs Minuten vor {n}", "sechs Minuten vor {n}"},
    {55, "fünf Minuten vor {n}", "fünf vor {n}", "fünf vor {n}"},
    {56, "vier Minuten vor {n}", "vier Minuten vor {n}", "vier Minuten vor {n}"},
    {57, "drei Minuten vor {n}", "drei Minuten vor {n}", "drei Minuten vor {n}"},
    {58, "zwei Minuten vor {n}", "zwei Minuten vor {n}", "zwei Minuten vor {n}"},
    {59, "eine Minute vor {n}", "eine Minute vor {n}", "eine Minute vor {n}"},
}};

struct HourWords {
    int hour;
    std::string_view h;
    std::string_view n;
    std::string_view u;
};
// Midnight and noon are zwölf on the dial, one o'clock is "ein Uhr" but "nach eins".
inline constexpr std::array<HourWords, 4> hoursWhereWordsMeet = {{
    {0, "zwölf", "eins", "zwölf"},
    {1, "eins", "zwei", "ein"},
    {12, "zwölf", "eins", "zwölf"},
    {13, "eins", "zwei", "ein"},
}};

inline std::string filledIn(std::string_view pattern, const HourWords& words) {
    std::string text(pattern);
    for (const auto& [mark, word] : {std::pair{"{h}", words.h}, std::pair{"{n}", words.n}, std::pair{"{u}", words.u}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, 3, word);
        }
    }
    return text;
}

// The words of an hour 0-23 on the 12-hour dial.
inline HourWords dialHourWords(int hour) {
    static constexpr std::array<std::string_view, 13> dial = {"zwölf", "eins", "zwei", "drei", "vier", "fünf",
                                                              "sechs", "sieben", "acht", "neun", "zehn", "elf", "zwölf"};
    const int h12 = hour % 12;
    const std::string_view h = dial[static_cast<std::size_t>(h12)];
    return {hour, h, dial[static_cast<std::size_t>(h12 + 1)], h12 == 1 ? "ein" : h};
}

// The colloquial sentence's words as the learner gives them, without "Es ist" and the period.
inline std::string referenceColloquial(Sprechweise sprechweise, int hour, int minute) {
    const MinuteForms& forms = minuteForms[static_cast<std::size_t>(minute)];
    const std::string_view pattern = sprechweise == Sprechweise::lehrbuch ? forms.lehrbuch
                                     : sprechweise == Sprechweise::alltag ? forms.alltag
                                                                          : forms.suedOst;
    return filledIn(pattern, dialHourWords(hour));
}

// A UTF-8 text in code page 437, as the suite holds it ('?' for a character it lacks).
inline std::string cp437Of(std::string_view utf8) {
    const std::optional<std::u32string> decoded = decodeUtf8(utf8);
    std::string text;
    for (char32_t c : decoded.value_or(std::u32string())) text += static_cast<char>(unicodeToCp437(c).value_or('?'));
    return text;
}

// German number words 0-59 from num2words (tests/german/number_words.tsv), UTF-8.
inline std::vector<std::string> numberWordsFromReference() {
    std::ifstream in(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/number_words.tsv");
    std::vector<std::string> words;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && words.size() < 60) {
        std::istringstream fields(line);
        std::string number, word;
        std::getline(fields, number, '\t');
        std::getline(fields, word, '\t');
        words.push_back(word);
    }
    return words;
}

// The official sentence's words after "Es ist" for an hour as it is said
// (0-23): "ein Uhr" for one, the minute after "Uhr" unless it is 0.
inline std::string referenceOfficial(int hour, int minute) {
    static const std::vector<std::string> numbers = numberWordsFromReference();
    std::string text = (hour == 1 ? std::string("ein") : numbers.at(static_cast<std::size_t>(hour))) + " Uhr";
    if (minute != 0) text += " " + numbers.at(static_cast<std::size_t>(minute));
    return text;
}

}  // namespace quendolin::testing
