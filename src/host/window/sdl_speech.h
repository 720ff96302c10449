// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one audio stream (the tones, and the voice mixed in beside
// them) and the thread that says utterances into it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "voice/speech_mixer.h"
#include "voice/speech_synth.h"
#include "voice/tone_generator.h"

namespace quendolin {

struct AudioSources {
    ToneGenerator tones;
    SpeechMixer speech;
};

// SDL's audio callback over the sources (its user data).
void audioCallback(void* sources, Uint8* stream, int bytes);

// Says utterances on a thread of its own, so that speak returns at once: the
// voice makes the samples in pieces, each brought to the stream's rate and
// handed to the mixer as soon as it is made. A newer utterance (or a stop)
// ends the one being made at its next piece.
class SpeechThread {
public:
    // `audio` is the open sound device, 0 while it is closed in a silence.
    SpeechThread(const SDL_AudioDeviceID& audio, AudioSources& sources);
    ~SpeechThread();
    SpeechThread(const SpeechThread&) = delete;
    SpeechThread& operator=(const SpeechThread&) = delete;

    // Ends what is being said and waits for the thread to end.
    void stop();
    void say(std::string utf8Text);
    // Whether an utterance is waiting or being made; only say starts one.
    bool busy();
    // Fades out what is being said; pieces still being made are dropped.
    void cancel();

private:
    void run();
    void sayNow(SpeechSynthesizer& voice, const std::string& text, std::uint64_t generation);

    const SDL_AudioDeviceID& audio_;
    AudioSources& sources_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> pending_;
    bool quitting_ = false;
    bool busy_ = false;
    std::atomic<std::uint64_t> generation_{0};
    std::thread thread_;
};

// Stops the window's speech thread, if there is one, before the voice is
// let go: for a process that ends without closing the window (its library
// calls exit when the display goes away). Registered with atexit.
void stopSpeechAtExit();

}  // namespace quendolin
