// German number words and the two ways of saying a time of day.
#include <cassert>
#include <string>

#include "clock/clock.h"
#include "clock/clock_drawing.h"
#include "shell/device/device.h"

namespace quendolin {

namespace {

using clockdraw::printAt;
using clockdraw::twoDigits;

constexpr std::array<std::string_view, 20> unitsAndTeens = {
    "null",       "ein",      "zwei",          "drei",          "vier",
    "f\x81nf",    "sechs",    "sieben",        "acht",          "neun",
    "zehn",       "elf",      "zw\x94lf",      "dreizehn",      "vierzehn",
    "f\x81nfzehn", "sechzehn", "siebzehn",     "achtzehn",      "neunzehn"};
constexpr std::array<std::string_view, 4> tens = {"zwanzig", "drei\xE1ig", "vierzig", "f\x81nfzig"};
constexpr std::string_view joiningWord = "und";

struct DayPart {
    int firstHour;
    int lastHour;
    std::string_view name;
};

// Hour 17 is evening: the help pages give Abend from 17.01 on.
constexpr std::array<DayPart, 8> dayParts = {{
    {0, 0, "Mitternacht"},
    {1, 5, "Nacht      "},
    {6, 8, "Morgen     "},
    {9, 11, "Vormittag  "},
    {12, 12, "Mittag     "},
    {13, 16, "Nachmittag "},
    {17, 23, "Abend      "},
    {24, 24, "Mitternacht"},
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

std::string_view dayPartName(int hour) {
    for (const DayPart& part : dayParts) {
        if (hour >= part.firstHour && hour <= part.lastHour) return part.name;
    }
    assert(false && "hour out of range");
    return dayParts.front().name;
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

void writeOfficialSentence(Display& display, const ClockState& clock, int hour, int minute) {
    printAt(display, 8, phraseColumn, "Es ist " + hourBeforeUhr(clock, hour));
    printAt(display, 10, phraseColumn,
            minute == 0 ? std::string("Uhr.")
                        : "Uhr " + clock.numberWords[static_cast<std::size_t>(minute)] + ".");
}

void writeOder(Display& display) {
    display.setColor(oderColour);
    printAt(display, 12, phraseColumn, "oder");
    display.setColor(phraseColour);
}

void writeColloquialSentence(Display& display, const ClockState& clock, int h12, int minute) {
    const ColloquialLines lines = colloquialLines(clock, h12, minute);
    printAt(display, 14, phraseColumn, lines.first);
    if (!lines.second.empty()) printAt(display, 16, phraseColumn, lines.second);
}

}  // namespace

void buildNumberWords(ClockState& clock) {
    auto& words = clock.numberWords;
    for (std::size_t n = 0; n < unitsAndTeens.size(); ++n) words[n] = unitsAndTeens[n];
    for (std::size_t t = 0; t < tens.size(); ++t) {
        const std::size_t ten = 20 + 10 * t;
        words[ten] = tens[t];
        for (std::size_t unit = 1; unit <= 9; ++unit) {
            words[ten + unit] = words[unit] + std::string(joiningWord) + words[ten];
        }
    }
    words[1] = "eins";
}

void writeDayPart(Device& device, ClockState& clock, int hour) {
    Display& display = device.display;
    display.setColor(phraseColour);
    printAt(display, 2, 5, dayPartName(hour));
    display.copyPage(clock.activePage, clock.sparePage);
}

void writeTimePhrases(Device& device, ClockState& clock, int& hour, int minute) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    Display& display = device.display;

    // The 12-hour clock of the games reduces the caller's hour.
    if (clock.clockType == ClockType::twelveHour && hour >= 13) hour -= 12;
    const int h12 = dialHour(hour);

    // The help pages write over a panel of their own.
    if (clock.clockMode != ClockMode::help) display.fillBox(432, 95, 639, 230, 0);
    display.setColor(phraseColour);
    if (clock.clockMode == ClockMode::clockScreen) writeDigitalTime(display, clock, hour, minute);
    writeOfficialSentence(display, clock, hour, minute);
    writeOder(display);
    writeColloquialSentence(display, clock, h12, minute);
    if (clock.clockMode == ClockMode::clockScreen) {
        const int calls = cuckooCountFor(hour, minute);
        if (calls > 0) cuckooCall(device, clock, clock.soundOff, calls);
    }
    if (clock.clockMode != ClockMode::help) display.copyPage(clock.activePage, clock.sparePage);
}

}  // namespace quendolin
