// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tone generator: pitch, length, silence and soft edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "voice/tone_generator.h"

namespace quendolin {
namespace {

std::vector<float> play(std::initializer_list<SoundEntry> entries, double seconds) {
    ToneGenerator generator;
    for (const SoundEntry& e : entries) generator.push(e);
    std::vector<float> samples(static_cast<std::size_t>(seconds * ToneGenerator::sampleRate));
    generator.render(samples.data(), static_cast<int>(samples.size()));
    return samples;
}

int signChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i) changes += (s[i - 1] < 0) != (s[i] < 0);
    return changes;
}

TEST(ToneGenerator, PlaysTheQueueBackToBackAtItsPitchAndLength) {
    constexpr int rate = ToneGenerator::sampleRate;
    // The cuckoo's two notes: 1175 Hz then 880 Hz, 0.1875 s each with 0.0625 s of silence.
    const auto s = play({{SoundKind::note, 1175, 0, 0.1875, 0.0625}, {SoundKind::note, 880, 0, 0.1875, 0.0625}}, 0.6);
    // Two sign changes a period: 0.1 s of each note holds 2 x 117.5 and 2 x 88 of them.
    EXPECT_NEAR(signChanges(s, rate * 5 / 100, rate * 15 / 100), 235, 3);
    EXPECT_NEAR(signChanges(s, rate * 30 / 100, rate * 40 / 100), 176, 3);
    // The silence after each note, and nothing once the queue is empty.
    for (double at : {0.20, 0.24, 0.46, 0.55}) EXPECT_LT(std::fabs(s[static_cast<std::size_t>(at * rate)]), 1e-3f) << at;
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    EXPECT_LE(loudest, ToneGenerator::volume * 1.2f);
    EXPECT_GT(loudest, ToneGenerator::volume * 0.5f);
}

TEST(ToneGenerator, TonesStartAndStopWithoutAJump) {
    const auto s = play({{SoundKind::tone, 440, 0, 0.05, 0.0}}, 0.06);
    // No step between neighbouring samples comes near the full swing of the wave.
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LT(std::fabs(s[0]), ToneGenerator::volume * 0.1f);
    EXPECT_LT(largestStep, ToneGenerator::volume * 0.8f);
}

TEST(ToneGenerator, ComesToRestAtExactlyZeroAfterTheLastTone) {
    ToneGenerator generator;
    EXPECT_TRUE(generator.silent());
    generator.push({SoundKind::tone, 880, 0, 0.05, 0.0});
    EXPECT_FALSE(generator.silent());
    std::vector<float> s(ToneGenerator::sampleRate / 5);
    generator.render(s.data(), static_cast<int>(s.size()));
    // The filter dies away without passing through denormal numbers (slow
    // to compute in every silent callback), and the generator says it is at
    // rest, so the device may pause without a click.
    for (std::size_t i = 0; i < s.size(); ++i) ASSERT_NE(std::fpclassify(s[i]), FP_SUBNORMAL) << i;
    EXPECT_EQ(s.back(), 0.0f);
    EXPECT_TRUE(generator.silent());
}

}  // namespace
}  // namespace quendolin
