// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "display.h"
#include "idle_watch.h"
#include "system_clock.h"

namespace quendolin {

Keyboard::Keyboard(Host& host, Display& display) : host_(host), display_(display) {}

void Keyboard::keyDown(HostKey key) {
    ++keyDowns_;
    if (key.kind == HostKey::Kind::modifierOnly || key.code == 0) return;
    push(key.kind == HostKey::Kind::character ? KeyPress::character(key.code) : KeyPress::extended(key.code));
}

void Keyboard::push(KeyPress press, bool byPointer) {
    // A full buffer drops the key, as a keyboard buffer does.
    if (count_ == capacity) return;
    buffer_[(head_ + count_) % capacity] = press;
    byPointer_[(head_ + count_) % capacity] = byPointer;
    ++count_;
}

void Keyboard::clearHitAreas() {
    hitAreas_.clear();
    pressedArea_.reset();
    areasReplacedSinceRelease_ = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t from = (head_ + i) % capacity;
        if (byPointer_[from]) continue;
        const std::size_t to = (head_ + kept) % capacity;
        buffer_[to] = buffer_[from];
        byPointer_[to] = false;
        ++kept;
    }
    count_ = kept;
}

void Keyboard::screenShown(ScreenKind screen) {
    if (screen_ == screen) {
        hitAreas_.clear();
        return;
    }
    screen_ = screen;
    clearHitAreas();
}

std::optional<HitArea> Keyboard::hitAreaAt(int x, int y) const {
    for (const HitArea& area : hitAreas_) {
        if (area.contains(x, y)) return area;
    }
    return std::nullopt;
}

void Keyboard::pointer(PointerEvent event) {
    using Action = PointerEvent::Action;
    pointerSeen_ = true;
    pointerX_ = event.x;
    pointerY_ = event.y;
    if (event.action == Action::press) {
        const double now = host_.monotonicSeconds();
        // The second click of a double click that ended the screen before
        // this one, with its moves and its release, reaches nothing here.
        const bool secondClick = areasReplacedSinceRelease_ && now - releaseSeconds_ <= doubleClickSeconds &&
                                 std::abs(event.x - releaseX_) <= doubleClickPixels &&
                                 std::abs(event.y - releaseY_) <= doubleClickPixels;
        pressedArea_ = secondClick ? std::nullopt : hitAreaAt(event.x, event.y);
    }
    if (event.action == Action::release) {
        releaseSeconds_ = host_.monotonicSeconds();
        releaseX_ = event.x;
        releaseY_ = event.y;
        areasReplacedSinceRelease_ = false;
    }
    if (!pressedArea_) return;
    const HitArea area = *pressedArea_;
    if (event.action == Action::release) pressedArea_.reset();
    if (area.key.isPointer()) {
        // A drag goes on outside its area; only the latest of unread moves counts.
        const KeyPress press = KeyPress::pointer(event.action, event.x, event.y);
        const std::size_t last = (head_ + count_ + capacity - 1) % capacity;
        ++keyDowns_;
        if (event.action == Action::move && count_ > 0 && buffer_[last].isPointer() &&
            buffer_[last].pointerAction() == Action::move) {
            buffer_[last] = press;
            return;
        }
        push(press, true);
    } else if (event.action == Action::release && hitAreaAt(event.x, event.y) == area) {
        // Let go on the area it went down on, as the screen shows it now.
        ++keyDowns_;
        push(area.key, true);
    }
}

void Keyboard::showTargetUnderPointer() {
    std::optional<HitArea> target = pointerSeen_ ? hitAreaAt(pointerX_, pointerY_) : std::nullopt;
    if (target && target->coversScreen()) target.reset();
    if (target.has_value() != overTarget_) {
        overTarget_ = target.has_value();
        host_.pointerOverTarget(overTarget_);
    }
    // A key's entry is highlighted; a screen's own places (days, pictures, the dial) are not.
    std::optional<PixelRect> entry;
    if (target && !target->key.isPointer()) entry = PixelRect{target->left, target->top, target->right, target->bottom};
    display_.setHighlight(entry);
}

void Keyboard::presentIfChanged() {
    showTargetUnderPointer();
    if (display_.takeFrameChange()) host_.frameChanged(display_);
}

void Keyboard::idleUntil(double deadlineSeconds, bool endOnKeyDown) {
    // A loop that waits between its polls is not a plain polling loop.
    idleWatch().unforeseeable = true;
    sleepUntil(deadlineSeconds, endOnKeyDown);
}

