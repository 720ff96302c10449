// SPDX-License-Identifier: GPL-3.0-or-later
// The voice beside the tones: it fades in, fades out when cut short, and
// adds to what the tones put into the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "voice/speech_mixer.h"

namespace quendolin {
namespace {

// The largest step between neighbouring samples: a click is a big one.
float largestStep(const std::vector<float>& samples, float before) {
    float largest = 0;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s - before));
        before = s;
    }
    return largest;
}

TEST(SpeechMixer, AnUtteranceFadesInAndACutFadesOutWithoutAClick) {
    SpeechMixer mixer;
    mixer.beginUtterance();
    const std::vector<float> loud(4800, 1.0f);
    mixer.push(loud);
    std::vector<float> out(1200, 0.0f);
    mixer.mixInto(out.data(), static_cast<int>(out.size()));
    EXPECT_LT(out.front(), 0.01f) << "starts from silence";
    EXPECT_FLOAT_EQ(out.back(), SpeechMixer::level) << "at its level once faded in";
    EXPECT_LT(largestStep(out, 0.0f), 0.01f);

    mixer.cut();
    std::vector<float> tail(1200, 0.0f);
    mixer.mixInto(tail.data(), static_cast<int>(tail.size()));
    EXPECT_TRUE(mixer.idle()) << "gone within the ramp";
    EXPECT_LT(largestStep(tail, out.back()), 0.01f);
    EXPECT_EQ(tail.back(), 0.0f);
}

TEST(SpeechMixer, TheVoiceAddsToTheTonesAlreadyInTheStream) {
    SpeechMixer mixer;
    const std::vector<float> samples(10, 0.5f);
    mixer.push(samples);
    std::vector<float> out(20, 0.1f);
    mixer.mixInto(out.data(), static_cast<int>(out.size()));
    EXPECT_FLOAT_EQ(out[5], 0.1f + 0.5f * SpeechMixer::level);
    EXPECT_FLOAT_EQ(out[15], 0.1f) << "the tones alone once the voice is done";
}

}  // namespace
}  // namespace quendolin
