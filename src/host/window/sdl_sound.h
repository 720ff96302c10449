// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound: one SDL audio device with the tones and the voice,
// opened after the first picture, paused once the sound has died away and
// closed in a long silence until the next tone opens it again.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "device/host.h"
#include "host/window/sdl_speech.h"

namespace quendolin {

class WindowSound {
public:
    explicit WindowSound(bool mute);
    ~WindowSound();
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    // After the first picture is up, so that the window shows sooner.
    void openAfterFirstPicture();
    void queue(const SoundEntry& entry);
    void stop();
    void speak(std::string_view text, double nowSeconds);
    void stopSpeech();
    // Pauses or closes the device once nothing is left to play.
    void restWhenDry(double nowSeconds);
    // The latest a wait may sleep to, for the sound device's sake.
    double deadline(double deadlineSeconds) const;

private:
    // notOpenYet: before the first picture; closed: in a long silence, the
    // driver chosen; none: no sound at all.
    enum class State : std::uint8_t { notOpenYet, open, closed, none };

    void openAudio();
    bool openDevice();
    void goSilent();
    bool somethingToPlay();
    bool reopenAudio();
    void resumeAudio();

    SDL_AudioDeviceID audio_ = 0;
    State state_ = State::notOpenYet;
    bool paused_ = true;
    double soundEnd_ = 0.0;  // when everything queued so far has been played
    double closeAt_ = 0.0;   // when a paused device closes
    AudioSources sources_;
    std::unique_ptr<SpeechThread> speech_;
};

}  // namespace quendolin
