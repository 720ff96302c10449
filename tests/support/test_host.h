// SPDX-License-Identifier: GPL-3.0-or-later
// A host for unit tests: a virtual clock, keys at chosen instants, sounds
// recorded, and an end of the run after a time limit so nothing can hang.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/host.h"

namespace quendolin::testing {

class TestHost : public Host {
public:
    explicit TestHost(CivilTime start = {2000, 1, 1, 10, 15, 0, 0}, double limitSeconds = 3600.0)
        : start_(start), limit_(limitSeconds) {}

    // Presses a key at virtual second `atSeconds` (keys are kept in order).
    void pressAt(double atSeconds, HostKey key) { keys_.push_back({atSeconds, key}); }
    void pressCharAt(double atSeconds, std::uint8_t c) { pressAt(atSeconds, {HostKey::Kind::character, c}); }
    void pressExtendedAt(double atSeconds, std::uint8_t c) { pressAt(atSeconds, {HostKey::Kind::extended, c}); }

    double monotonicSeconds() override { return now_; }
    CivilTime civilTime() override;
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display&) override { ++frames_; }
    void queueSound(const SoundEntry& entry) override { sounds_.push_back(entry); }
    void stopSound() override { ++stops_; }
    void speak(std::string_view text) override { utterances_.push_back({now_, std::string(text)}); }
    void stopSpeech() override { ++speechStops_; }
    void screenShown(ScreenKind screen) override { screens_.push_back(screen); }
    void pointerOverTarget(bool over) override { overTarget_ = over; }
    bool overTarget() const { return overTarget_; }

    const std::vector<SoundEntry>& sounds() const { return sounds_; }
    int frames() const { return frames_; }
    int stops() const { return stops_; }
    struct Utterance {
        double atSeconds;
        std::string text;  // code page 437
    };
    const std::vector<Utterance>& utterances() const { return utterances_; }
    int speechStops() const { return speechStops_; }
    const std::vector<ScreenKind>& screens() const { return screens_; }
    void setNow(double seconds) { now_ = seconds; }

private:
    struct Timed {
        double at;
        HostKey key;
    };
    CivilTime start_;
    double limit_;
    double now_ = 0.0;
    std::vector<Timed> keys_;
    std::size_t nextKey_ = 0;
    std::vector<SoundEntry> sounds_;
    int frames_ = 0;
    int stops_ = 0;
    std::vector<Utterance> utterances_;
    int speechStops_ = 0;
    std::vector<ScreenKind> screens_;
    bool overTarget_ = false;
};

}  // namespace quendolin::testing
