// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web_host.h"

#include <emscripten.h>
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
#include "host/frame_render.h"
#include "host/screen_text.h"
#include "host/web_keys.h"
#include "host/web_platform.h"
#include "host/web_record.h"

namespace quendolin {

namespace {

constexpr double refreshSeconds = 1.0 / 60.0;
// Work longer than this without a pause would hold up the page's events and
// painting, so the host then gives the browser a turn.
constexpr double yieldSeconds = 0.008;
// Keys the page keeps for the suite while it is busy; more are dropped.
constexpr std::size_t pendingCapacity = 64;

}  // namespace

}  // namespace quendolin

// The page side. Module.quendolinHost holds the host's JavaScript state;
// the page may set Module.onFrame(count), Module.onScreen(name),
// Module.onSuiteEnded(), Module.toggleFullScreen(), Module.speak(text) and
// Module.stopSpeech() for the voice, and Module.onScreenLine(row, text) for
// the screen's text.

EM_JS(void, quendolinPageStart, (), {
    /* sleeps: how many times the suite has slept, for the page's test. */
    var host = {wake: null, onMessage: null, channel: new MessageChannel(), frames: 0, sleeps: 0,
                context: null, image: null, audio: null, played: []};
    host.channel.port1.onmessage = function() {
        var f = host.onMessage;
        host.onMessage = null;
        if (f) f();
    };
    /* Browsers allow sound only after a gesture: the first key or click starts it. */
    host.unlockAudio = function() {
        var AudioContextType = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextType) return;
        if (!host.audio) {
            var context = new AudioContextType();
            var master = context.createGain();
            master.gain.value = 0.12;
            /* A gentle low-pass takes the edge off the square wave. */
            var filter = context.createBiquadFilter();
            filter.type = "lowpass";
            filter.frequency.value = 3500;
            master.connect(filter);
            filter.connect(context.destination);
            /* end: where the tones scheduled so far end on the audio clock;
               speechEnd: where the voice's samples do (speech.js sets it). */
            host.audio = {context: context, master: master, offset: null, end: 0, live: new Set(),
                          unlocked: false, quietTimer: 0, speechEnd: 0};
        }
        var audio = host.audio;
        var unlocked = function() {
            audio.unlocked = true;
            host.suspendWhenQuiet();
        };
        if (audio.unlocked) return;
        if (audio.context.state === "running") unlocked();
        else audio.context.resume().then(unlocked, function() {});
    };
    /* A running audio context costs the browser a few per cent of a core even
       in silence: a second after the last sound, a tone or the voice, it is
       suspended, and the next sound resumes it. */
    host.suspendWhenQuiet = function() {
        var audio = host.audio;
        clearTimeout(audio.quietTimer);
        var soundEnd = function() { return Math.max(audio.end, audio.speechEnd); };
        var quietSeconds = Math.max(0, soundEnd() - audio.context.currentTime) + 1;
        audio.quietTimer = setTimeout(function() {
            if (audio.context.state !== "running") return;
            if (audio.context.currentTime < soundEnd() + 0.9) host.suspendWhenQuiet();
            else audio.context.suspend();
        }, quietSeconds * 1000);
    };
    /* Schedules one tone on the audio clock. Entries that follow each other
       on the host clock keep one offset to the audio clock, so they play back
       to back; after a pause, or when the page fell behind, the offset is set
       anew. */
    host.scheduleTone = function(hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds) {
        var audio = host.audio;
        var context = audio.context;
        var earliest = context.currentTime + 0.03;
        if (audio.offset === null || audio.end < context.currentTime - 0.5)
            audio.offset = earliest - nowSeconds;
        var when = startSeconds + audio.offset;
        if (when < earliest) {
            audio.offset += earliest - when;
            when = earliest;
        }
        var end = when + soundSeconds;
        audio.end = end + silenceSeconds;
        host.suspendWhenQuiet();
        if (hz <= 0 || soundSeconds <= 0) return;
        /* The last tones, for the page's test and for a look from the console. */
        var played = host.played;
        played.push({hz: hz, when: when, seconds: soundSeconds});
        if (played.length > 64) played.shift();
        var oscillator = context.createOscillator();
        oscillator.type = "square";
        oscillator.frequency.value = hz;
        /* Edges ramp over 2 ms so that starts and stops do not click. */
        var ramp = Math.min(0.002, soundSeconds / 2);
        var gain = context.createGain();
        gain.gain.setValueAtTime(0, when);
        gain.gain.linearRampToValueAtTime(1, when + ramp);
        gain.gain.setValueAtTime(1, end - ramp);
        gain.gain.linearRampToValueAtTime(0, end);
        oscillator.connect(gain);
        gain.connect(audio.master);
        oscillator.onended = function() {
            audio.live.delete(oscillator);
            gain.disconnect();
        };
        audio.live.add(oscillator);
        oscillator.start(when);
        oscillator.stop(end);
    };
    window.addEventListener("keydown", host.unlockAudio, true);
    window.addEventListener("pointerdown", host.unlockAudio, true);
    /* The pointer on the canvas, in the screen's 640x350 wherever the page
       has put the picture: pressed, moved while pressed, let go. One
       pointer at a time; a drag that leaves the canvas goes on at its edge. */
    host.pointers = [];
    host.pointerId = null;
    host.onPointer = function(event) {
        var canvas = Module.canvas;
        var type = event.type;
        if (type === "pointerdown") {
            if (host.pointerId !== null || (event.pointerType === "mouse" && event.button !== 0)) return;
        } else if (event.pointerId !== host.pointerId) {
            return;
        }
        event.preventDefault();
        var rect = canvas.getBoundingClientRect();
        var width = Math.min(rect.width, rect.height * 640 / 480);
        var height = width * 480 / 640;
        var left = rect.left + (rect.width - width) / 2, top = rect.top + (rect.height - height) / 2;
        var x = Math.floor((event.clientX - left) * 640 / width);
        var y = Math.floor((event.clientY - top) * 350 / height);
        var inside = x >= 0 && x < 640 && y >= 0 && y < 350;
        var action = type === "pointerdown" ? 0 : type === "pointermove" ? 1 : 2;
        if (action === 0) {
            if (!inside) return;
            host.pointerId = event.pointerId;
            if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
        }
        if (action === 2) host.pointerId = null;
        var last = host.pointers[host.pointers.length - 1];
        x = Math.max(0, Math.min(639, x));
        y = Math.max(0, Math.min(349, y));
        if (action === 1 && last && last[0] === 1) {
            last[1] = x;
            last[2] = y;
        } else if (host.pointers.length < 64) {
            host.pointers.push([action, x, y]);
        }
        if (host.wake) Promise.resolve().then(host.wake);
    };
    host.pointerTypes = ["pointerdown", "pointermove", "pointerup", "pointercancel"];
    Module.canvas.style.touchAction = "none";
    host.pointerTypes.forEach(function(type) { Module.canvas.addEventListener(type, host.onPointer); });
    Module.quendolinHost = host;
});

