// SPDX-License-Identifier: GPL-3.0-or-later
// German number words and the two ways of saying a time of day.
#include <cassert>
#include <string>

#include "clock/clock.h"
#include "clock/clock_drawing.h"
#include "clock/spoken_numbers.h"
#include "shell/device/device.h"

namespace quendolin {

namespace {

using clockdraw::printAt;
using clockdraw::twoDigits;


struct DayPart {
    int firstMinute;  // minutes since midnight
    int lastMinute;
    std::string_view name;
};

constexpr int minutesAt(int hour, int minute) { return 60 * hour + minute; }

// Mitternacht is the moment 0:00 alone; 17 Uhr is still afternoon. The help's
// last page lists the same division.
constexpr std::array<DayPart, 7> dayParts = {{
    {minutesAt(0, 0), minutesAt(0, 0), "Mitternacht"},
    {minutesAt(0, 1), minutesAt(5, 59), "Nacht      "},
    {minutesAt(6, 0), minutesAt(8, 59), "Morgen     "},
    {minutesAt(9, 0), minutesAt(11, 59), "Vormittag  "},
    {minutesAt(12, 0), minutesAt(12, 59), "Mittag     "},
    {minutesAt(13, 0), minutesAt(17, 59), "Nachmittag "},
    {minutesAt(18, 0), minutesAt(23, 59), "Abend      "},
}};

constexpr int phraseColumn = 56;
constexpr int phraseColour = 15;
constexpr int oderColour = 12;

// The hour on the 12-hour dial: noon stays 12, midnight is 12.
int dialHour(int hour) {
    if (hour == 0) return 12;
    return hour >= 13 ? hour - 12 : hour;
}

int nextDialHour(int h12) { return h12 == 12 ? 1 : h12 + 1; }

// Before "Uhr" German says "ein", not "eins".
std::string hourBeforeUhr(const ClockState& clock, int hour) {
    return hour == 1 ? std::string("ein") : clock.numberWords[static_cast<std::size_t>(hour)];
}

struct ColloquialLines {
    std::string first;
    std::string second;  // empty: nothing on row 16
};

ColloquialLines colloquialLines(const ClockState& clock, int h12, int minute) {
    const auto word = [&](int n) { return clock.numberWords[static_cast<std::size_t>(n)]; };
    const int next = nextDialHour(h12);
    switch (minute) {
    case 0: return {hourBeforeUhr(clock, h12) + " Uhr. ", ""};
    case 15: return {"Viertel nach", word(h12) + "."};
    case 30: return {"halb " + word(next), ""};
    case 45: return {"Viertel vor ", word(next) + "."};
    case 1: return {"eine Minute", "nach " + word(h12) + "."};
    case 59: return {"eine Minute", "vor " + word(next) + "."};
    default: break;
    }
    if (minute < 30) return {word(minute) + " Minuten", "nach " + word(h12) + "."};
    return {word(60 - minute) + " Minuten", "vor " + word(next) + "."};
}

// Calls on the hour as the 12-hour dial counts, once, twice and three times
// on the quarters.
int cuckooCountFor(int hour, int minute) {
    switch (minute) {
    case 0: return dialHour(hour);
    case 15: return 1;
    case 30: return 2;
    case 45: return 3;
    default: return 0;
    }
}

// The digits keep the caller's hour: 24-hour, or already reduced on the 12-hour clock.
void writeDigitalTime(Display& display, const ClockState& clock, int hour, int minute) {
    printAt(display, 2, 62, Display::formatNumber(hour) + "." + twoDigits(minute) + "  ");
    display.copyPage(clock.activePage, clock.sparePage);
}

void writeOfficialSentence(Display& display, const TimePhraseLines& lines) {
    printAt(display, 8, phraseColumn, lines.officialFirst);
    printAt(display, 10, phraseColumn, lines.officialSecond);
}

void writeOder(Display& display) {
    display.setColor(oderColour);
    printAt(display, 12, phraseColumn, "oder");
    display.setColor(phraseColour);
}

void writeColloquialSentence(Display& display, const TimePhraseLines& lines) {
    printAt(display, 14, phraseColumn, lines.colloquialFirst);
    if (!lines.colloquialSecond.empty()) printAt(display, 16, phraseColumn, lines.colloquialSecond);
}

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// Hour 24 is midnight again, the start of the next day.
std::string_view dayPartName(int hour, int minute) {
    const int minutes = minutesAt(hour % 24, minute);
    for (const DayPart& part : dayParts) {
        if (minutes >= part.firstMinute && minutes <= part.lastMinute) return part.name;
    }
    assert(false && "time out of range");
    return dayParts.front().name;
}

int hourOnGameClock(ClockType clockType, int hour) {
    return clockType == ClockType::twelveHour && hour >= 13 ? hour - 12 : hour;
}

TimePhraseLines timePhraseLines(const ClockState& clock, int hour, int minute) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    const ColloquialLines colloquial = colloquialLines(clock, dialHour(hour), minute);
    return {"Es ist " + hourBeforeUhr(clock, hour),
            minute == 0 ? std::string("Uhr.") : "Uhr " + clock.numberWords[static_cast<std::size_t>(minute)] + ".",
            colloquial.first, colloquial.second};
}

TimeSentences timeSentences(const ClockState& clock, int hour, int minute) {
    const TimePhraseLines lines = timePhraseLines(clock, hourOnGameClock(clock.clockType, hour), minute);
    const auto joined = [](const std::string& first, const std::string& second) {
        const std::string head = withoutTrailingBlanks(first);
        return second.empty() ? head : head + " " + second;
    };
    return {joined(lines.officialFirst, lines.officialSecond),
            "Es ist " + joined(lines.colloquialFirst, lines.colloquialSecond)};
}

std::string spokenTimePhrases(const ClockState& clock, int hour, int minute) {
    const TimePhraseLines lines = timePhraseLines(clock, hourOnGameClock(clock.clockType, hour), minute);
    // Two screen lines read as one sentence, ending in a period.
    const auto sentence = [](const std::string& first, const std::string& second) {
        std::string said = withoutTrailingBlanks(second.empty() ? first : withoutTrailingBlanks(first) + " " + second);
        if (!said.empty() && said.back() != '.') said += ".";
        return said;
    };
    return sentence(lines.officialFirst, lines.officialSecond) + " " +
           sentence(lines.colloquialFirst, lines.colloquialSecond);
}

void buildNumberWords(ClockState& clock) {
    auto& words = clock.numberWords;
    for (std::size_t n = 0; n < unitsAndTeens.size(); ++n) words[n] = unitsAndTeens[n];
    for (std::size_t t = 0; 20 + 10 * t < words.size(); ++t) {
        const std::size_t ten = 20 + 10 * t;
        words[ten] = tensWords[t];
        for (std::size_t unit = 1; unit <= 9; ++unit) {
            words[ten + unit] = words[unit] + std::string(joiningWord) + words[ten];
        }
    }
    words[1] = "eins";
}

void writeDayPart(Device& device, ClockState& clock, int hour, int minute) {
    Display& display = device.display;
    display.setColor(phraseColour);
    printAt(display, 2, 5, dayPartName(hour, minute));
    display.copyPage(clock.activePage, clock.sparePage);
}

void writeTimePhrases(Device& device, ClockState& clock, int& hour, int minute) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    Display& display = device.display;

    // The 12-hour clock of the games reduces the caller's hour.
    hour = hourOnGameClock(clock.clockType, hour);
    const TimePhraseLines lines = timePhraseLines(clock, hour, minute);

    // The help pages write over a panel of their own.
    if (clock.clockMode != ClockMode::help) display.fillBox(432, 95, 639, 230, 0);
    display.setColor(phraseColour);
    if (clock.clockMode == ClockMode::clockScreen) writeDigitalTime(display, clock, hour, minute);
    writeOfficialSentence(display, lines);
    writeOder(display);
    writeColloquialSentence(display, lines);
    if (clock.clockMode == ClockMode::clockScreen) {
        const int calls = cuckooCountFor(hour, minute);
        if (calls > 0) cuckooCall(device, clock, clock.soundOff, calls);
    }
    if (clock.clockMode != ClockMode::help) display.copyPage(clock.activePage, clock.sparePage);
}

}  // namespace quendolin
