// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl_host.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "device/cp437.h"
#include "device/display.h"
#include "device/host.h"
#include "device/keyboard.h"
#include "host/frame_render.h"
#include "host/pointer_place.h"
#include "host/speech_mixer.h"
#include "host/speech_synth.h"
#include "host/tone_generator.h"

namespace quendolin {

namespace {

constexpr double refreshSeconds = 1.0 / 60.0;
// A device buffer this long: a tone that comes after a silence starts at most
// this late.
constexpr int audioFrames = 512;
// How soon to look again whether the sound has died away, once it should have.
constexpr double dryCheckSeconds = 0.02;
// A silence this long closes the sound device; through a cuckoo's calls and
// between sentences it stays open, so their first notes are not held up.
constexpr double closeAfterSeconds = 10.0;

// The one audio stream: the tones, and the voice mixed in beside them.
struct AudioSources {
    ToneGenerator tones;
    SpeechMixer speech;
    // When the first sample of the newest utterance went out (a measurement).
    std::atomic<double> firstSpeechSampleSeconds{-1.0};
    bool awaitingFirstSpeech = false;
    std::chrono::steady_clock::time_point epoch;
};

double secondsSince(std::chrono::steady_clock::time_point epoch) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
}

void audioCallback(void* user, Uint8* stream, int bytes) {
    auto& sources = *static_cast<AudioSources*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float));
    sources.tones.render(out, frames);
    if (sources.awaitingFirstSpeech && !sources.speech.idle()) {
        sources.awaitingFirstSpeech = false;
        sources.firstSpeechSampleSeconds = secondsSince(sources.epoch);
    }
    sources.speech.mixInto(out, frames);
}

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

// Column (or row) c of the picture shows picture column (or row)
// source[c]; first[p] is the first window column showing picture column p.
struct ScaleMap {
    std::vector<int> source;
    std::vector<int> first;

    int widest = 0;  // the most window columns one picture column covers

    void build(int length, int pictureLength) {
        source.resize(static_cast<std::size_t>(length));
        first.assign(static_cast<std::size_t>(pictureLength) + 1, length);
        for (int c = length - 1; c >= 0; --c) {
            const int p = static_cast<int>(static_cast<long long>(c) * pictureLength / length);
            source[static_cast<std::size_t>(c)] = p;
            first[static_cast<std::size_t>(p)] = c;
        }
        for (int p = pictureLength - 1; p >= 0; --p)
            first[static_cast<std::size_t>(p)] = std::min(first[static_cast<std::size_t>(p)],
                                                          first[static_cast<std::size_t>(p) + 1]);
        widest = 0;
        for (std::size_t p = 0; p < static_cast<std::size_t>(pictureLength); ++p)
            widest = std::max(widest, first[p + 1] - first[p]);
    }

    // Window row `to` from picture row `from`, picture columns left to right.
    void scaleRow(const std::uint32_t* from, std::uint32_t* to, int left, int right) const {
        const auto at = [this](int p) { return first[static_cast<std::size_t>(p)]; };
        if (widest == 2) {
            // Up to twice the picture's width (the window's usual size): each
            // pixel is written twice, and where it covers one column only
            // the next pixel's first write replaces the spare one.
            for (int p = left; p < right; ++p) {
                std::uint32_t* out = to + at(p);
                out[0] = out[1] = from[p];
            }
            std::fill(to + at(right), to + at(right + 1), from[right]);
            return;
        }
        for (int c = at(left); c < at(right + 1); ++c) to[c] = from[source[static_cast<std::size_t>(c)]];
    }
};

class SpeechThread;

// The window's speech thread, for a process that ends without closing the
// window (its library calls exit when the display goes away): the thread is
// stopped and joined before the voice is let go.
std::mutex liveSpeechMutex;
SpeechThread* liveSpeech = nullptr;
void stopSpeechAtExit();