// The oldest pointer event the page holds: its action (0 press, 1 move,
// 2 release) with x and y in xy, or -1 when there is none.
EM_JS(int, quendolinTakePointer, (int* xy), {
    var next = Module.quendolinHost.pointers.shift();
    if (!next) return -1;
    HEAP32[xy >> 2] = next[1];
    HEAP32[(xy >> 2) + 1] = next[2];
    return next[0];
});

EM_JS(void, quendolinPageStop, (), {
    var host = Module.quendolinHost;
    window.removeEventListener("keydown", host.unlockAudio, true);
    window.removeEventListener("pointerdown", host.unlockAudio, true);
    host.pointerTypes.forEach(function(type) { Module.canvas.removeEventListener(type, host.onPointer); });
});

// Sleeps up to `milliseconds`, ended early by quendolinWakeSoon. 0 gives the
// browser one turn (a message to itself, which no timer clamping delays).
// setTimeout drops the fraction of a millisecond and would wake the sleeper
// just short of its deadline, for a second sleep that the clamping of nested
// timers stretches to 4 ms: the delay is rounded up instead.
EM_JS(void, quendolinSleep, (double milliseconds), {
    Asyncify.handleSleep(function(wakeUp) {
        var host = Module.quendolinHost;
        host.sleeps++;
        var done = false;
        var timer = 0;
        var finish = function() {
            if (done) return;
            done = true;
            clearTimeout(timer);
            host.wake = null;
            host.onMessage = null;
            wakeUp();
        };
        host.wake = finish;
        if (milliseconds > 0) {
            timer = setTimeout(finish, Math.ceil(milliseconds));
        } else {
            host.onMessage = finish;
            host.channel.port2.postMessage(0);
        }
    });
});

