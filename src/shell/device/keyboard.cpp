#include "keyboard.h"

#include <cassert>
#include <cmath>

#include "display.h"

namespace quendolin {

Keyboard::Keyboard(Host& host, Display& display) : host_(host), display_(display) {}

void Keyboard::keyDown(HostKey key) {
    ++keyDowns_;
    if (key.kind == HostKey::Kind::modifierOnly || key.code == 0) return;
    // A full buffer drops the key, as a keyboard buffer does.
    if (count_ == capacity) return;
    const KeyPress press = key.kind == HostKey::Kind::character ? KeyPress::character(key.code)
                                                                : KeyPress::extended(key.code);
    buffer_[(head_ + count_) % capacity] = press;
    ++count_;
}

void Keyboard::presentIfChanged() {
    if (display_.takeFrameChange()) host_.frameChanged(display_);
}

void Keyboard::idleUntil(double deadlineSeconds, bool endOnKeyDown) {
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

KeyPress Keyboard::pollKey() {
    ++polls_;
    if (count_ == 0) host_.waitForEvents(host_.monotonicSeconds(), *this);
    if (count_ == 0) {
        // An empty poll gives the processor away for a moment.
        idleUntil(host_.monotonicSeconds() + 0.01, true);
        return {};
    }
    const KeyPress press = buffer_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return press;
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