// Says utterances on a thread of its own, so that speak returns at once: the
// voice makes the samples in pieces, each brought to the stream's rate and
// handed to the mixer as soon as it is made. A newer utterance (or a stop)
// ends the one being made at its next piece.
class SpeechThread {
public:
    // `audio` is the open sound device, 0 while it is closed in a silence.
    SpeechThread(const SDL_AudioDeviceID& audio, AudioSources& sources)
        : audio_(audio), sources_(sources), thread_([this] { run(); }) {
        const std::lock_guard lock(liveSpeechMutex);
        liveSpeech = this;
    }
    ~SpeechThread() {
        {
            const std::lock_guard lock(liveSpeechMutex);
            liveSpeech = nullptr;
        }
        stop();
    }
    // Ends what is being said and waits for the thread to end.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        cancel();
        wake_.notify_one();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }
    SpeechThread(const SpeechThread&) = delete;
    SpeechThread& operator=(const SpeechThread&) = delete;

    void say(std::string utf8Text) {
        cancel();
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(utf8Text);
            busy_ = true;
        }
        wake_.notify_one();
    }

    // Whether an utterance is waiting or being made; only say starts one.
    bool busy() {
        const std::lock_guard lock(mutex_);
        return busy_;
    }

    // Fades out what is being said; pieces still being made are dropped.
    void cancel() {
        SDL_LockAudioDevice(audio_);
        ++generation_;
        sources_.speech.cut();
        sources_.awaitingFirstSpeech = false;
        SDL_UnlockAudioDevice(audio_);
    }

