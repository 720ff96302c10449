// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/speech_synth.h"

#include <espeak-ng/speak_lib.h>

#include <string>

namespace quendolin {

namespace {

constexpr const char* voiceName = "de";
// A little slower than the library's 175 words a minute, for learners.
constexpr int wordsPerMinute = 150;
// The library hands samples over in pieces of this length.
constexpr int chunkMilliseconds = 50;

struct Request {
    const SpeechSynthesizer::ChunkSink* sink;
    bool stopped = false;
};

int receiveSamples(short* samples, int count, espeak_EVENT* events) {
    auto* request = static_cast<Request*>(events->user_data);
    if (request == nullptr || request->stopped) return 1;
    if (samples == nullptr || count <= 0) return 0;
    if (!(*request->sink)(std::span<const std::int16_t>(samples, static_cast<std::size_t>(count)))) {
        request->stopped = true;
        return 1;
    }
    return 0;
}

}  // namespace

SpeechSynthesizer& SpeechSynthesizer::german() {
    // The library cannot be loaded a second time once it has been let go.
    static SpeechSynthesizer synthesizer;
    return synthesizer;
}

SpeechSynthesizer::SpeechSynthesizer() {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMilliseconds, nullptr, 0);
    if (rate <= 0) return;
    if (espeak_SetVoiceByName(voiceName) != EE_OK) {
        espeak_Terminate();
        return;
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetSynthCallback(receiveSamples);
    sampleRateHz_ = rate;
}

SpeechSynthesizer::~SpeechSynthesizer() {
    if (ready()) espeak_Terminate();
}

void SpeechSynthesizer::synthesize(std::string_view utf8Text, const ChunkSink& chunk) {
    if (!ready() || utf8Text.empty()) return;
    const std::string text(utf8Text);  // the library wants it terminated
    Request request{&chunk};
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &request);
}

std::vector<std::int16_t> SpeechSynthesizer::synthesize(std::string_view utf8Text) {
    std::vector<std::int16_t> samples;
    synthesize(utf8Text, [&](std::span<const std::int16_t> chunk) {
        samples.insert(samples.end(), chunk.begin(), chunk.end());
        return true;
    });
    return samples;
}

}  // namespace quendolin