void Keyboard::sleepUntil(double deadlineSeconds, bool endOnKeyDown) {
    const std::uint64_t downsBefore = keyDowns_;
    struct Listening {
        bool& flag;
        bool before;
        ~Listening() { flag = before; }
    } listening{listening_, listening_};
    listening_ = endOnKeyDown;
    for (;;) {
        presentIfChanged();
        host_.waitForEvents(deadlineSeconds, *this);
        if (endOnKeyDown && keyDowns_ != downsBefore) return;
        if (host_.monotonicSeconds() >= deadlineSeconds) return;
    }
}

void Keyboard::drawnOnSchedule() {
    idleWatch().clear();
    onSchedule_ = true;
    scheduledFrame_ = display_.frameStamp();
}

double Keyboard::quietUntil() {
    const IdleWatch& watch = idleWatch();
    const double now = host_.monotonicSeconds();
    // Only a pass between two empty polls shows what the loop does while it
    // waits; the pass after a key may have done something once.
    const bool plainSinceSchedule = onSchedule_ && display_.frameStamp() == scheduledFrame_;
    const bool plainSincePoll = lastPollEmpty_ && display_.frameStamp() == lastPollFrame_;
    const bool plainPass = !watch.unforeseeable && (plainSinceSchedule || plainSincePoll);
    if (!plainPass) return now + pollStepSeconds;
    // A loop that never looks at the clock changes only on a key.
    if (watch.clockReadings == 0) return now + longestQuietSeconds;
    // Each reading must have gone into a comparison that says when it flips.
    if (watch.clockReadings > watch.testCount) return now + pollStepSeconds;
    // Step as the loop would, a hundredth at a time, to the first reading
    // at which one of its comparisons answers differently.
    const std::int64_t start = hundredthsSinceMidnight(host_.civilTime());
    const std::int64_t steps = std::llround(longestQuietSeconds / pollStepSeconds);
    double deadline = now;
    for (std::int64_t step = 1; step <= steps; ++step) {
        deadline += pollStepSeconds;
        const double reading = readingAt((start + step) % hundredthsPerDay);
        for (std::size_t i = 0; i < watch.testCount; ++i) {
            if (answersDifferently(watch.tests[i], reading)) return deadline;
        }
    }
    return deadline;
}

KeyPress Keyboard::pollKey() {
    ++polls_;
    if (count_ == 0) host_.waitForEvents(host_.monotonicSeconds(), *this);
    const bool empty = count_ == 0;
    if (empty) sleepUntil(quietUntil(), true);
    // What the loop does from here on is its next pass.
    idleWatch().clear();
    onSchedule_ = false;
    lastPollEmpty_ = empty;
    lastPollFrame_ = display_.frameStamp();
    if (empty) return {};
    const KeyPress press = buffer_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return press;
}

KeyPress Keyboard::nextKey() {
    for (;;) {
        const KeyPress key = pollKey();
        if (!key.isNone()) return key;
    }
}

void Keyboard::discardPendingKeys() {
    while (!pollKey().isNone()) {
    }
}

bool Keyboard::waitToGoOn() {
    hitAreas_.push_back({0, 0, screenWidth - 1, screenHeight - 1, KeyPress::character(chars::space)});
    const std::size_t withBlank = hitAreas_.size();
    waitForKey(0);
    bool escaped = false;
    for (KeyPress key = pollKey(); !key.isNone(); key = pollKey()) escaped = escaped || key.isCharacter(chars::escape);
    // The screen's areas as they were, unless it has shown others meanwhile.
    if (hitAreas_.size() == withBlank) hitAreas_.pop_back();
    return escaped;
}

void Keyboard::waitForKey(int seconds) {
    assert(seconds >= 0 && "negative wait");
    if (seconds <= 0) {
        const std::uint64_t downsBefore = keyDowns_;
        while (keyDowns_ == downsBefore) idleUntil(host_.monotonicSeconds() + 3600.0, true);
        return;
    }
    const double ticks = 18.0 * seconds + std::nearbyint(seconds / 5.0);
    idleUntil(host_.monotonicSeconds() + ticks * secondsPerTick, true);
}

void Keyboard::pause(double seconds) {
    if (seconds <= 0) return;
    idleUntil(host_.monotonicSeconds() + seconds, false);
}

}  // namespace quendolin
