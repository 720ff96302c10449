// SPDX-License-Identifier: GPL-3.0-or-later
// The time of day in use: after um, gegen, kurz vor, kurz nach, Punkt, ab
// and bis, in spans (von ... bis, zwischen ... und), the official 24-hour
// time of timetables and announcements, times with a part of the day,
// durations, times from now ("in zwanzig Minuten", "vor einer
// Viertelstunde") and delays. Each comes as the words said and as the
// digits the screen writes; a colloquial time follows the Sprechweise.
// Code page 437 texts.
#pragma once

#include <string>

#include "german/time_sentences.h"

namespace quendolin {

// A time in use as it is said and as it is written: "um halb acht" and
// "um 7:30 Uhr".
struct TimeInUse {
    std::string spoken;
    std::string written;
    bool operator==(const TimeInUse&) const = default;
};

// How the time is said: as friends and shops say it ("halb acht", "acht
// Uhr"), or as timetables and announcements do ("vierzehn Uhr zweiundfünfzig").
enum class TimeStyle { colloquial, official };

// The digits of a time: the colloquial one counts on the dial ("7:30 Uhr",
// "8 Uhr" for a whole hour), the official one on the 24-hour clock, always
// with its minutes ("14:52 Uhr", "0:05 Uhr", "14:00 Uhr").
std::string writtenTime(int hour, int minute, TimeStyle style);
// The time's words after a preposition. A colloquial whole hour keeps
// "Uhr" ("acht Uhr") or leaves it out ("acht", "eins").
enum class SaidUhr { kept, leftOut };
std::string spokenTime(int hour, int minute, TimeStyle style, Sprechweise sprechweise,
                       SaidUhr uhr = SaidUhr::kept);

// um: the exact time; gegen: about then; kurz vor and kurz nach: a few
// minutes either side of it; Punkt: on the dot; ab: from then on; bis: until.
enum class TimeWord { um, gegen, kurzVor, kurzNach, punkt, ab, bis };
std::string_view timeWordText(TimeWord word);  // "um", "kurz vor", "Punkt"
// "um halb acht" (never "um halb acht Uhr"), "um acht Uhr", "gegen acht",
// "kurz vor acht", "Punkt acht", "ab neun Uhr", "bis halb eins"; official:
// "um vierzehn Uhr zweiundfünfzig". gegen, kurz vor, kurz nach and Punkt
// leave a colloquial whole hour's "Uhr" out, as they are said.
TimeInUse timeAt(TimeWord word, int hour, int minute, TimeStyle style, Sprechweise sprechweise);

// "von neun bis halb elf" / "von 9 bis 10:30 Uhr"; "zwischen acht und neun
// Uhr" / "zwischen 8 und 9 Uhr". The first time leaves "Uhr" out, the
// second keeps it on a whole hour.
enum class Span { vonBis, zwischenUnd };
TimeInUse timeSpan(Span span, int firstHour, int firstMinute, int lastHour, int lastMinute, TimeStyle style,
                   Sprechweise sprechweise);

// A colloquial time with its part of the day, hour 0-23: "um acht Uhr
// abends", "morgens um sieben", "heute Abend um acht".
enum class DayPartPlace { after, before, today };
TimeInUse timeWithDayPart(DayPartPlace place, int hour, int minute, Sprechweise sprechweise);
// "Morgen", "Vormittag", "Mittag", "Nachmittag", "Abend", "Nacht"
// (midnight too): what stands after "heute".
std::string_view dayPartNoun(int hour, int minute);

// A duration of whole minutes (1 or more), as the object of a verb ("es
// dauert eine Stunde") or after a preposition that takes the dative ("vor
// einer Stunde", "mit einer Stunde Verspätung"). Half hours past the first
// hour are "anderthalb" or "eineinhalb", "zweieinhalb", "dreieinhalb".
enum class DurationCase { accusative, dative };
enum class OneAndAHalf { anderthalb, eineinhalb };
std::string spokenDuration(int minutes, DurationCase durationCase = DurationCase::accusative,
                           OneAndAHalf half = OneAndAHalf::anderthalb);
// "1 Min.", "20 Min.", "1 Std.", "1 Std. 30 Min.": the abbreviations Duden lists.
std::string writtenDuration(int minutes);

// "in zwanzig Minuten", "in einer Viertelstunde".
TimeInUse inDuration(int minutes);
// "vor einer Viertelstunde".
TimeInUse durationAgo(int minutes);
// "zwanzig Minuten Verspätung" (as in "hat ... Verspätung") and "mit einer
// Stunde Verspätung".
TimeInUse delay(int minutes);
TimeInUse withDelay(int minutes);

}  // namespace quendolin
