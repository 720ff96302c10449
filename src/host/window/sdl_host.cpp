// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "device/display.h"
#include "host/screen/pointer_place.h"
#include "host/window/sdl_keys.h"
#include "host/window/sdl_picture.h"
#include "host/window/sdl_sound.h"

namespace quendolin {

namespace {

constexpr double refreshSeconds = 1.0 / 60.0;
// Events read this recently are not read again before the next wait.
constexpr double eventReadSeconds = 0.001;

// SDL's video from SDL_Init to SDL_Quit, which comes after everything else
// of the window has been let go. Throws HostFailure when there is no
// display to show a window on.
class VideoSession {
public:
    VideoSession() {
        // A display that goes away while the window's library writes to it
        // would end the process by SIGPIPE, with no word; ignored, the write
        // fails and the library reports the lost display and ends the suite
        // in order.
        std::signal(SIGPIPE, SIG_IGN);
        // The window's own framebuffer (shared memory on X11) rather than a GPU texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Without a Wayland session only X11 can show the window; trying the
        // others would only add their own complaints to ours.
        if (getenv("WAYLAND_DISPLAY") == nullptr && getenv("SDL_VIDEODRIVER") == nullptr)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw HostFailure(std::string("cannot open a window: no display (") + SDL_GetError() + ")");
        }
        // SDL falls back to drivers that show nothing; without a screen there is no suite to see.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_Quit();
            throw HostFailure("cannot open a window: no display found");
        }
    }
    ~VideoSession() { SDL_Quit(); }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
};

}  // namespace

struct SdlHost::Impl {
    // In this order: the sound goes first at the end, then the window, then SDL.
    VideoSession video;
    WindowPicture picture;
    WindowSound sound;
    const Display* display = nullptr;
    bool frameDirty = true;
    // Where the picture may have changed since the last present.
    ChangedArea changed;
    double lastPresent = -1.0;
    double eventsRead = -1.0;
    std::optional<SDL_FingerID> pointingFinger;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    // The pointing hand over a target, made when first needed (freed before the window goes).
    struct FreeCursor {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };
    std::unique_ptr<SDL_Cursor, FreeCursor> hand;

    explicit Impl(const SdlHostOptions& options) : sound(options.mute) { SDL_StartTextInput(); }

    void showHand(bool over) {
        if (over && !hand) hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
        SDL_Cursor* cursor = over && hand ? hand.get() : SDL_GetDefaultCursor();
        if (cursor != nullptr) SDL_SetCursor(cursor);
    }

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
    }

    void present() {
        picture.present(display, changed);
        changed.clear();
        frameDirty = false;
        lastPresent = now();
        sound.openAfterFirstPicture();
    }

    // Reading the window's events costs several calls to the display
    // server; right after a wait that found none (the program's pass in
    // between takes microseconds) there is nothing new to read.
    void readEventsWhenDue() {
        const double time = now();
        if (time - eventsRead < eventReadSeconds) return;
        SDL_PumpEvents();
        eventsRead = time;
    }

    void presentWhenDue() {
        if (frameDirty && now() - lastPresent >= refreshSeconds) present();
    }

    // Returns whether a key went down.
    bool handle(const SDL_Event& event, KeySink& sink) {
        switch (event.type) {
        case SDL_QUIT:
            throw SuiteEnded{};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                frameDirty = true;
                picture.invalidate();
            }
            return false;
        case SDL_KEYDOWN:
            if (fullScreenKey(event.key.keysym)) {
                picture.toggleFullScreen();
                frameDirty = true;
                return false;
            }
            return keyDown(event.key.keysym, sink);
        // Touches come as finger events; SDL's copies of them as mouse events are left out.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            return pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Action::press
                                                             : PointerEvent::Action::release,
                           event.button.x, event.button.y, sink);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
            return pointer(PointerEvent::Action::move, event.motion.x, event.motion.y, sink);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return finger(event.type, event.tfinger, sink);
        case SDL_TEXTINPUT:
            return textTyped(event.text.text, sink);
        default:
            return false;
        }
    }

    // One finger points; others laid on the screen meanwhile are ignored.
    bool finger(Uint32 type, const SDL_TouchFingerEvent& touch, KeySink& sink) {
        if (type == SDL_FINGERDOWN && pointingFinger) return false;
        if (type == SDL_FINGERDOWN) pointingFinger = touch.fingerId;
        if (!pointingFinger || *pointingFinger != touch.fingerId) return false;
        if (type == SDL_FINGERUP) pointingFinger.reset();
        int width = 0, height = 0;
        SDL_GetWindowSize(picture.window(), &width, &height);
        const auto action = type == SDL_FINGERDOWN ? PointerEvent::Action::press
                            : type == SDL_FINGERUP ? PointerEvent::Action::release
                                                   : PointerEvent::Action::move;
        return pointer(action, touch.x * width, touch.y * height, sink);
    }

    bool pointer(PointerEvent::Action action, double windowX, double windowY, KeySink& sink) {
        const auto event = pointerOnScreen(action, windowX, windowY, picture.place());
        if (!event) return false;
        sink.pointer(*event);
        return true;
    }
};

SdlHost::SdlHost(SdlHostOptions options) : impl_(std::make_unique<Impl>(options)) {}

SdlHost::~SdlHost() = default;

double SdlHost::monotonicSeconds() { return impl_->now(); }

CivilTime SdlHost::civilTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         std::min(local.tm_sec, 59), static_cast<int>(std::clamp<long long>(hundredths, 0, 99))};
}

void SdlHost::waitForEvents(double deadlineSeconds, KeySink& sink) {
    Impl& s = *impl_;
    for (;;) {
        // What the suite drew goes up before the events are read: the first
        // picture does not wait for SDL's first look at the event queue.
        s.presentWhenDue();
        s.readEventsWhenDue();
        SDL_Event event;
        bool keyDown = false;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            keyDown = s.handle(event, sink) || keyDown;
        const double now = s.now();
        if (s.frameDirty && now - s.lastPresent >= refreshSeconds) s.present();
        s.sound.restWhenDry(now);
        if (keyDown || now >= deadlineSeconds) return;
        double timeout = s.sound.deadline(deadlineSeconds) - now;
        if (s.frameDirty) timeout = std::min(timeout, s.lastPresent + refreshSeconds - now);
        const int milliseconds = std::max(1, static_cast<int>(std::ceil(timeout * 1000.0)));
        const bool woken = SDL_WaitEventTimeout(&event, milliseconds) == 1;
        // The wait read the events before it slept, and any that came would have ended it.
        s.eventsRead = s.now();
        if (woken) {
            if (s.handle(event, sink)) {
                while (SDL_PollEvent(&event)) s.handle(event, sink);
                s.presentWhenDue();
                return;
            }
        }
    }
}

void SdlHost::frameChanged(const Display& display) {
    impl_->display = &display;
    impl_->frameDirty = true;
    impl_->changed.add(display.lastFrameChange());
}

void SdlHost::queueSound(const SoundEntry& entry) { impl_->sound.queue(entry); }

void SdlHost::stopSound() { impl_->sound.stop(); }

void SdlHost::speak(std::string_view text) { impl_->sound.speak(text, impl_->now()); }

void SdlHost::stopSpeech() { impl_->sound.stopSpeech(); }

void SdlHost::pointerOverTarget(bool over) { impl_->showHand(over); }

}  // namespace quendolin
