// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo clock: its module state and the operations that the clock
// screen, its help pages and the two clock games draw with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "device/display.h"
#include "german/time_sentences.h"

namespace quendolin {

struct Device;
class Keyboard;

// What runs on top of the clock; the shared operations write the digits and
// the time-of-day name and let the cuckoo call only on the clock screen.
enum class ClockMode { clockScreen = 0, game = 1, help = 2 };

// How a game asks and writes hours; none outside the games (24-hour phrases).
enum class ClockType { none = 0, twelveHour = 1, twentyFourHour = 2 };

// Direction of the hand keys; also the index into directionSigns.
enum class Direction { forward = 0, backward = 1 };  // backward last: the count below
inline constexpr std::size_t directionCount = static_cast<std::size_t>(Direction::backward) + 1;

enum class MinuteStep { one, five };

// How "Stell die Uhr!" gives the time: written, or said aloud.
enum class TimeGiven { read, heard };

// State of the clock program, alive while it runs and shared with the games.
struct ClockState {
    // German cardinal words 0-59, lower case, code page 437; [1] is "eins".
    std::array<std::string, 60> numberWords{};
    int activePage = 0;  // drawn on, and in view once the screen is built
    int sparePage = 1;   // a copy of the finished picture
    ClockMode clockMode = ClockMode::clockScreen;
    int pendulumPosition = 1;  // next position, 1-4
    // each position's step as drawn last, so the next one over the same pixels is a copy
    std::array<RememberedDrawing, 4> pendulumSteps{};
    std::array<std::string, directionCount> directionSigns{"+", "-"};
    int level = 1;  // game difficulty 0-5
    ClockType clockType = ClockType::twentyFourHour;
    TimeGiven timeGiven = TimeGiven::read;  // "Stell die Uhr!" only
    // While the clock screen is built out of sight the cuckoo waits for it.
    bool cuckooWaits = false;
    bool practiseWeaknesses = false;        // the games' "Üben: Schwächen"
    // How the colloquial sentence is said everywhere the clock says it (f9).
    Sprechweise sprechweise = Sprechweise::lehrbuch;
};

struct PixelPoint {
    int x;
    int y;
    bool operator==(const PixelPoint&) const = default;
};

// Time phrases

void buildNumberWords(ClockState& clock);
// The hour as a game's clock says it: the 12-hour clock takes 12 off 13 and later.
int hourOnGameClock(ClockType clockType, int hour);
// The German sentences of german/time_sentences.h for the clock, said in the
// clock's Sprechweise: the 12-hour clock of the games reduces the hour first
// (timePhraseLines takes it as it stands).
TimePhraseLines timePhraseLines(const ClockState& clock, int hour, int minute);
TimeSentences timeSentences(const ClockState& clock, int hour, int minute);
std::string spokenTimePhrases(const ClockState& clock, int hour, int minute);
// The two German sentences at column 56, rows 8-16, for hour 0-24 and minute
// 0-59. On the 12-hour clock an hour of 13 or more is reduced by 12 in the
// caller's variable. On the clock screen it also writes the digits and lets
// the cuckoo call on full and quarter hours.
void writeTimePhrases(Device& device, ClockState& clock, int& hour, int minute);
// How often the cuckoo calls at a time: the hour on the full hour, once,
// twice and three times on the quarters, else not at all.
int cuckooCountFor(int hour, int minute);
// "oder" at row 12, column 56, in light red, and the Sprechweise beside it
// unless it is the textbook's.
void writeOder(Display& display, Sprechweise sprechweise);
// The sentences again after the Sprechweise changed, with no cuckoo call.
void rewriteTimePhrases(Device& device, ClockState& clock, int hour, int minute);
// The time-of-day name of hour 0-24 and minute, blank-padded to 11
// characters, at row 2, column 5.
void writeDayPart(Device& device, ClockState& clock, int hour, int minute);

// Face and hands

void drawClockCase(Device& device);
// Erases the hands, draws them for hour 0-24 and minute 0-59 and, on the clock
// screen, writes the day part and the sentences (which may reduce the hour).
void drawClockHands(Device& device, ClockState& clock, int& hour, int& minute);
PixelPoint minuteHandEnd(int minute);
PixelPoint hourHandEnd(int hour, int minute);

// The dial's geometry, for drawing it elsewhere at another scale. Positions
// count the 60 minutes round the dial, 0 at the top, five to an hour.
inline constexpr int dialPositions = 60;
// The angle of a hand at a position, from nine o'clock clockwise on the
// screen: the end lies at centre - (halfWidth cos a, halfHeight sin a).
float handAngle(int position);
int hourHandPosition(int hour, int minute);
// Half-axes in pixels: the screen is flattened, so halfHeight is the shorter.
struct HandShape {
    float halfWidth;
    float halfHeight;
};
// Radii are horizontal pixels; the circles' height is defaultCircleAspect of it.
struct DialGeometry {
    PixelPoint centre;
    int rimInnerRadius;
    int rimOuterRadius;
    int caseRadius;
    int hubRadius;
    HandShape minuteHand;
    HandShape hourHand;
};
DialGeometry dialGeometry();
struct ScreenPoint {
    float x;
    float y;
};
// The middle of numeral 1-12 on the screen, in pixels.
ScreenPoint numeralCentre(int numeral);

// Clock screen

// The pendulum's next position, drawn out of sight and flipped into view.
void swingPendulum(Device& device, ClockState& clock);
// One hour on; 24 (midnight read at the last instant of a day) steps to 0 or 23.
void stepHour(Direction direction, int& hour);
void stepMinutes(MinuteStep step, Direction direction, int& hour, int& minute);
// The f2 time box: Up raises and Down lowers the hour field, then the minute field.
void setTimeDialog(Device& device, int& hour, int& minute);

// Cuckoo

// The doors open, the bird calls `count` times (aloud, or with a flashing
// balloon when soundOff, the suite's sound setting) and goes back. A key
// pressed meanwhile shortens the pauses and stays unread; on the clock screen
// it ends the call at once.
void cuckooCall(Device& device, ClockState& clock, bool soundOff, int count);
// The bird's notes alone, `count` calls, heard unless soundOff; then a
// second's pause a key cuts short.
void cuckooNotes(Device& device, bool soundOff, int count);

// Title page

void drawTitlePage(Device& device, ClockState& clock);
// The key legend's frame on the left, rows 4-17, also the frame the games
// write their panels and the word list in: its top edge, and its red shadow
// five pixels higher.
inline constexpr int legendFrameTop = 36;
inline constexpr int legendShadowTop = legendFrameTop - 5;
void drawKeyLegend(Device& device);
// Taps on the legend's entries press their keys.
void addKeyLegendAreas(Keyboard& keyboard);
void clearCreditPanels(Device& device, ClockState& clock);

// Read back by checks from outside while runClock runs: the clock's state
// and the time on its screen. Null pointers while it does not run.
struct ClockReadBack {
    const ClockState* clock = nullptr;
    const int* hour = nullptr;
    const int* minute = nullptr;
};
ClockReadBack clockReadBack();

// Help pages

// Runs the help until Esc; leaves its picture in view for the caller to undo.
void showClockHelp(Device& device, ClockState& clock);

}  // namespace quendolin
