// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard buffer and every wait of the suite: polling, waiting for a
// key and short pauses all let the host's time pass here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display.h"
#include "host.h"

namespace quendolin {

// A key, or the pointer pressed, moved or let go in a drag area of the
// screen (code: the PointerEvent::Action; x, y: where).
struct KeyPress {
    enum class Kind : std::uint8_t { none, character, extended, pointer };
    Kind kind = Kind::none;
    std::uint8_t code = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;

    static constexpr KeyPress character(std::uint8_t c) { return {Kind::character, c}; }
    static constexpr KeyPress extended(std::uint8_t c) { return {Kind::extended, c}; }
    static constexpr KeyPress pointer(PointerEvent::Action action, int x, int y) {
        return {Kind::pointer, static_cast<std::uint8_t>(action), static_cast<std::int16_t>(x),
                static_cast<std::int16_t>(y)};
    }
    bool isNone() const { return kind == Kind::none; }
    bool isCharacter(std::uint8_t c) const { return kind == Kind::character && code == c; }
    bool isExtended(std::uint8_t c) const { return kind == Kind::extended && code == c; }
    bool isPointer() const { return kind == Kind::pointer; }
    PointerEvent::Action pointerAction() const { return static_cast<PointerEvent::Action>(code); }
    bool operator==(const KeyPress&) const = default;
};

// A part of the screen the pointer can reach, both edges inside, in screen
// pixels. A tap (press and release inside it) presses its key; an area whose
// key is handOnPointer() hands on the press, the moves and the release
// instead, for the screen to tell its own taps (TapTracker) and drags apart.
struct HitArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    KeyPress key{};

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // A tap anywhere (a page that any key moves on) is no target of its own.
    bool coversScreen() const { return left <= 0 && top <= 0 && right >= screenWidth - 1 && bottom >= screenHeight - 1; }
    bool operator==(const HitArea&) const = default;
    static constexpr KeyPress handOnPointer() { return {KeyPress::Kind::pointer, 0}; }
};

// A tap on one of a screen's places (a picture, a line, a day, a word) in an
// area that hands on the pointer: let go on the place it was pressed on.
class TapTracker {
public:
    // noPlace: what the screen's places are numbered with where there is none.
    explicit constexpr TapTracker(int noPlace = 0) : noPlace_(noPlace), pressed_(noPlace) {}

    // The place under the pointer when `key` lets it go where it went down;
    // noPlace for a press, a move, or a release elsewhere.
    int tapped(const KeyPress& key, int place) {
        if (!key.isPointer()) return noPlace_;
        if (key.pointerAction() == PointerEvent::Action::press) pressed_ = place;
        if (key.pointerAction() != PointerEvent::Action::release) return noPlace_;
        const int pressed = pressed_;
        pressed_ = noPlace_;
        return pressed == place ? place : noPlace_;
    }

private:
    int noPlace_;
    int pressed_;
};

// The area of character cells from (row, column) on, `columns` wide, 1-based:
// the 80x25 grid of text on the graphics screen, or the text mode's 40x25,
// whose cells are twice as wide.
constexpr HitArea cellArea(int row, int column, int columns, KeyPress key, int cellPixels = cellWidth) {
    return {(column - 1) * cellPixels, (row - 1) * cellHeight, (column - 1 + columns) * cellPixels - 1,
            row * cellHeight - 1, key};
}
constexpr HitArea textModeCellArea(int row, int column, int columns, KeyPress key) {
    return cellArea(row, column, columns, key, screenWidth / textColumns);
}

// Scan codes of the keys without a character.
namespace scan {
inline constexpr std::uint8_t altU = 22, altO = 24, altA = 30, altS = 31;
inline constexpr std::uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65,
                              f8 = 66, f9 = 67, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79,
                              down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scan

namespace chars {
inline constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, escape = 27, space = 32;
}

inline constexpr double secondsPerTick = 1.0 / 18.2;

class Keyboard : public KeySink {
public:
    Keyboard(Host& host, Display& display);

