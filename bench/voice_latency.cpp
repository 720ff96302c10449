// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the voice's first samples come: from asking for an utterance to
// its first piece, for the first one (the voice loaded with it) and for the
// ones after it (their median).
//   quendolin_voice_latency [UTTERANCES]   (built with --target quendolin_voice_latency)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "voice/speech_synth.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// From `start` to the first piece of `text`, which ends the synthesis there.
double firstPieceMilliseconds(Clock::time_point start, const char* text) {
    double milliseconds = -1.0;
    quendolin::SpeechSynthesizer::german().synthesize(text, [&](std::span<const std::int16_t>) {
        milliseconds = millisecondsSince(start);
        return false;
    });
    return milliseconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int utterances = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const char* sentence = "Es ist zehn Uhr f\xC3\xBCnfzehn, oder: Viertel nach zehn.";
    const double first = firstPieceMilliseconds(Clock::now(), sentence);
    std::vector<double> later;
    for (int i = 0; i < utterances; ++i) later.push_back(firstPieceMilliseconds(Clock::now(), sentence));
    std::sort(later.begin(), later.end());
    std::printf("voice: first utterance's first samples after %.2f ms (the voice loaded with it); later ones after "
                "%.3f ms (median of %d)\n",
                first, later[later.size() / 2], utterances);
    return first < 0 ? 1 : 0;
}
