// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/time_in_use.h"

#include <cassert>
#include <vector>

#include "device/cp437.h"
#include "device/display.h"
#include "german/number_words.h"

namespace quendolin {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

const std::string& clockWord(int n) { return clockNumberWords()[static_cast<std::size_t>(n)]; }

// Before "Uhr" one is "ein".
std::string hourBeforeUhr(int hour) { return hour == 1 ? std::string("ein") : clockWord(hour); }

std::string withoutUhr(const std::string& written) {
    const std::string uhr = " Uhr";
    if (written.size() > uhr.size() && written.ends_with(uhr)) return written.substr(0, written.size() - uhr.size());
    return written;
}

bool leavesUhrOut(TimeWord word) {
    return word == TimeWord::gegen || word == TimeWord::kurzVor || word == TimeWord::kurzNach ||
           word == TimeWord::punkt;
}

constexpr std::string_view delayWord = " Verspätung"_cp;

// "eine Minute", "einer Minute", "zwanzig Minuten": a count of a feminine unit.
std::string countedUnit(int count, DurationCase durationCase, std::string_view one, std::string_view plural) {
    if (count == 1) return std::string(durationCase == DurationCase::dative ? "einer " : "eine ") + std::string(one);
    return cardinalWords(count) + " " + std::string(plural);
}

// Under an hour: the quarters and the half hour have names of their own.
std::string minutesBelowHour(int minutes, DurationCase durationCase) {
    const bool dative = durationCase == DurationCase::dative;
    switch (minutes) {
    case 15: return dative ? "einer Viertelstunde" : "eine Viertelstunde";
    case 30: return dative ? "einer halben Stunde" : "eine halbe Stunde";
    case 45: return dative ? "einer Dreiviertelstunde" : "eine Dreiviertelstunde";
    default: return countedUnit(minutes, durationCase, "Minute", "Minuten");
    }
}

}  // namespace

std::string writtenTime(int hour, int minute, TimeStyle style) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    if (style == TimeStyle::official) return std::to_string(hour % 24) + ":" + twoDigits(minute) + " Uhr";
    const std::string dial = std::to_string(dialHour(hour % 24));
    return minute == 0 ? dial + " Uhr" : dial + ":" + twoDigits(minute) + " Uhr";
}

std::string spokenTime(int hour, int minute, TimeStyle style, Sprechweise sprechweise, SaidUhr uhr) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    if (style == TimeStyle::official) {
        const std::string head = hourBeforeUhr(hour % 24) + " Uhr";
        return minute == 0 ? head : head + " " + clockWord(minute);
    }
    if (minute == 0 && uhr == SaidUhr::leftOut) return clockWord(dialHour(hour % 24));
    const ColloquialWords words = colloquialWords(hour, minute, sprechweise);
    std::vector<std::string> all = words.first;
    all.insert(all.end(), words.second.begin(), words.second.end());
    return joined(all);
}

std::string_view timeWordText(TimeWord word) {
    switch (word) {
    case TimeWord::gegen: return "gegen";
    case TimeWord::kurzVor: return "kurz vor";
    case TimeWord::kurzNach: return "kurz nach";
    case TimeWord::punkt: return "Punkt";
    case TimeWord::ab: return "ab";
    case TimeWord::bis: return "bis";
    case TimeWord::um: break;
    }
    return "um";
}

TimeInUse timeAt(TimeWord word, int hour, int minute, TimeStyle style, Sprechweise sprechweise) {
    const std::string lead = std::string(timeWordText(word)) + " ";
    const SaidUhr uhr = leavesUhrOut(word) ? SaidUhr::leftOut : SaidUhr::kept;
    return {lead + spokenTime(hour, minute, style, sprechweise, uhr), lead + writtenTime(hour, minute, style)};
}

TimeInUse timeSpan(Span span, int firstHour, int firstMinute, int lastHour, int lastMinute, TimeStyle style,
                   Sprechweise sprechweise) {
    const bool von = span == Span::vonBis;
    const std::string first = von ? "von " : "zwischen ";
    const std::string middle = von ? " bis " : " und ";
    const std::string spoken = first + spokenTime(firstHour, firstMinute, style, sprechweise, SaidUhr::leftOut) +
                               middle + spokenTime(lastHour, lastMinute, style, sprechweise, SaidUhr::kept);
    const std::string written = first + withoutUhr(writtenTime(firstHour, firstMinute, style)) + middle +
                                writtenTime(lastHour, lastMinute, style);
    return {spoken, written};
}

std::string_view dayPartNoun(int hour, int minute) {
    const std::string_view adverb = dayPartAdverb(hour, minute);
    if (adverb == "morgens") return "Morgen";
    if (adverb == "vormittags") return "Vormittag";
    if (adverb == "mittags") return "Mittag";
    if (adverb == "nachmittags") return "Nachmittag";
    if (adverb == "abends") return "Abend";
    return "Nacht";
}

TimeInUse timeWithDayPart(DayPartPlace place, int hour, int minute, Sprechweise sprechweise) {
    const std::string adverb(dayPartAdverb(hour, minute));
    const std::string written = writtenTime(hour, minute, TimeStyle::colloquial);
    switch (place) {
    case DayPartPlace::after:
        return {"um " + spokenTime(hour, minute, TimeStyle::colloquial, sprechweise) + " " + adverb,
                "um " + written + " " + adverb};
    case DayPartPlace::before:
        return {adverb + " um " + spokenTime(hour, minute, TimeStyle::colloquial, sprechweise, SaidUhr::leftOut),
                adverb + " um " + written};
    case DayPartPlace::today: break;
    }
    const std::string today = "heute " + std::string(dayPartNoun(hour, minute)) + " um ";
    return {today + spokenTime(hour, minute, TimeStyle::colloquial, sprechweise, SaidUhr::leftOut), today + written};
}

std::string spokenDuration(int minutes, DurationCase durationCase, OneAndAHalf half) {
    assert(minutes >= 1 && "a duration of no time");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0) return minutesBelowHour(rest, durationCase);
    if (rest == 30) {
        if (hours == 1) return half == OneAndAHalf::anderthalb ? "anderthalb Stunden" : "eineinhalb Stunden";
        return cardinalWords(hours) + "einhalb Stunden";
    }
    const std::string hourPart = countedUnit(hours, durationCase, "Stunde", "Stunden");
    if (rest == 0) return hourPart;
    return hourPart + " und " + countedUnit(rest, durationCase, "Minute", "Minuten");
}

std::string writtenDuration(int minutes) {
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0) return std::to_string(rest) + " Min.";
    const std::string hourPart = std::to_string(hours) + " Std.";
    return rest == 0 ? hourPart : hourPart + " " + std::to_string(rest) + " Min.";
}

TimeInUse inDuration(int minutes) {
    return {"in " + spokenDuration(minutes, DurationCase::dative), "in " + writtenDuration(minutes)};
}

TimeInUse durationAgo(int minutes) {
    return {"vor " + spokenDuration(minutes, DurationCase::dative), "vor " + writtenDuration(minutes)};
}

TimeInUse delay(int minutes) {
    return {spokenDuration(minutes) + std::string(delayWord), writtenDuration(minutes) + std::string(delayWord)};
}

TimeInUse withDelay(int minutes) {
    return {"mit " + spokenDuration(minutes, DurationCase::dative) + std::string(delayWord),
            "mit " + writtenDuration(minutes) + std::string(delayWord)};
}

}  // namespace quendolin
