// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_speech.h"

#include <algorithm>
#include <span>
#include <vector>

namespace quendolin {

namespace {

// The window's speech thread, for stopSpeechAtExit.
std::mutex liveSpeechMutex;
SpeechThread* liveSpeech = nullptr;

}  // namespace

void audioCallback(void* user, Uint8* stream, int bytes) {
    auto& sources = *static_cast<AudioSources*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float));
    sources.tones.render(out, frames);
    sources.speech.mixInto(out, frames);
}

SpeechThread::SpeechThread(const SDL_AudioDeviceID& audio, AudioSources& sources)
    : audio_(audio), sources_(sources), thread_([this] { run(); }) {
    const std::lock_guard lock(liveSpeechMutex);
    liveSpeech = this;
}

SpeechThread::~SpeechThread() {
    {
        const std::lock_guard lock(liveSpeechMutex);
        liveSpeech = nullptr;
    }
    stop();
}

void SpeechThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    cancel();
    wake_.notify_one();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SpeechThread::say(std::string utf8Text) {
    cancel();
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(utf8Text);
        busy_ = true;
    }
    wake_.notify_one();
}

bool SpeechThread::busy() {
    const std::lock_guard lock(mutex_);
    return busy_;
}

void SpeechThread::cancel() {
    SDL_LockAudioDevice(audio_);
    ++generation_;
    sources_.speech.cut();
    SDL_UnlockAudioDevice(audio_);
}

void SpeechThread::run() {
    for (;;) {
        std::string text;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
            if (quitting_) return;
            text = std::move(*pending_);
            pending_.reset();
        }
        // Loaded by speak before it hands anything over.
        SpeechSynthesizer& voice = SpeechSynthesizer::german();
        if (voice.ready()) sayNow(voice, text, generation_.load());
        const std::lock_guard lock(mutex_);
        busy_ = pending_.has_value();
    }
}

void SpeechThread::sayNow(SpeechSynthesizer& voice, const std::string& text, std::uint64_t generation) {
    SDL_AudioStream* resampler = SDL_NewAudioStream(AUDIO_S16SYS, 1, voice.sampleRateHz(), AUDIO_F32SYS, 1,
                                                    ToneGenerator::sampleRate);
    if (resampler == nullptr) return;
    bool first = true;
    const auto deliver = [&] {
        std::vector<float> samples(static_cast<std::size_t>(SDL_AudioStreamAvailable(resampler)) / sizeof(float));
        if (samples.empty()) return generation == generation_.load();
        const int got = SDL_AudioStreamGet(resampler, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
        samples.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
        SDL_LockAudioDevice(audio_);
        const bool current = generation == generation_.load();
        if (current) {
            if (first) {
                sources_.speech.beginUtterance();
                first = false;
            }
            sources_.speech.push(samples);
        }
        SDL_UnlockAudioDevice(audio_);
        return current;
    };
    voice.synthesize(text, [&](std::span<const std::int16_t> chunk) {
        if (generation != generation_.load()) return false;
        SDL_AudioStreamPut(resampler, chunk.data(), static_cast<int>(chunk.size_bytes()));
        return deliver();
    });
    SDL_AudioStreamFlush(resampler);
    deliver();
    SDL_FreeAudioStream(resampler);
}

void stopSpeechAtExit() {
    const std::lock_guard lock(liveSpeechMutex);
    if (liveSpeech != nullptr) liveSpeech->stop();
}

}  // namespace quendolin