private:
    void run() {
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

    void sayNow(SpeechSynthesizer& voice, const std::string& text, std::uint64_t generation) {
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
                    sources_.awaitingFirstSpeech = true;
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

void stopSpeechAtExit() {
    const std::lock_guard lock(liveSpeechMutex);
    if (liveSpeech != nullptr) liveSpeech->stop();
}

}  // namespace

// notOpenYet: before the first picture; closed: in a long silence, the
// driver chosen; none: no sound at all.
enum class AudioState : std::uint8_t { notOpenYet, open, closed, none };

struct SdlHost::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* frameSurface = nullptr;
    SDL_AudioDeviceID audio = 0;
    AudioState audioState = AudioState::notOpenYet;
    bool audioPaused = true;
    double soundEnd = 0.0;  // when everything queued so far has been played
    double closeAt = 0.0;   // when a paused device closes
    AudioSources sources;
    std::unique_ptr<SpeechThread> speech;
    double lastSpeakSeconds = -1.0;
    // The picture being made and the one on the window, swapped at each
    // present (renderFrame writes every pixel). Made once the window is open
    // and not cleared: SDL's start-up forks a helper, after which every page
    // the process had written is copied again at its next write.
    std::unique_ptr<std::uint32_t[]> frame, shown;
    const Display* display = nullptr;
    bool frameDirty = false;
    double lastPresent = -1.0;
    long presented = 0;
    bool fullScreen = false;
    // The window surface and the place of the picture on it as last laid out.
    SDL_Surface* laidOut = nullptr;
    int laidOutWidth = 0, laidOutHeight = 0;
    bool wholeWindowStale = true;
    SDL_Rect place{};
    std::optional<SDL_FingerID> pointingFinger;
    ScaleMap columns, rows;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
    }

    // The picture at 4:3, as large as the window allows, black around it.
    // Only what changed since the last present goes to the window.
    void present() {
        const std::span<std::uint32_t> pixels(frame.get(), frameWidth * frameHeight);
        if (display != nullptr) {
            renderFrame(*display, pixels);
        } else {
            std::fill(pixels.begin(), pixels.end(), 0u);
        }
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (target != nullptr) presentOn(target);
        frameDirty = false;
        lastPresent = now();
        ++presented;
        if (audioState == AudioState::notOpenYet) openAudio();
    }

    void layOut(SDL_Surface* target) {
        place = {0, 0, target->w, target->h};
        if (target->w * 3 > target->h * 4) {
            place.w = target->h * 4 / 3;
            place.x = (target->w - place.w) / 2;
        } else {
            place.h = target->w * 3 / 4;
            place.y = (target->h - place.h) / 2;
        }
        columns.build(place.w, frameWidth);
        rows.build(place.h, frameHeight);
        laidOut = target;
        laidOutWidth = target->w;
        laidOutHeight = target->h;
    }

    void presentOn(SDL_Surface* target) {
        const bool direct = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                            target->format->Gmask == 0x00FF00 && target->format->Bmask == 0x0000FF;
        const bool whole = wholeWindowStale || target != laidOut || target->w != laidOutWidth ||
                           target->h != laidOutHeight || !direct;
        if (whole) {
            layOut(target);
            clearBorders(target);
        }
        if (!direct) {
            frameSurface->pixels = frame.get();
            SDL_BlitScaled(frameSurface, nullptr, target, &place);
            SDL_UpdateWindowSurface(window);
            wholeWindowStale = true;
            return;
        }
        // The rectangle of picture pixels that changed.
        int left = frameWidth, top = frameHeight, right = -1, bottom = -1;
        if (whole) {
            left = top = 0, right = frameWidth - 1, bottom = frameHeight - 1;
        } else {
            for (int y = 0; y < frameHeight; ++y) {
                const std::uint32_t* now = frame.get() + y * frameWidth;
                const std::uint32_t* before = shown.get() + y * frameWidth;
                if (std::equal(now, now + frameWidth, before)) continue;
                int x1 = 0, x2 = frameWidth - 1;
                while (now[x1] == before[x1]) ++x1;
                while (now[x2] == before[x2]) --x2;
                left = std::min(left, x1);
                right = std::max(right, x2);
                top = std::min(top, y);
                bottom = y;
            }
        }
        if (right < 0) return;
        const SDL_Rect changed{place.x + columns.first[static_cast<std::size_t>(left)],
                               place.y + rows.first[static_cast<std::size_t>(top)],
                               columns.first[static_cast<std::size_t>(right) + 1] -
                                   columns.first[static_cast<std::size_t>(left)],
                               rows.first[static_cast<std::size_t>(bottom) + 1] -
                                   rows.first[static_cast<std::size_t>(top)]};
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        const int firstRow = changed.y - place.y, firstColumn = changed.x - place.x;
        auto windowRow = [&](int wy) {
            return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    (place.y + wy) * target->pitch) + place.x;
        };
        for (int wy = firstRow; wy < firstRow + changed.h; ++wy) {
            std::uint32_t* to = windowRow(wy);
            const int source = rows.source[static_cast<std::size_t>(wy)];
            // A picture row shown on several window rows is scaled once.
            if (wy > firstRow && rows.source[static_cast<std::size_t>(wy) - 1] == source) {
                std::memcpy(to + firstColumn, windowRow(wy - 1) + firstColumn,
                            static_cast<std::size_t>(changed.w) * sizeof(std::uint32_t));
                continue;
            }
            columns.scaleRow(frame.get() + source * frameWidth, to, left, right);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (whole) {
            SDL_UpdateWindowSurface(window);
        } else {
            SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        }
        std::swap(frame, shown);
        wholeWindowStale = false;
    }

    // Black around the picture; the picture's own pixels are all written
    // over, so they are not cleared first.
    void clearBorders(SDL_Surface* target) const {
        const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
        const SDL_Rect borders[] = {
            {0, 0, target->w, place.y},                                                  // above
            {0, place.y + place.h, target->w, target->h - place.y - place.h},           // below
            {0, place.y, place.x, place.h},                                              // left
            {place.x + place.w, place.y, target->w - place.x - place.w, place.h},       // right
        };
        for (const SDL_Rect& border : borders) {
            if (border.w > 0 && border.h > 0) SDL_FillRect(target, &border, black);
        }
    }

    // Opens the first sound device there is, after the first picture is up
    // so that the window shows sooner; without one, says so once.
    void openAudio() {
        const char* chosen = getenv("SDL_AUDIODRIVER");
        const bool noCard = !soundCardPresent();
        for (int i = 0; audio == 0 && i < SDL_GetNumAudioDrivers(); ++i) {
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
        if (audio == 0) {
            goSilent();
            return;
        }
        audioState = AudioState::open;
        sources.epoch = epoch;
        speech = std::make_unique<SpeechThread>(audio, sources);
        if (somethingToPlay()) resumeAudio();
    }

    bool openDevice() {
        SDL_AudioSpec wanted{};
        wanted.freq = ToneGenerator::sampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = audioFrames;
        wanted.callback = audioCallback;
        wanted.userdata = &sources;
        audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        audioPaused = true;
        return audio != 0;
    }

    void goSilent() {
        audioState = AudioState::none;
        sources.tones.clear();
        std::fprintf(stderr, "quendolin: no sound device found; the suite runs without sound\n");
    }

    // Whether anything is left to play: the one question every pause and
    // close of the sound device asks (tones, the voice and what it is still
    // making).
    bool somethingToPlay() {
        if (speech && speech->busy()) return true;
        if (audio == 0) return !sources.tones.silent() || !sources.speech.idle();
        SDL_LockAudioDevice(audio);
        const bool pending = !sources.tones.silent() || !sources.speech.idle();
        SDL_UnlockAudioDevice(audio);
        return pending;
    }

    // Opens the device again after a silence; false when it is gone.
    bool reopenAudio() {
        if (audioState == AudioState::notOpenYet) openAudio();
        if (audioState == AudioState::closed) {
            if (!openDevice()) {
                goSilent();
                return false;
            }
            audioState = AudioState::open;
        }
        return audioState == AudioState::open;
    }

    void resumeAudio() {
        if (!audioPaused) return;
        SDL_PauseAudioDevice(audio, 0);
        audioPaused = false;
    }

    // A device left running plays silence a hundred times a second, and SDL
    // goes on waking for a paused one: once the sound has died away the
    // device pauses (no click, as the output is at rest), and after a longer
    // silence it closes until the next tone opens it again.
    void restWhenDry(double time) {
        if (audioState != AudioState::open) return;
        if (!audioPaused) {
            if (time < soundEnd) return;
            if (somethingToPlay()) {
                soundEnd = time + dryCheckSeconds;
                return;
            }
            SDL_PauseAudioDevice(audio, 1);
            audioPaused = true;
            closeAt = time + closeAfterSeconds;
            return;
        }
        if (time < closeAt) return;
        SDL_CloseAudioDevice(audio);
        audio = 0;
        audioState = AudioState::closed;
    }

    // The latest a wait may sleep to, for the sound device's sake.
    double audioDeadline(double deadline) const {
        if (audioState != AudioState::open) return deadline;
        return std::min(deadline, audioPaused ? closeAt : soundEnd);
    }

    void toggleFullScreen() {
        fullScreen = !fullScreen;
        SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        frameDirty = true;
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
                wholeWindowStale = true;
            }
            return false;
        case SDL_KEYDOWN:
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
        case SDL_FINGERUP: {
            // One finger points; others laid on the screen meanwhile are ignored.
            if (event.type == SDL_FINGERDOWN && pointingFinger) return false;
            if (event.type == SDL_FINGERDOWN) pointingFinger = event.tfinger.fingerId;
            if (!pointingFinger || *pointingFinger != event.tfinger.fingerId) return false;
            if (event.type == SDL_FINGERUP) pointingFinger.reset();
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            const auto action = event.type == SDL_FINGERDOWN   ? PointerEvent::Action::press
                                : event.type == SDL_FINGERUP ? PointerEvent::Action::release
                                                             : PointerEvent::Action::move;
            return pointer(action, event.tfinger.x * width, event.tfinger.y * height, sink);
        }
        case SDL_TEXTINPUT: {
            const SDL_Keymod mods = SDL_GetModState();
            // Alt and Ctrl combinations arrive as key presses of their own.
            if ((mods & (KMOD_LALT | KMOD_CTRL)) && !(mods & KMOD_MODE)) return false;
            const auto text = decodeUtf8(event.text.text);
            bool any = false;
            if (!text) return false;
            for (char32_t c : *text) {
                if (const auto code = unicodeToCp437(c)) {
                    sink.keyDown({HostKey::Kind::character, *code});
                    any = true;
                }
            }
            return any;
        }
        default:
            return false;
        }
    }

    bool pointer(PointerEvent::Action action, double windowX, double windowY, KeySink& sink) {
        const auto event = pointerOnScreen(action, windowX, windowY, {static_cast<double>(place.x),
                                           static_cast<double>(place.y), static_cast<double>(place.w),
                                           static_cast<double>(place.h)});
        if (!event) return false;
        sink.pointer(*event);
        return true;
    }

    bool keyDown(const SDL_Keysym& key, KeySink& sink) {
        const SDL_Keycode code = key.sym;
        const bool alt = (key.mod & KMOD_LALT) && !(key.mod & KMOD_MODE);
        const bool ctrl = (key.mod & KMOD_CTRL) && !(key.mod & KMOD_RALT);
        auto extended = [&](std::uint8_t scanCode) {
            sink.keyDown({HostKey::Kind::extended, scanCode});
            return true;
        };
        auto character = [&](std::uint8_t c) {
            sink.keyDown({HostKey::Kind::character, c});
            return true;
        };
        if ((code == SDLK_RETURN && (key.mod & KMOD_ALT)) || code == SDLK_F11) {
            toggleFullScreen();
            return false;
        }
        switch (code) {
        case SDLK_F1: return extended(scan::f1);
        case SDLK_F2: return extended(scan::f2);
        case SDLK_F3: return extended(scan::f3);
        case SDLK_F4: return extended(scan::f4);
        case SDLK_F5: return extended(scan::f5);
        case SDLK_F6: return extended(scan::f6);
        case SDLK_F7: return extended(scan::f7);
        case SDLK_F8: return extended(scan::f8);
        case SDLK_F9: return extended(scan::f9);
        case SDLK_F10: return extended(scan::f10);
        case SDLK_F12: return extended(scan::f12);
        case SDLK_UP: return extended(scan::up);
        case SDLK_DOWN: return extended(scan::down);
        case SDLK_LEFT: return extended(scan::left);
        case SDLK_RIGHT: return extended(scan::right);
        case SDLK_PAGEUP: return extended(scan::pageUp);
        case SDLK_PAGEDOWN: return extended(scan::pageDown);
        case SDLK_HOME: return extended(scan::home);
        case SDLK_END: return extended(scan::end);
        case SDLK_INSERT: return extended(scan::insert);
        case SDLK_DELETE: return extended(scan::del);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return character(chars::enter);
        case SDLK_ESCAPE: return character(chars::escape);
        case SDLK_BACKSPACE: return character(chars::backspace);
        case SDLK_TAB: return character(chars::tab);
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
            sink.keyDown({HostKey::Kind::modifierOnly, 0});
            return true;
        default:
            break;
        }
        if (code >= SDLK_a && code <= SDLK_z) {
            const char letter = static_cast<char>('a' + (code - SDLK_a));
            if (alt) return extended(altLetterScanCode(letter));
            if (ctrl) return character(static_cast<std::uint8_t>(code - SDLK_a + 1));
        }
        // Everything else arrives as typed text.
        return false;
    }
};

