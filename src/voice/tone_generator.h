// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the sound queue into samples: a band-limited square wave with short
// ramps at each edge, so tones neither click nor whine. Knows no sound card.
#pragma once

#include <deque>

#include "device/host.h"

namespace quendolin {

class ToneGenerator {
public:
    static constexpr int sampleRate = 48000;
    static constexpr float volume = 0.12f;
    // Each tone fades in and out over this long.
    static constexpr double rampSeconds = 0.002;

    // Entries play back to back in the order given.
    void push(const SoundEntry& entry) { queue_.push_back(entry); }
    void clear() { queue_.clear(); }
    // Nothing queued and the output at rest: the sound device may pause
    // without a click.
    bool silent() const { return queue_.empty() && filtered_ == 0.0f; }
    // Fills `frames` mono samples in [-volume, volume].
    void render(float* out, int frames);

private:
    float square(int hz);

    std::deque<SoundEntry> queue_;
    long position_ = 0;
    double phase_ = 0.0;
    float filtered_ = 0.0f;
};

}  // namespace quendolin