// Called inside a key handler: the sleeper resumes once the handler is done.
EM_JS(void, quendolinWakeSoon, (), {
    var host = Module.quendolinHost;
    if (host.wake) Promise.resolve().then(host.wake);
});

EM_JS(double, quendolinNowMilliseconds, (), { return performance.now(); });

// Local date and time into seven ints: year, month, day, hour, minute,
// second, hundredths.
EM_JS(void, quendolinLocalTime, (int* fields), {
    var d = new Date();
    var values = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
                  d.getSeconds(), Math.floor(d.getMilliseconds() / 10)];
    for (var i = 0; i < 7; i++) HEAP32[(fields >> 2) + i] = values[i];
});

// Copies the rows top to bottom (of width x height) of the RGBA picture to
// the canvas, only the columns left to right changed.
EM_JS(void, quendolinShowFrame, (const std::uint8_t* rgba, int width, int height, int left, int top,
                                 int right, int bottom), {
    var host = Module.quendolinHost;
    var canvas = Module.canvas;
    if (!canvas) return;
    if (!host.context) {
        /* A desynchronized canvas hands its frames to the browser's compositor
           directly rather than through the page's own rendering pipeline:
           each small update (the pendulum's four a second) costs the browser
           about half as much. */
        host.context = canvas.getContext("2d", {alpha: false, desynchronized: true});
        host.image = host.context.createImageData(width, height);
    }
    var start = top * width * 4;
    var end = (bottom + 1) * width * 4;
    host.image.data.set(HEAPU8.subarray(rgba + start, rgba + end), start);
    host.context.putImageData(host.image, 0, 0, left, top, right - left + 1, bottom - top + 1);
    host.frames++;
    if (Module.onFrame) Module.onFrame(host.frames);
});

// Plays one tone, waking the audio context first when it sleeps.
EM_JS(void, quendolinQueueTone, (int hz, double startSeconds, double soundSeconds,
                                 double silenceSeconds, double nowSeconds), {
    var host = Module.quendolinHost;
    var audio = host.audio;
    if (!audio || !audio.unlocked) return;
    if (audio.context.state !== "running") {
        /* Suspended in a silence: the tone follows as soon as it runs again. */
        audio.context.resume().then(function() {
            host.scheduleTone(hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds);
        }, function() {});
        return;
    }
    host.scheduleTone(hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds);
});

EM_JS(void, quendolinStopSound, (), {
    var audio = Module.quendolinHost.audio;
    if (!audio) return;
    audio.live.forEach(function(oscillator) {
        try { oscillator.stop(); } catch (e) {}
    });
    audio.live.clear();
    audio.offset = null;
    audio.end = 0;
});

// The page says the UTF-8 text in German, in place of what it is saying.
EM_JS(void, quendolinSpeak, (const char* utf8), {
    if (Module.speak) Module.speak(UTF8ToString(utf8));
});

EM_JS(void, quendolinStopSpeech, (), {
    if (Module.stopSpeech) Module.stopSpeech();
});

EM_JS(void, quendolinToggleFullScreen, (), {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
});

EM_JS(void, quendolinScreenShown, (const char* name), {
    if (Module.onScreen) Module.onScreen(UTF8ToString(name));
});

// Row 0-24 of the screen's text now reads as the UTF-8 text.
EM_JS(void, quendolinScreenLine, (int row, const char* utf8), {
    if (Module.onScreenLine) Module.onScreenLine(row, UTF8ToString(utf8));
});

EM_JS(void, quendolinSuiteEnded, (), {
    var canvas = Module.canvas;
    var context = Module.quendolinHost.context;
    if (canvas && context) {
        context.fillStyle = "#000";
        context.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (Module.onSuiteEnded) Module.onSuiteEnded();
});

namespace quendolin {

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

void WebHost::screenShown(ScreenKind screen) {
    // The page's names for the screens, in the order of ScreenKind.
    static constexpr std::array<const char*, 17> names = {
        "mainMenu", "clockScreen",  "timeBox",        "clockHelp",      "gameSettings",
        "setTheClockGame", "quizTyping", "quizChoosing", "reportCard", "calendar",
        "dateEntry", "conversionMenu", "conversionTable", "rateDialog", "findTheDaySettings",
        "findTheDay", "pages"};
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
