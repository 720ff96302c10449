// SPDX-License-Identifier: GPL-3.0-or-later
// The German voice in the process: audible samples of a plausible length and
// a synthesis that a chunk can cut short. That two runs say the same samples
// is checked end to end (headless speech files).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "voice/speech_synth.h"

namespace quendolin {
namespace {

double rootMeanSquare(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

SpeechSynthesizer& voice() { return SpeechSynthesizer::german(); }

// The window reads its keys' text under the process's locale on another
// thread than the voice's: loading and speaking leave that locale alone.
TEST(SpeechSynth, LoadingAndSpeakingLeaveTheProcessLocaleAsItWas) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_TRUE(voice().ready());
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << "after loading";
    EXPECT_FALSE(voice().synthesize("Gr\xC3\xBC\xC3\x9F Gott, \xC3\x9C").empty());
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << "after speaking";
}

TEST(SpeechSynth, AGermanSentenceIsAudibleForOneToEightSeconds) {
    ASSERT_TRUE(voice().ready()) << "eSpeak NG with its German voice";
    const char* sentence = "Es ist zehn Uhr f\xC3\xBCnfzehn. Viertel nach zehn.";
    const std::vector<std::int16_t> first = voice().synthesize(sentence);
    const double seconds = static_cast<double>(first.size()) / voice().sampleRateHz();
    EXPECT_GE(seconds, 1.0);
    EXPECT_LE(seconds, 8.0);
    EXPECT_GT(rootMeanSquare(first), 500.0) << "not silence";
}

TEST(SpeechSynth, AChunkThatSaysStopEndsTheSynthesis) {
    ASSERT_TRUE(voice().ready());
    int chunks = 0;
    voice().synthesize("Der Wievielte ist heute? Heute ist Samstag, der erste Januar zweitausend.",
                       [&](std::span<const std::int16_t>) { return ++chunks < 2; });
    EXPECT_EQ(chunks, 2);
    EXPECT_FALSE(voice().synthesize("Hallo").empty()) << "the next synthesis starts afresh";
}

}  // namespace
}  // namespace quendolin
