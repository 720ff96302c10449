// SPDX-License-Identifier: GPL-3.0-or-later
// German speech from the eSpeak NG library: UTF-8 text in, 16-bit mono
// samples out. The library runs in a process of its own (SpeechProcess), so
// that damaged voice data ends that process and not the suite; it keeps one
// voice, so there is one synthesiser, used from one thread at a time. Its
// voice carries a slight pitch flutter from one utterance to the next: a run
// says the same utterances with the same samples as every other run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "voice/speech_process.h"

namespace quendolin {

class SpeechSynthesizer {
public:
    // The process's one synthesiser, loaded on first use, on a thread that
    // lives as long as the suite (the voice's process ends with it).
    static SpeechSynthesizer& german();

    ~SpeechSynthesizer();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    // False from the start without a voice, and from the moment the voice
    // was lost.
    bool ready() const { return sampleRateHz_ > 0 && !lost_; }
    int sampleRateHz() const { return sampleRateHz_; }

    // Hands the samples of `utf8Text` to `chunk` piece by piece as they are
    // made; a chunk that returns false ends the synthesis there. False when
    // nothing could be said, or the voice was lost on the way (said once, in
    // one line): the samples handed over are then no whole utterance.
    using ChunkSink = std::function<bool(std::span<const std::int16_t>)>;
    bool synthesize(std::string_view utf8Text, const ChunkSink& chunk);
    // All samples of `utf8Text` at once; none when the voice was lost.
    std::vector<std::int16_t> synthesize(std::string_view utf8Text);

private:
    // Loads the German voice; when that fails the synthesiser stays silent
    // (ready() is false) and says why, once.
    SpeechSynthesizer();

    SpeechProcess voice_;
    int sampleRateHz_ = 0;
    std::atomic<bool> lost_{false};
    // Held while the voice synthesises; it is let go only under it.
    std::mutex inUse_;
    std::atomic<bool> closing_{false};
};

}  // namespace quendolin