SdlHost::SdlHost(SdlHostOptions options) : impl_(std::make_unique<Impl>()) {
    // A display that goes away while the window's library writes to it would
    // end the process by SIGPIPE, with no word; ignored, the write fails and
    // the library reports the lost display and ends the suite in order.
    std::signal(SIGPIPE, SIG_IGN);
    // The window's own framebuffer (shared memory on X11) rather than a GPU texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a Wayland session only X11 can show the window; trying the others
    // would only add their own complaints to ours.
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
    impl_->window = SDL_CreateWindow("Quendolin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                     720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl_->window == nullptr) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw HostFailure("cannot open a window: " + error);
    }
    impl_->frame = std::make_unique_for_overwrite<std::uint32_t[]>(frameWidth * frameHeight);
    impl_->shown = std::make_unique_for_overwrite<std::uint32_t[]>(frameWidth * frameHeight);
    // The window surface needs no GPU: a scaled blit of the 640x350 frame.
    impl_->frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(impl_->frame.get(), frameWidth, frameHeight, 32,
                                                             frameWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (impl_->frameSurface == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_Quit();
        throw HostFailure("cannot draw in the window: " + error);
    }
    SDL_StartTextInput();
    // Without an audio device the suite runs silently; its timing stays the same.
    if (options.mute) impl_->audioState = AudioState::none;
    impl_->frameDirty = true;
}

SdlHost::~SdlHost() {
    impl_->speech.reset();
    if (impl_->audio != 0) SDL_CloseAudioDevice(impl_->audio);
    if (impl_->audioState == AudioState::open || impl_->audioState == AudioState::closed) SDL_AudioQuit();
    if (impl_->frameSurface != nullptr) SDL_FreeSurface(impl_->frameSurface);
    if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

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
        if (s.frameDirty && s.now() - s.lastPresent >= refreshSeconds) s.present();
        SDL_Event event;
        bool keyDown = false;
        while (SDL_PollEvent(&event)) keyDown = s.handle(event, sink) || keyDown;
        const double now = s.now();
        if (s.frameDirty && now - s.lastPresent >= refreshSeconds) s.present();
        s.restWhenDry(now);
        if (keyDown || now >= deadlineSeconds) return;
        double timeout = s.audioDeadline(deadlineSeconds) - now;
        if (s.frameDirty) timeout = std::min(timeout, s.lastPresent + refreshSeconds - now);
        const int milliseconds = std::max(1, static_cast<int>(std::ceil(timeout * 1000.0)));
        if (SDL_WaitEventTimeout(&event, milliseconds) == 1) {
            if (s.handle(event, sink)) {
                while (SDL_PollEvent(&event)) s.handle(event, sink);
                if (s.frameDirty && s.now() - s.lastPresent >= refreshSeconds) s.present();
                return;
            }
        }
    }
}

