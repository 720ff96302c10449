// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo: doors open, the bird calls aloud or in a flashing balloon, and
// goes back into the house.
#include <array>
#include <string_view>

#include "clock/clock.h"
#include "clock/clock_drawing.h"
#include "device/device.h"

namespace quendolin {

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

constexpr Colour leafColour = Colour::lightGreen;
constexpr std::array<Segment, 4> leftLeaf = {{{265, 22, 280, 15}, {265, 22, 265, 57}, {265, 57, 280, 50}, {280, 15, 280, 50}}};
constexpr std::array<Segment, 4> rightLeaf = {{{335, 22, 320, 15}, {335, 22, 335, 57}, {335, 57, 320, 50}, {320, 15, 320, 50}}};
constexpr std::array<Segment, 3> beak = {{{298, 40, 302, 40}, {298, 40, 300, 44}, {302, 40, 300, 44}}};

// A quarter note D of octave 4, then A of octave 3, both staccato at tempo 240.
constexpr std::array<std::string_view, 6> callMusic = {"T240", "O4", "ms", "d", "O3", "a"};
constexpr double pauseAfterCallTicks = 10;

void drawSegments(Display& display, const auto& segments, int colour) {
    for (const Segment& s : segments) display.drawLine(s.x1, s.y1, s.x2, s.y2, colour);
}

// Seeded well inside the leaf: (270, 20) lies on its slanted top edge.
void drawLeftLeaf(Display& display) {
    drawSegments(display, leftLeaf, leafColour);
    display.floodFill(270, 30, leafColour, leafColour);
}

void drawOpenDoors(Display& display) {
    display.fillBox(280, 15, 320, 50, 0);
    drawLeftLeaf(display);
    drawSegments(display, rightLeaf, leafColour);
    display.floodFill(330, 40, leafColour, leafColour);
}

// The balloon is drawn on the hidden page, so the learner keeps seeing the
// open doors and the bird until the pages flip.
void drawBalloon(Display& display, const ClockState& clock) {
    display.setPages(clock.activePage, clock.sparePage);
    display.drawCircle(230, 48, 50, 15, 0.4);
    display.floodFill(230, 48, 15, 15);
    display.writeAt(4, 25, " Kuckuck!");
}

// Whether a key waits that ends the call: only on the clock screen, whose
// loop then acts on it.
bool cutShort(Device& device, bool keyEnds) { return keyEnds && device.keyboard.pendingKeys() > 0; }

// One of the call's pauses, none once a key has ended the call.
void callPause(Device& device, bool keyEnds, int seconds) {
    if (!cutShort(device, keyEnds)) device.keyboard.waitForKey(seconds);
}

// Flipping between the two pages makes the balloon flash once per call; the
// last flip leaves the balloon page in view and sparePage as it was, and so
// does a key that ends the flashing early.
void flashBalloon(Device& device, ClockState& clock, int count, bool keyEnds) {
    const int withoutBalloon = clock.sparePage;
    for (int i = 1; i <= 2 * count; ++i) {
        if (i >= 2 && cutShort(device, keyEnds)) {
            clock.sparePage = withoutBalloon;
            device.display.setPages(std::nullopt, clock.activePage);
            return;
        }
        device.display.setPages(std::nullopt, clock.sparePage);
        clock.sparePage = 1 - clock.sparePage;
        if (i >= 2) device.keyboard.waitForKey(2);
    }
}

// The spare page still holds the picture without the balloon: copied back, it
// restores the roof, the house front and the left door leaf exactly.
void removeBalloon(Display& display, const ClockState& clock) { display.copyPage(clock.sparePage, clock.activePage); }

void callSilently(Device& device, ClockState& clock, int count, bool keyEnds) {
    drawBalloon(device.display, clock);
    flashBalloon(device, clock, count, keyEnds);
    removeBalloon(device.display, clock);
}

// The calls one after another. A key that ends them comes between two calls,
// so the speaker's tempo, octave and staccato stand as after a whole call;
// what is still queued then falls silent.
void callAloud(Device& device, int count, bool keyEnds) {
    Speaker& speaker = device.speaker;
    struct KeysCutShort {
        Speaker& speaker;
        ~KeysCutShort() { speaker.letKeysCutShort(false); }
    } keysCutShort{speaker};
    speaker.letKeysCutShort(keyEnds);
    for (int call = 0; call < count && !cutShort(device, keyEnds); ++call) clockdraw::playCuckooCall(speaker);
    if (cutShort(device, keyEnds)) speaker.silence();
}

// The spare page gets the open doors too: the silent call flips to it.
void showBirdInOpenDoors(Display& display, const ClockState& clock) {
    drawOpenDoors(display);
    clockdraw::drawCuckoo(display);
    display.copyPage(clock.activePage, clock.sparePage);
}

// Doors and bird vanish into the house front; the doors shut on both pages.
void goBackIn(Display& display, const ClockState& clock) {
    display.fillBox(265, 15, 335, 57, 6);
    clockdraw::drawClosedDoors(display);
    display.copyPage(clock.activePage, clock.sparePage);
}

}  // namespace

void clockdraw::drawCuckoo(Display& display) {
    display.drawCircle(300, 40, 10, 1);  // body
    display.floodFill(300, 40, 1, 1);
    display.fillBox(284, 38, 316, 42, 1);  // wings
    display.drawCircle(300, 35, 7, 9);  // head
    display.floodFill(300, 35, 9, 9);
    display.setPixel(298, 37, 15);  // eyes
    display.setPixel(302, 37, 15);
    drawSegments(display, beak, 14);
    display.floodFill(300, 42, 14, 14);
}

void clockdraw::playCuckooCall(Speaker& speaker) {
    for (std::string_view music : callMusic) speaker.playMusic(music);
    speaker.playTone(0, pauseAfterCallTicks);
}

void cuckooCall(Device& device, ClockState& clock, bool soundOff, int count) {
    // On the clock screen a key ends the call at once: the loop acts on it.
    const bool keyEnds = clock.clockMode == ClockMode::clockScreen;
    clockdraw::drawClosedDoors(device.display);
    callPause(device, keyEnds, 1);
    if (!cutShort(device, keyEnds)) {
        showBirdInOpenDoors(device.display, clock);
        if (!soundOff) {
            callAloud(device, count, keyEnds);
            callPause(device, keyEnds, 1);
        } else {
            callSilently(device, clock, count, keyEnds);
        }
        callPause(device, keyEnds, 1);
    }
    goBackIn(device.display, clock);
}

void cuckooNotes(Device& device, bool soundOff, int count) {
    if (!soundOff) callAloud(device, count, false);
    device.keyboard.waitForKey(1);
}

}  // namespace quendolin
