// SPDX-License-Identifier: GPL-3.0-or-later
// The German voice from the eSpeak NG library, synthesised in this process.
#include <espeak-ng/speak_lib.h>

#include <string>

#include "host/speech_engine.h"

namespace quendolin {

namespace {

constexpr const char* voiceName = "de";
// A little slower than the library's 175 words a minute, for learners.
constexpr int wordsPerMinute = 150;
// The library hands samples over in pieces of this length.
constexpr int chunkMilliseconds = 50;

struct Request {
    SpeechEngine::Sink sink;
    const void* user;
    bool stopped = false;
};

int receiveSamples(short* samples, int count, espeak_EVENT* events) {
    auto* request = static_cast<Request*>(events->user_data);
    if (request == nullptr || request->stopped) return 1;
    if (samples == nullptr || count <= 0) return 0;
    if (!request->sink(request->user, samples, static_cast<std::size_t>(count))) {
        request->stopped = true;
        return 1;
    }
    return 0;
}

int openVoice() {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMilliseconds, nullptr, 0);
    if (rate <= 0) return 0;
    if (espeak_SetVoiceByName(voiceName) != EE_OK) {
        espeak_Terminate();
        return 0;
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetSynthCallback(receiveSamples);
    return rate;
}

void synthesize(const char* utf8Text, std::size_t bytes, SpeechEngine::Sink sink, const void* user) {
    const std::string text(utf8Text, bytes);  // the library wants it terminated
    Request request{sink, user};
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &request);
}

void closeVoice() { espeak_Terminate(); }

constexpr SpeechEngine espeakEngine{openVoice, synthesize, closeVoice};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SpeechEngine* quendolinSpeechEngine() {
    return &espeakEngine;
}

}  // namespace quendolin
