// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of the utterance being said, waiting to be mixed into the
// audio stream beside the tones. An utterance fades in at its start and,
// when it is cut short, fades out, so neither edge clicks. Knows no sound card.
#pragma once

#include <cstddef>
#include <deque>
#include <span>

namespace quendolin {

class SpeechMixer {
public:
    // Level of the voice beside the cuckoo: a full-scale sample becomes this.
    static constexpr float level = 0.7f;
    static constexpr std::size_t rampFrames = 240;  // 5 ms at 48 kHz

    // A new utterance begins with the next samples given.
    void beginUtterance() { fadeInLeft_ = rampFrames; }
    // Samples in [-1, 1] at the stream's rate.
    void push(std::span<const float> samples);
    // Ends what is being said within rampFrames.
    void cut();
    bool idle() const { return samples_.empty(); }
    // Adds the next `frames` samples to `out`.
    void mixInto(float* out, int frames);

private:
    std::deque<float> samples_;
    std::size_t fadeInLeft_ = 0;
};

}  // namespace quendolin