void SdlHost::frameChanged(const Display& display) {
    impl_->display = &display;
    impl_->frameDirty = true;
}

void SdlHost::queueSound(const SoundEntry& entry) {
    Impl& s = *impl_;
    if (s.audioState == AudioState::none) return;
    s.soundEnd = std::max(s.soundEnd, entry.startSeconds + entry.soundSeconds + entry.silenceSeconds);
    // Before the first picture the tones wait for the device.
    if (s.audioState == AudioState::notOpenYet) {
        s.sources.tones.push(entry);
        return;
    }
    if (!s.reopenAudio()) return;
    SDL_LockAudioDevice(s.audio);
    s.sources.tones.push(entry);
    SDL_UnlockAudioDevice(s.audio);
    s.resumeAudio();
}

void SdlHost::stopSound() {
    Impl& s = *impl_;
    if (s.audio == 0) {
        s.sources.tones.clear();
        return;
    }
    SDL_LockAudioDevice(s.audio);
    s.sources.tones.clear();
    SDL_UnlockAudioDevice(s.audio);
}

void SdlHost::speak(std::string_view text) {
    Impl& s = *impl_;
    if (s.audioState == AudioState::none || !s.reopenAudio() || !s.speech) return;
    // The voice loads on the first utterance, here on the thread that reads
    // the keys, which lasts as long as the suite: the voice's process ends
    // with the thread that started it.
    if (!SpeechSynthesizer::german().ready()) return;
    // Registered after the voice, so run before it is let go at the end.
    static const bool stopsAtExit = std::atexit(stopSpeechAtExit) == 0;
    (void)stopsAtExit;
    s.lastSpeakSeconds = s.now();
    s.speech->say(cp437ToUtf8(text));
    // The voice's length is known only when it has been made: the device
    // looks again shortly whether it has finished.
    s.soundEnd = std::max(s.soundEnd, s.now() + dryCheckSeconds);
    s.resumeAudio();
}

void SdlHost::stopSpeech() {
    if (impl_->speech) impl_->speech->cancel();
}

double SdlHost::speechLatencySeconds() const {
    const double first = impl_->sources.firstSpeechSampleSeconds.load();
    if (impl_->lastSpeakSeconds < 0 || first < impl_->lastSpeakSeconds) return -1.0;
    return first - impl_->lastSpeakSeconds;
}

long SdlHost::presentedFrames() const { return impl_->presented; }

}  // namespace quendolin
