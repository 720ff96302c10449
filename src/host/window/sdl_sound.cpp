// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_sound.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "device/cp437.h"

namespace quendolin {

namespace {

// A device buffer this long: a tone that comes after a silence starts at most
// this late.
constexpr int audioFrames = 512;
// How soon to look again whether the sound has died away, once it should have.
constexpr double dryCheckSeconds = 0.02;
// A silence this long closes the sound device; through a cuckoo's calls and
// between sentences it stays open, so their first notes are not held up.
constexpr double closeAfterSeconds = 10.0;

// Whether the machine has a sound card that ALSA could open: without one,
// ALSA's library (under SDL's ALSA and sndio drivers) fills the terminal with
// its complaints when it is tried.
bool soundCardPresent() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    if (!cards || !std::getline(cards, line)) return false;
    return line.find("no soundcards") == std::string::npos;
}

bool socketAt(const std::string& path) {
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Whether the sound server behind `driver` could be there. PulseAudio's
// client library, tried where no server runs, leaves its runtime folders
// behind (~/.config/pulse and a pulse-* folder in the temporary folder), so
// a server's driver is tried only where its socket is, or where the user
// named a server.
bool soundServerPresent(const std::string& driver) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeFolder =
        runtime != nullptr && runtime[0] == '/' ? runtime : "/run/user/" + std::to_string(::getuid());
    if (driver == "pulseaudio") {
        if (std::getenv("PULSE_SERVER") != nullptr) return true;
        if (socketAt(runtimeFolder + "/pulse/native") || socketAt("/run/pulse/native")) return true;
        // Without a runtime folder a server keeps its socket under the folders
        // the client made before: where they are, trying adds nothing.
        const char* home = std::getenv("HOME");
        struct stat status{};
        return runtime == nullptr && home != nullptr &&
               ::stat((std::string(home) + "/.config/pulse").c_str(), &status) == 0;
    }
    if (driver == "pipewire")
        return std::getenv("PIPEWIRE_REMOTE") != nullptr || socketAt(runtimeFolder + "/pipewire-0");
    return true;
}

}  // namespace

// Without an audio device the suite runs silently; its timing stays the same.
WindowSound::WindowSound(bool mute) : state_(mute ? State::none : State::notOpenYet) {}

WindowSound::~WindowSound() {
    speech_.reset();
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (state_ == State::open || state_ == State::closed) SDL_AudioQuit();
}

void WindowSound::openAfterFirstPicture() {
    if (state_ == State::notOpenYet) openAudio();
}

// Opens the first sound device there is; without one, says so once.
void WindowSound::openAudio() {
    const char* chosen = getenv("SDL_AUDIODRIVER");
    const bool noCard = !soundCardPresent();
    for (int i = 0; audio_ == 0 && i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        // The file writer and the silent driver play to nobody.
        if (chosen == nullptr &&
            (driver == "disk" || driver == "dummy" || (noCard && (driver == "alsa" || driver == "sndio")) ||
             !soundServerPresent(driver)))
            continue;
        if (chosen != nullptr && driver != chosen) continue;
        if (SDL_AudioInit(driver.c_str()) != 0) continue;
        if (!openDevice()) SDL_AudioQuit();
    }
    if (audio_ == 0) {
        goSilent();
        return;
    }
    state_ = State::open;
    speech_ = std::make_unique<SpeechThread>(audio_, sources_);
    if (somethingToPlay()) resumeAudio();
}

bool WindowSound::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = ToneGenerator::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = audioFrames;
    wanted.callback = audioCallback;
    wanted.userdata = &sources_;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    paused_ = true;
    return audio_ != 0;
}

void WindowSound::goSilent() {
    state_ = State::none;
    sources_.tones.clear();
    std::fprintf(stderr, "quendolin: no sound device found; the suite runs without sound\n");
}

// Whether anything is left to play: the one question every pause and close
// of the sound device asks (tones, the voice and what it is still making).
bool WindowSound::somethingToPlay() {
    if (speech_ && speech_->busy()) return true;
    if (audio_ == 0) return !sources_.tones.silent() || !sources_.speech.idle();
    SDL_LockAudioDevice(audio_);
    const bool pending = !sources_.tones.silent() || !sources_.speech.idle();
    SDL_UnlockAudioDevice(audio_);
    return pending;
}

// Opens the device again after a silence; false when it is gone.
bool WindowSound::reopenAudio() {
    if (state_ == State::notOpenYet) openAudio();
    if (state_ == State::closed) {
        if (!openDevice()) {
            goSilent();
            return false;
        }
        state_ = State::open;
    }
    return state_ == State::open;
}

void WindowSound::resumeAudio() {
    if (!paused_) return;
    SDL_PauseAudioDevice(audio_, 0);
    paused_ = false;
}

// A device left running plays silence a hundred times a second, and SDL
// goes on waking for a paused one: once the sound has died away the device
// pauses (no click, as the output is at rest), and after a longer silence it
// closes until the next tone opens it again.
void WindowSound::restWhenDry(double time) {
    if (state_ != State::open) return;
    if (!paused_) {
        if (time < soundEnd_) return;
        if (somethingToPlay()) {
            soundEnd_ = time + dryCheckSeconds;
            return;
        }
        SDL_PauseAudioDevice(audio_, 1);
        paused_ = true;
        closeAt_ = time + closeAfterSeconds;
        return;
    }
    if (time < closeAt_) return;
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    state_ = State::closed;
}

double WindowSound::deadline(double deadlineSeconds) const {
    if (state_ != State::open) return deadlineSeconds;
    return std::min(deadlineSeconds, paused_ ? closeAt_ : soundEnd_);
}

void WindowSound::queue(const SoundEntry& entry) {
    if (state_ == State::none) return;
    soundEnd_ = std::max(soundEnd_, entry.startSeconds + entry.soundSeconds + entry.silenceSeconds);
    // Before the first picture the tones wait for the device.
    if (state_ == State::notOpenYet) {
        sources_.tones.push(entry);
        return;
    }
    if (!reopenAudio()) return;
    SDL_LockAudioDevice(audio_);
    sources_.tones.push(entry);
    SDL_UnlockAudioDevice(audio_);
    resumeAudio();
}

void WindowSound::stop() {
    if (audio_ == 0) {
        sources_.tones.clear();
        return;
    }
    SDL_LockAudioDevice(audio_);
    sources_.tones.clear();
    SDL_UnlockAudioDevice(audio_);
}

void WindowSound::speak(std::string_view text, double nowSeconds) {
    if (state_ == State::none || !reopenAudio() || !speech_) return;
    // The voice loads on the first utterance, here on the thread that reads
    // the keys, which lasts as long as the suite: the voice's process ends
    // with the thread that started it.
    if (!SpeechSynthesizer::german().ready()) return;
    // Registered after the voice, so run before it is let go at the end.
    static const bool stopsAtExit = std::atexit(stopSpeechAtExit) == 0;
    (void)stopsAtExit;
    speech_->say(cp437ToUtf8(text));
    // The voice's length is known only when it has been made: the device
    // looks again shortly whether it has finished.
    soundEnd_ = std::max(soundEnd_, nowSeconds + dryCheckSeconds);
    resumeAudio();
}

void WindowSound::stopSpeech() {
    if (speech_) speech_->cancel();
}

}  // namespace quendolin
