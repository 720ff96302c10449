// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/speech_mixer.h"

#include <algorithm>

namespace quendolin {

void SpeechMixer::push(std::span<const float> samples) {
    for (float sample : samples) {
        float gain = level;
        if (fadeInLeft_ > 0) {
            gain *= static_cast<float>(rampFrames - fadeInLeft_) / static_cast<float>(rampFrames);
            --fadeInLeft_;
        }
        samples_.push_back(std::clamp(sample, -1.0f, 1.0f) * gain);
    }
}

void SpeechMixer::cut() {
    const std::size_t keep = std::min(samples_.size(), rampFrames);
    samples_.resize(keep);
    for (std::size_t i = 0; i < keep; ++i) {
        samples_[i] *= static_cast<float>(keep - i) / static_cast<float>(rampFrames + 1);
    }
    fadeInLeft_ = 0;
}

void SpeechMixer::mixInto(float* out, int frames) {
    for (int i = 0; i < frames && !samples_.empty(); ++i) {
        out[i] += samples_.front();
        samples_.pop_front();
    }
}

}  // namespace quendolin
