// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of everyday sentence that "Wann?" asks, under the names the
// record keeps them by and the progress screen and report show.
#pragma once

#include <array>
#include <string_view>

#include "device/cp437.h"

namespace quendolin {

enum class SentenceKind {
    announcement,      // a station's announcement, on the 24-hour clock
    appointment,       // "um Viertel nach zehn"
    openingHours,      // "von sieben bis halb eins": when it closes
    about,             // "gegen acht"
    shortly,           // "kurz vor acht", "kurz nach acht"
    startAndDuration,  // "fängt um acht an und dauert anderthalb Stunden"
    delay,             // "zwanzig Minuten Verspätung"
    inMinutes,         // "in zwanzig Minuten", from the time the clock shows
    dayPart,           // "heute Abend um acht", on the 24-hour clock
};
inline constexpr std::size_t sentenceKindCount = static_cast<std::size_t>(SentenceKind::dayPart) + 1;

struct SentenceKindName {
    SentenceKind kind;
    std::string_view record;
    std::string_view german;  // code page 437
};
// By SentenceKind.
inline constexpr auto sentenceKindNames = std::to_array<SentenceKindName>({
    {SentenceKind::announcement, "announcement", "Durchsage (24 Std.)"},
    {SentenceKind::appointment, "appointment", "Termin: um"},
    {SentenceKind::openingHours, "opening-hours", "von ... bis"},
    {SentenceKind::about, "about", "gegen"},
    {SentenceKind::shortly, "shortly", "kurz vor, kurz nach"},
    {SentenceKind::startAndDuration, "start-and-duration", "Beginn und Dauer"},
    {SentenceKind::delay, "delay", "Verspätung"_cp},
    {SentenceKind::inMinutes, "in-minutes", "in ... Minuten"},
    {SentenceKind::dayPart, "day-part", "heute Abend um ..."},
});
static_assert(sentenceKindNames.size() == sentenceKindCount);
static_assert([] {
    for (std::size_t i = 0; i < sentenceKindNames.size(); ++i) {
        if (static_cast<std::size_t>(sentenceKindNames[i].kind) != i) return false;
    }
    return true;
}(), "each kind's names at its own number");

inline std::string_view sentenceKindRecordName(SentenceKind kind) {
    return sentenceKindNames[static_cast<std::size_t>(kind)].record;
}

}  // namespace quendolin
