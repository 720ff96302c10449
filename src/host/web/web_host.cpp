// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_host.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "german/pronunciation.h"
#include "host/screen/frame_render.h"
#include "host/screen/screen_text.h"
#include "host/web/web_keys.h"
#include "host/web/web_platform.h"
#include "host/web/web_record.h"

// The page's side, in web/library-host.js.
extern "C" {
void quendolinPageStart();
int quendolinTakePointer(int* xy);
void quendolinPageStop();
void quendolinPointerOverTarget(int over);
void quendolinSleep(double milliseconds);
void quendolinWakeSoon();
double quendolinNowMilliseconds();
void quendolinLocalTime(int* fields);
void quendolinShowFrame(const std::uint8_t* rgba, int width, int height, int left, int top, int right, int bottom);
void quendolinQueueTone(int hz, double startSeconds, double soundSeconds, double silenceSeconds, double nowSeconds);
void quendolinStopSound();
void quendolinSpeak(const char* utf8);
void quendolinStopSpeech();
void quendolinToggleFullScreen();
void quendolinScreenShown(const char* name);
void quendolinScreenLine(int row, const char* utf8);
void quendolinAnnounce(const char* utf8, const char* lang);
void quendolinTextLanguage(const char* lang);
void quendolinSuiteEnded();
}

namespace quendolin {

namespace {

constexpr double refreshSeconds = 1.0 / 60.0;
// Work longer than this without a pause would hold up the page's events and
// painting, so the host then gives the browser a turn.
constexpr double yieldSeconds = 0.008;
// Keys the page keeps for the suite while it is busy; more are dropped.
constexpr std::size_t pendingCapacity = 64;

}  // namespace

struct WebHost::Impl {
    std::deque<HostKey> pending;
    std::optional<ScreenKind> screen;
    const Display* display = nullptr;
    bool frameDirty = false;
    // Where the picture may have changed since the last present.
    ChangedArea changed;
    // The picture as the suite last handed it over, at a wait.
    FrameStamp handedOver{};
    double lastPresent = -1.0;
    double lastYield = 0.0;
    bool shownOnce = false;
    bool recordAsked = false;
    std::unique_ptr<WebRecord> record;
    std::unique_ptr<PlatformRecord> platform;
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(frameWidth * frameHeight);
    std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(frameWidth * frameHeight);
    ScreenText text;
    std::array<std::string, ScreenText::rows> textShown;

    // Tells the page the rows of the screen's text that changed.
    void showText() {
        for (int row = 0; row < ScreenText::rows; ++row) {
            std::string line = text.row(row);
            std::string& shown = textShown[static_cast<std::size_t>(row)];
            if (line == shown) continue;
            shown = std::move(line);
            quendolinScreenLine(row, shown.c_str());
        }
    }

    static double now() { return quendolinNowMilliseconds() / 1000.0; }