    // The oldest unread key, or none. An empty poll lets time pass until the
    // next moment at which the loop that polls can do anything different:
    // a key going down, or, when the loop's last pass only compared fresh
    // clock readings with stored ones (secondsBetween), the next hundredth
    // at which one of those comparisons answers differently. A pass that
    // did anything else (changed the picture, played, waited, used the time
    // otherwise) gets the short pause of pollStepSeconds.
    KeyPress pollKey();
    // The oldest unread key, polled for until one comes.
    KeyPress nextKey();
    // Polls until no key is left unread, forgetting them.
    void discardPendingKeys();
    // Going on after a wrong answer, the one rule of every game: waits until
    // a key goes down or the pointer taps anywhere (the screen's own areas
    // keep their keys, a tap elsewhere is a blank), then forgets what came.
    // True when Esc was among it: the game ends.
    bool waitToGoOn();
    // Waits `seconds` whole seconds (0: no limit) or until a key goes down;
    // that key stays unread.
    void waitForKey(int seconds);
    // Lets `seconds` pass; keys pressed meanwhile stay in the buffer.
    void pause(double seconds);
    // Lets time pass to `deadlineSeconds` on the host clock, ending early on a
    // key going down when asked to.
    void idleUntil(double deadlineSeconds, bool endOnKeyDown);
    // Said by a loop right after it drew what its clock comparisons schedule
    // (a pendulum step): what it does from here to its next poll is all it
    // does while it waits, so that poll may sleep as the passes after it
    // would, with no short pause for the drawing.
    void drawnOnSchedule();
    // The moment an empty poll made now sleeps until (keys aside).
    double quietUntil();
    double now() { return host_.monotonicSeconds(); }

    void keyDown(HostKey key) override;
    void pointer(PointerEvent event) override;

    // The screen in view is `screen`, about to add its areas. Drawn again
    // (the same screen as before), it keeps the press that went down on it,
    // so that a tap let go after the redraw still counts. Another screen
    // starts afresh (clearHitAreas).
    void screenShown(ScreenKind screen);
    // The areas the pointer reaches on the screen in view; the first that
    // holds a point takes it. Cleared, the screen's areas go with the press
    // and the unread keys the pointer pressed there (they were aimed at what
    // it showed), and the second click of a double click that ended the
    // screen reaches nothing on the next.
    void clearHitAreas();
    void addHitArea(const HitArea& area) { hitAreas_.push_back(area); }
    void addHitAreas(std::span<const HitArea> areas) { hitAreas_.insert(hitAreas_.end(), areas.begin(), areas.end()); }
    // The area a point reaches, if any.
    std::optional<HitArea> hitAreaAt(int x, int y) const;
    std::size_t pendingKeys() const { return count_; }
    // Read back by checks from outside: the number of polls so far, and
    // whether the wait going on ends when a key goes down.
    std::uint64_t polls() const { return polls_; }
    bool listening() const { return listening_; }

    static constexpr std::size_t capacity = 64;
    // The pause of an empty poll whose loop's next change is not foreseen,
    // and the clock's step that poll loops see.
    static constexpr double pollStepSeconds = 0.01;
    // The longest sleep of one empty poll (a key ends it at once).
    static constexpr double longestQuietSeconds = 3600.0;
    // A press this soon after a release, this near it (pixels each way), is
    // the second click of a double click (a phone's double tap).
    static constexpr double doubleClickSeconds = 0.5;
    static constexpr int doubleClickPixels = 8;

private:
    void presentIfChanged();
    // What lies under the pointer: the host's cursor, and the entry of a key
    // drawn highlighted.
    void showTargetUnderPointer();
    void push(KeyPress press, bool byPointer = false);
    void sleepUntil(double deadlineSeconds, bool endOnKeyDown);

    Host& host_;
    Display& display_;
    std::array<KeyPress, capacity> buffer_{};
    std::array<bool, capacity> byPointer_{};  // pressed by a tap or handed on by a drag area
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t keyDowns_ = 0;
    std::uint64_t polls_ = 0;
    bool listening_ = false;
    // What the previous poll saw: whether it was empty, and the picture.
    bool lastPollEmpty_ = false;
    FrameStamp lastPollFrame_{};
    // Set by drawnOnSchedule until the next poll: the picture drawnOnSchedule saw.
    bool onSchedule_ = false;
    FrameStamp scheduledFrame_{};
    std::vector<HitArea> hitAreas_;
    // The area the pointer went down in, until it is let go.
    std::optional<HitArea> pressedArea_;
    std::optional<ScreenKind> screen_;
    // Where the pointer was last seen, pressed or not, and whether a target was there.
    bool pointerSeen_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool overTarget_ = false;
    // The last release, when and where, and whether the areas it reached
    // have given way since (a second click near it soon after is then no one's).
    double releaseSeconds_ = -1.0e9;
    int releaseX_ = 0;
    int releaseY_ = 0;
    bool areasReplacedSinceRelease_ = false;
};

}  // namespace quendolin
