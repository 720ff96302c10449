// SPDX-License-Identifier: GPL-3.0-or-later
// Times and durations read out of German words as a learner reads them,
// by the grammars' rules (Deutsche Welle's Learn German: "halb acht" is
// 7:30, "viertel acht" 7:15 and "dreiviertel acht" 7:45 in the east,
// "fünf vor halb acht" 7:25; Duden: "anderthalb Stunden", "eine
// Dreiviertelstunde"), for the tests that check what the suite writes.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quendolin::testing {

// German number words 0-59.
inline std::optional<int> numberWord(const std::string& word) {
    static const std::map<std::string, int> words = [] {
        const std::vector<std::string> units = {"null",   "eins",   "zwei",     "drei",     "vier",
                                                "fünf",   "sechs",  "sieben",   "acht",     "neun",
                                                "zehn",   "elf",    "zwölf",    "dreizehn", "vierzehn",
                                                "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
        const std::vector<std::string> tens = {"zwanzig", "dreißig", "vierzig", "fünfzig"};
        std::map<std::string, int> all;
        for (int n = 0; n < 20; ++n) all[units[static_cast<std::size_t>(n)]] = n;
        for (int t = 0; t < 4; ++t) {
            all[tens[static_cast<std::size_t>(t)]] = 20 + 10 * t;
            for (int u = 1; u <= 9; ++u) {
                const std::string unit = u == 1 ? "ein" : units[static_cast<std::size_t>(u)];
                all[unit + "und" + tens[static_cast<std::size_t>(t)]] = 20 + 10 * t + u;
            }
        }
        all["ein"] = 1;
        all["eine"] = 1;
        all["einer"] = 1;
        return all;
    }();
    const auto found = words.find(word);
    if (found == words.end()) return std::nullopt;
    return found->second;
}

inline std::vector<std::string> wordsOf(std::string text) {
    for (char& c : text) {
        if (c == '.' || c == '?' || c == ',') c = ' ';
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct Reader {
    const std::vector<std::string>& w;
    std::size_t at;
    bool more() const { return at < w.size(); }
    const std::string& peek(std::size_t ahead = 0) const {
        static const std::string none;
        return at + ahead < w.size() ? w[at + ahead] : none;
    }
};

// A time said after a preposition, in minutes of the day: the hour as said
// (a colloquial one on the dial, 0-11 or 12). Official: "vierzehn Uhr
// zweiundfünfzig"; colloquial: "halb acht", "Viertel nach zehn",
// "viertel elf", "dreiviertel sieben", "fünf vor halb zehn", "acht".
inline std::optional<int> readTime(Reader& r) {
    const auto before = [](int hour) { return hour == 0 ? 11 : hour - 1; };
    const std::string first = r.peek();
    if (first == "halb" || first == "viertel" || first == "dreiviertel") {
        const auto hour = numberWord(r.peek(1));
        if (!hour) return std::nullopt;
        r.at += 2;
        const int part = first == "halb" ? 30 : first == "viertel" ? 15 : 45;
        return before(*hour) * 60 + part;
    }
    if (first == "Viertel") {
        const auto hour = numberWord(r.peek(2));
        if (!hour) return std::nullopt;
        const bool after = r.peek(1) == "nach";
        r.at += 3;
        return after ? *hour * 60 + 15 : before(*hour) * 60 + 45;
    }
    const auto count = numberWord(first);
    if (!count) return std::nullopt;
    ++r.at;
    if (r.peek() == "Uhr") {
        ++r.at;
        const auto minute = numberWord(r.peek());
        if (minute && r.peek() != "eine" && r.peek() != "ein") {
            ++r.at;
            return *count * 60 + *minute;
        }
        return *count * 60;
    }
    if (r.peek() == "Minuten" || r.peek() == "Minute") ++r.at;
    const std::string relation = r.peek();
    if (relation != "nach" && relation != "vor") return *count * 60;  // "gegen acht", "eins"
    ++r.at;
    if (r.peek() == "halb") {
        const auto hour = numberWord(r.peek(1));
        if (!hour) return std::nullopt;
        r.at += 2;
        return before(*hour) * 60 + 30 + (relation == "nach" ? *count : -*count);
    }
    const auto hour = numberWord(r.peek());
    if (!hour) return std::nullopt;
    ++r.at;
    return relation == "nach" ? *hour * 60 + *count : before(*hour) * 60 + 60 - *count;
}

// A duration in minutes: "eine Minute", "zwanzig Minuten", "eine
// Viertelstunde", "einer halben Stunde", "eine Dreiviertelstunde", "eine
// Stunde", "anderthalb Stunden", "zweieinhalb Stunden", "zwei Stunden und
// zehn Minuten".
inline std::optional<int> readDuration(Reader& r) {
    const std::string first = r.peek();
    int minutes = 0;
    if (first == "anderthalb" || first == "eineinhalb") {
        r.at += 2;
        return 90;
    }
    if (first.ends_with("einhalb")) {
        const auto hours = numberWord(first.substr(0, first.size() - 7));
        if (!hours) return std::nullopt;
        r.at += 2;
        return *hours * 60 + 30;
    }
    const auto count = numberWord(first);
    if (!count) return std::nullopt;
    const std::string unit = r.peek(1);
    if (unit == "Viertelstunde") minutes = 15;
    else if (unit == "Dreiviertelstunde") minutes = 45;
    else if (unit == "halbe" || unit == "halben") minutes = 30, ++r.at;
    else if (unit == "Stunde" || unit == "Stunden") minutes = *count * 60;
    else if (unit == "Minute" || unit == "Minuten") minutes = *count;
    else return std::nullopt;
    r.at += 2;
    if (r.peek() == "und") {
        ++r.at;
        const auto rest = readDuration(r);
        if (!rest) return std::nullopt;
        minutes += *rest;
    }
    return minutes;
}

}  // namespace quendolin::testing
