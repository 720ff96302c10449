// SPDX-License-Identifier: GPL-3.0-or-later
// The voice behind SpeechSynthesizer as plain functions, so that it can come
// from the speech module (the program) or be linked in (the tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quendolin {

struct SpeechEngine {
    // The folder the voice's data is read from.
    const char* (*dataFolder)();
    // Checks the voice's data and loads the German voice; its sample rate in hertz, or 0 when it cannot,
    // with the reason in `why` (terminated, at most `whyBytes` long).
    int (*open)(char* why, std::size_t whyBytes);
    // Hands the samples of `utf8Text` to `sink` piece by piece as they are
    // made; a sink that returns false ends the synthesis there.
    using Sink = bool (*)(const void* user, const std::int16_t* samples, std::size_t count);
    void (*synthesize)(const char* utf8Text, std::size_t bytes, Sink sink, const void* user);
    void (*close)();
};

// The voice's own code: the module's entry, or linked in.
extern "C" const SpeechEngine* quendolinSpeechEngine();

// The voice this program uses; nullptr with the reason in `why` when it has none.
const SpeechEngine* speechEngine(std::string& why);

}  // namespace quendolin
