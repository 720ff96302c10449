// SPDX-License-Identifier: GPL-3.0-or-later
// The two ways of saying a time of day, written beside the face.
#include <cassert>
#include <string>

#include "clock/clock.h"
#include "device/device.h"
#include "german/time_sentences.h"

namespace quendolin {

namespace {

constexpr int phraseColumn = 56;
constexpr Colour phraseColour = Colour::white;
constexpr Colour oderColour = Colour::lightRed;
constexpr int sprechweiseColumn = 61;
constexpr Colour sprechweiseColour = Colour::lightGrey;

// The digits keep the caller's hour: 24-hour, or already reduced on the 12-hour clock.
void writeDigitalTime(Display& display, const ClockState& clock, int hour, int minute) {
    display.writeAt(2, 62, Display::formatNumber(hour) + "." + twoDigits(minute) + "  ");
    display.copyPage(clock.activePage, clock.sparePage);
}

void writeOfficialSentence(Display& display, const TimePhraseLines& lines) {
    display.writeAt(8, phraseColumn, lines.officialFirst);
    display.writeAt(10, phraseColumn, lines.officialSecond);
}

}  // namespace

// The Sprechweise stands beside "oder", over the sentence it names; the
// textbook's form, the default, is not named.
void writeOder(Display& display, Sprechweise sprechweise) {
    display.setColor(oderColour);
    display.writeAt(12, phraseColumn, "oder");
    if (sprechweise != Sprechweise::lehrbuch) {
        display.setColor(sprechweiseColour);
        std::string label = "(";
        label.append(sprechweiseName(sprechweise)).append(")");
        display.writeAt(12, sprechweiseColumn, label);
    }
    display.setColor(phraseColour);
}

namespace {

void writeColloquialSentence(Display& display, const TimePhraseLines& lines) {
    display.writeAt(14, phraseColumn, lines.colloquialFirst);
    if (!lines.colloquialSecond.empty()) display.writeAt(16, phraseColumn, lines.colloquialSecond);
}

void writeSentences(Display& display, const ClockState& clock, int hour, int minute) {
    const TimePhraseLines lines = timePhraseLines(clock, hour, minute);
    display.setColor(phraseColour);
    writeOfficialSentence(display, lines);
    writeOder(display, clock.sprechweise);
    writeColloquialSentence(display, lines);
}

}  // namespace

// The hour as the 12-hour dial counts it.
int cuckooCountFor(int hour, int minute) {
    switch (minute) {
    case 0: return dialHour(hour);
    case 15: return 1;
    case 30: return 2;
    case 45: return 3;
    default: return 0;
    }
}

int hourOnGameClock(ClockType clockType, int hour) {
    return clockType == ClockType::twelveHour && hour >= 13 ? hour - 12 : hour;
}

TimePhraseLines timePhraseLines(const ClockState& clock, int hour, int minute) {
    return timePhraseLines(hour, minute, clock.sprechweise);
}

TimeSentences timeSentences(const ClockState& clock, int hour, int minute) {
    return timeSentences(hourOnGameClock(clock.clockType, hour), minute, clock.sprechweise);
}

std::string spokenTimePhrases(const ClockState& clock, int hour, int minute) {
    return spokenTimePhrases(hourOnGameClock(clock.clockType, hour), minute, clock.sprechweise);
}

void buildNumberWords(ClockState& clock) { clock.numberWords = clockNumberWords(); }

void writeDayPart(Device& device, ClockState& clock, int hour, int minute) {
    Display& display = device.display;
    display.setColor(phraseColour);
    display.writeAt(2, 5, dayPartName(hour, minute));
    display.copyPage(clock.activePage, clock.sparePage);
}

void writeTimePhrases(Device& device, ClockState& clock, int& hour, int minute) {
    assert(hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && "time out of range");
    Display& display = device.display;

    // The 12-hour clock of the games reduces the caller's hour.
    hour = hourOnGameClock(clock.clockType, hour);

    // The help pages write over a panel of their own.
    if (clock.clockMode != ClockMode::help) display.fillBox(432, 95, 639, 230, 0);
    display.setColor(phraseColour);
    if (clock.clockMode == ClockMode::clockScreen) writeDigitalTime(display, clock, hour, minute);
    writeSentences(display, clock, hour, minute);
    // A screen reader hears the sentences as f7 says them.
    device.announcer.say(spokenTimePhrases(clock, hour, minute));
    if (clock.clockMode == ClockMode::clockScreen && !clock.cuckooWaits) {
        const int calls = cuckooCountFor(hour, minute);
        if (calls > 0) cuckooCall(device, clock, device.sound.soundOff(), calls);
    }
    if (clock.clockMode != ClockMode::help) display.copyPage(clock.activePage, clock.sparePage);
}

void rewriteTimePhrases(Device& device, ClockState& clock, int hour, int minute) {
    Display& display = device.display;
    display.fillBox(432, 95, 639, 230, 0);
    writeSentences(display, clock, hour, minute);
    device.announcer.say(spokenTimePhrases(clock, hour, minute));
    display.copyPage(clock.activePage, clock.sparePage);
}

}  // namespace quendolin
