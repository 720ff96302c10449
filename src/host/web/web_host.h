// SPDX-License-Identifier: GPL-3.0-or-later
// The suite in a web page: the picture on a <canvas>, keys from the page,
// square-wave tones and the German voice through Web Audio. The suite's
// blocking loops give the browser its turn inside waitForEvents (the build
// uses ASYNCIFY).
#pragma once

#include <memory>
#include <string_view>

#include "device/announcer.h"
#include "device/host.h"

namespace quendolin {

class WebHost : public Host, public ScreenReaderChannel {
public:
    // Takes the page's keys and draws on Module.canvas.
    WebHost();
    // Hands the keys back to the page.
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    double monotonicSeconds() override;
    CivilTime civilTime() override;
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display& display) override;
    void queueSound(const SoundEntry& entry) override;
    void stopSound() override;
    // The page says it, loading the voice the first time.
    void speak(std::string_view text) override;
    void stopSpeech() override;
    // The page puts each message into its live region once the screen settles.
    ScreenReaderChannel* screenReader() override { return this; }
    void announce(std::string_view text, Language language) override;
    void textLanguage(Language language) override;
    // Tells the page, which offers the screen's keys on a touch screen.
    void screenShown(ScreenKind screen) override;
    void pointerOverTarget(bool over) override;
    // The learner's record in the browser's storage, looked for on first use
    // (the page loads SQLite once there is one to read or write); none where
    // the browser keeps none.
    RecordStore* recordStore() override;

    // The suite has ended: the page blanks the picture and says so.
    void showEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quendolin
