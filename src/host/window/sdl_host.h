// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's host: an SDL2 window with the picture at 4:3, the keyboard,
// and one SDL audio stream with a square-wave tone generator and the German
// voice mixed in.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "device/host.h"

namespace quendolin {

struct SdlHostOptions {
    bool mute = false;
};

class SdlHost : public Host {
public:
    // Throws HostFailure when there is no display to open a window on.
    explicit SdlHost(SdlHostOptions options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    double monotonicSeconds() override;
    CivilTime civilTime() override;
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display& display) override;
    void queueSound(const SoundEntry& entry) override;
    void stopSound() override;
    void speak(std::string_view text) override;
    void stopSpeech() override;
    void pointerOverTarget(bool over) override;

    // The learner's record, opened by `open` when the suite first needs it,
    // so that the window's first picture never waits for it; none unless given.
    void keepRecordIn(std::function<RecordStore*()> open) { openRecord_ = std::move(open); }
    RecordStore* recordStore() override {
        if (openRecord_) record_ = std::exchange(openRecord_, nullptr)();
        return record_;
    }

private:
    std::function<RecordStore*()> openRecord_;
    RecordStore* record_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quendolin
