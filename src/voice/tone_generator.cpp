// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/tone_generator.h"

#include <algorithm>
#include <cmath>

namespace quendolin {

namespace {

// The polynomial correction of a unit step near t = 0 (PolyBLEP).
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float envelope(double t, double length) {
    const double ramp = std::min(ToneGenerator::rampSeconds, length / 2);
    if (ramp <= 0) return 1.0f;
    return static_cast<float>(std::clamp(std::min(t, length - t) / ramp, 0.0, 1.0));
}

}  // namespace

float ToneGenerator::square(int hz) {
    const double increment = static_cast<double>(hz) / sampleRate;
    phase_ += increment;
    if (phase_ >= 1.0) phase_ -= 1.0;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += blep(phase_, increment);
    double shifted = phase_ + 0.5;
    if (shifted >= 1.0) shifted -= 1.0;
    value -= blep(shifted, increment);
    return static_cast<float>(value);
}

void ToneGenerator::render(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float sample = 0.0f;
        if (!queue_.empty()) {
            const SoundEntry& e = queue_.front();
            const double t = static_cast<double>(position_) / sampleRate;
            if (t < e.soundSeconds && e.hz > 0) sample = square(e.hz) * envelope(t, e.soundSeconds);
            ++position_;
            if (static_cast<double>(position_) / sampleRate >= e.soundSeconds + e.silenceSeconds) {
                queue_.pop_front();
                position_ = 0;
            }
        }
        // A gentle low-pass takes the edge off the square wave.
        filtered_ += 0.35f * (sample - filtered_);
        // As it dies away the filter's output would sink into denormal
        // numbers, which are many times slower to compute; far below hearing
        // it is zero.
        if (std::fabs(filtered_) < 1e-9f) filtered_ = 0.0f;
        out[i] = filtered_ * volume;
    }
}

}  // namespace quendolin
