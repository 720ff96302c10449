// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/speech_synth.h"

#include <cstdio>
#include <string>

#include "german/pronunciation.h"

namespace quendolin {

namespace {

void sayNoVoice(const std::string& why) {
    std::fprintf(stderr, "quendolin: no German voice (%s); the suite runs without speech\n", why.c_str());
}

}  // namespace

SpeechSynthesizer& SpeechSynthesizer::german() {
    static SpeechSynthesizer synthesizer;
    return synthesizer;
}

SpeechSynthesizer::SpeechSynthesizer() {
    std::string why;
    sampleRateHz_ = voice_.start(why);
    if (sampleRateHz_ <= 0) sayNoVoice(why.empty() ? "eSpeak NG cannot start" : why);
}

SpeechSynthesizer::~SpeechSynthesizer() {
    // The process may be ending under a thread that is still speaking (the
    // display gone, exit called from inside the window's library): that
    // utterance stops at its next piece, and the voice is let go only once
    // no one is inside it.
    closing_ = true;
    const std::lock_guard lock(inUse_);
    voice_.stop();
}

bool SpeechSynthesizer::synthesize(std::string_view utf8Text, const ChunkSink& chunk) {
    if (!ready() || utf8Text.empty() || closing_) return false;
    const std::lock_guard lock(inUse_);
    if (!ready() || closing_) return false;
    const std::string spoken = engineSpelling(utf8Text);
    std::string why;
    const bool said = voice_.synthesize(
        spoken, [&](std::span<const std::int16_t> samples) { return !closing_ && chunk(samples); }, why);
    if (!said && !closing_) {
        lost_ = true;
        sayNoVoice(why);
    }
    return said;
}

std::vector<std::int16_t> SpeechSynthesizer::synthesize(std::string_view utf8Text) {
    std::vector<std::int16_t> samples;
    const bool said = synthesize(utf8Text, [&](std::span<const std::int16_t> chunk) {
        samples.insert(samples.end(), chunk.begin(), chunk.end());
        return true;
    });
    if (!said) samples.clear();
    return samples;
}

}  // namespace quendolin