    void present() {
        frameDirty = false;
        if (display == nullptr) return;  // nothing drawn yet
        if (!shownOnce) changed.add(wholeScreen);
        // Within what the display says may have changed: 0xRRGGBB to the
        // bytes R, G, B, A of ImageData (little-endian words), noting the
        // rectangle that did change: the page copies only that.
        int left = frameWidth, top = frameHeight, right = -1, bottom = -1;
        for (const PixelRect& area : changed.rects()) {
            renderFrame(*display, frame, area);
            for (int y = area.top; y <= area.bottom; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * frameWidth;
                for (int x = area.left; x <= area.right; ++x) {
                    const std::uint32_t c = frame[row + static_cast<std::size_t>(x)];
                    const std::uint32_t pixel = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
                    std::uint32_t& shown = rgba[row + static_cast<std::size_t>(x)];
                    if (pixel == shown) continue;
                    shown = pixel;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        lastPresent = now();
        if (right < 0 && shownOnce) {  // the same picture again
            changed.clear();
            return;
        }
        if (right < 0) left = top = 0, right = frameWidth - 1, bottom = frameHeight - 1;
        shownOnce = true;
        quendolinShowFrame(reinterpret_cast<const std::uint8_t*>(rgba.data()), frameWidth, frameHeight, left,
                           top, right, bottom);
        // The screen's text after the picture, which it must not hold up.
        if (text.update(*display, changed)) showText();
        changed.clear();
    }

    void sleep(double seconds) {
        quendolinSleep(std::max(0.0, seconds * 1000.0));
        lastYield = now();
    }

    // A picture waits to be shown, and the suite has not drawn on it since it
    // handed it over: between two waits it may be halfway through a screen
    // (a question's number written, its sentence not yet), and only the
    // areas handed over are copied to the canvas.
    bool showable() const { return frameDirty && display->frameStamp() == handedOver; }

    // Runs the page, showing what was drawn, until done() or for `seconds`;
    // keys pressed meanwhile wait for the suite.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        const double deadline = now() + seconds;
        for (;;) {
            if (done()) return true;
            const double t = now();
            if (showable() && t - lastPresent >= refreshSeconds) present();
            if (t >= deadline) return false;
            double timeout = deadline - t;
            if (showable()) timeout = std::min(timeout, std::max(0.0, lastPresent + refreshSeconds - t));
            sleep(timeout);
        }
    }

    bool deliverPending(KeySink& sink) {
        bool any = !pending.empty();
        while (!pending.empty()) {
            const HostKey key = pending.front();
            pending.pop_front();
            sink.keyDown(key);
        }
        int xy[2] = {};
        for (int action = quendolinTakePointer(xy); action >= 0; action = quendolinTakePointer(xy)) {
            sink.pointer({static_cast<PointerEvent::Action>(action), xy[0], xy[1]});
            any = true;
        }
        return any;
    }

    static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* user) {
        Impl& impl = *static_cast<Impl*>(user);
        const BrowserKeyAction action =
            mapBrowserKey({event->key, event->code, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
        if (action.toggleFullScreen) quendolinToggleFullScreen();
        if (action.key) {
            if (impl.pending.size() < pendingCapacity) impl.pending.push_back(*action.key);
            quendolinWakeSoon();
        }
        return action.cancelDefault ? EM_TRUE : EM_FALSE;
    }
};

WebHost::WebHost() : impl_(std::make_unique<Impl>()) {
    quendolinPageStart();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl_.get(), EM_TRUE, &Impl::onKeyDown);
    impl_->lastYield = Impl::now();
}

WebHost::~WebHost() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    quendolinPageStop();
}

double WebHost::monotonicSeconds() { return Impl::now(); }

CivilTime WebHost::civilTime() {
    int fields[7] = {};
    quendolinLocalTime(fields);
    return {fields[0], fields[1], fields[2], fields[3], fields[4], std::min(fields[5], 59), std::clamp(fields[6], 0, 99)};
}

void WebHost::waitForEvents(double deadlineSeconds, KeySink& sink) {
    Impl& s = *impl_;
    for (;;) {
        const bool keyDown = s.deliverPending(sink);
        const double now = Impl::now();
        if (s.showable() && now - s.lastPresent >= refreshSeconds) s.present();
        if (keyDown || now >= deadlineSeconds) {
            // A caller that never waits still lets the page breathe.
            if (now - s.lastYield >= yieldSeconds) {
                s.sleep(0);
                s.deliverPending(sink);
            }
            return;
        }
        double timeout = deadlineSeconds - now;
        if (s.showable()) timeout = std::min(timeout, s.lastPresent + refreshSeconds - now);
        s.sleep(timeout);
    }
}

void WebHost::frameChanged(const Display& display) {
    impl_->display = &display;
    impl_->handedOver = display.frameStamp();
    impl_->frameDirty = true;
    impl_->changed.add(display.lastFrameChange());
}

void WebHost::queueSound(const SoundEntry& entry) {
    quendolinQueueTone(entry.hz, entry.startSeconds, entry.soundSeconds, entry.silenceSeconds, Impl::now());
}

void WebHost::stopSound() { quendolinStopSound(); }

void WebHost::speak(std::string_view text) { quendolinSpeak(engineSpelling(cp437ToUtf8(text)).c_str()); }

void WebHost::stopSpeech() { quendolinStopSpeech(); }

void WebHost::announce(std::string_view text, Language language) {
    quendolinAnnounce(cp437ToUtf8(text).c_str(), language == Language::german ? "de" : "en");
}

void WebHost::textLanguage(Language language) { quendolinTextLanguage(language == Language::german ? "de" : "en"); }
void WebHost::pointerOverTarget(bool over) { quendolinPointerOverTarget(over ? 1 : 0); }

void WebHost::screenShown(ScreenKind screen) {
    // The page's names for the screens, in the order of ScreenKind.
    static constexpr std::array<const char*, 20> names = {
        "mainMenu", "clockScreen",  "timeBox",        "clockHelp",      "gameSettings",
        "setTheClockGame", "quizTyping", "quizChoosing", "reportCard", "calendar",
        "dateEntry", "conversionMenu", "conversionTable", "rateDialog", "findTheDaySettings",
        "findTheDay", "measuresGameSettings", "measuresGame", "measuresGameTyping", "pages"};
    static_assert(names.size() == static_cast<std::size_t>(ScreenKind::pages) + 1);
    if (impl_->screen == screen) return;
    impl_->screen = screen;
    quendolinScreenShown(names[static_cast<std::size_t>(screen)]);
}

RecordStore* WebHost::recordStore() {
    Impl& s = *impl_;
    if (!s.recordAsked) {
        s.recordAsked = true;
        s.record = WebRecord::find([&s](const std::function<bool()>& done, double seconds) {
            return s.waitUntil(done, seconds);
        });
        s.platform = PlatformRecord::find(s.record.get());
    }
    if (s.platform) return s.platform.get();
    return s.record.get();
}

void WebHost::showEnded() {
    stopSound();
    stopSpeech();
    quendolinSuiteEnded();
}

}  // namespace quendolin
