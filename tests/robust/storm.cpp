// SPDX-License-Identifier: GPL-3.0-or-later
#include "robust/storm.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <thread>
#include <variant>

#include "calendar/calendar_program.h"
#include "calendar_game/find_the_day.h"
#include "games/game_parts.h"
#include "clock/clock_program.h"
#include "conversion/mesurio.h"
#include "device/device.h"
#include "games/games.h"
#include "host/screen/frame_render.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "menu/main_menu.h"
#include "robust/storm_clock.h"

namespace quendolin::robust {

const char* placeName(Place place) {
    switch (place) {
    case Place::menu: return "menu";
    case Place::clock: return "clock";
    case Place::calendar: return "calendar";
    case Place::conversion: return "conversion";
    case Place::setTheClock: return "set-clock";
    case Place::quiz: return "quiz";
    }
    return "?";
}

void StormFigures::add(const StormFigures& other) {
    keys += other.keys;
    sessions += other.sessions;
    quitsInStorm += other.quitsInStorm;
    gameQuestions += other.gameQuestions;
    virtualSeconds += other.virtualSeconds;
    if (other.longestUnanswered > longestUnanswered) {
        longestUnanswered = other.longestUnanswered;
        longestUnansweredAt = other.longestUnansweredAt;
    }
    for (std::size_t i = 0; i < placeCount; ++i) {
        visits[i] += other.visits[i];
        keysIn[i] += other.keysIn[i];
    }
}

namespace {

// splitmix64: the same numbers on every compiler and library, so that a seed
// names the same storm everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    long below(long n) { return static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    long between(long low, long high) { return low + below(high - low + 1); }
    // True with a chance of `perMille` in a thousand.
    bool chance(long perMille) { return below(1000) < perMille; }

private:
    std::uint64_t state_;
};

std::uint64_t sessionSeed(std::uint64_t seed, long session) {
    Dice mix(seed ^ (0xA5A5A5A5ULL * static_cast<std::uint64_t>(session + 1)));
    mix.next();
    return mix.next();
}

struct WeightedKey {
    std::string_view name;
    int weight;
};

// The keys each place listens to, weighted so that every dialog, overlay
// and game is opened often and left again.
// The menu comes back with the program just left marked: the blank moves
// on more often than Enter starts it again.
constexpr WeightedKey menuKeys[] = {{"Enter", 25}, {"Space", 30}, {"Tab", 5}, {"Down", 5}, {"s", 3}, {"Esc", 2}};
constexpr WeightedKey clockKeys[] = {
    {"F1", 4}, {"F2", 5}, {"F3", 4},  {"F4", 8}, {"F5", 8}, {"F6", 8},    {"F8", 6},     {"F10", 6},
    {"s", 3},  {"+", 4},  {"-", 4},   {"Enter", 8}, {"Esc", 3}, {"Up", 6}, {"Down", 6}, {"Space", 3},
    {"e", 2},  {"n", 2},  {"i", 2},   {"z", 1}, {"U", 1}, {"ü", 1}, {"ö", 1}};
// With the keys of Finde den Tag! (f8, its settings f5 f6 f7, the arrows)
// and the week's first day (f9).
constexpr WeightedKey calendarKeys[] = {{"F1", 5},   {"F2", 8},    {"F4", 10},   {"F5", 10}, {"F6", 10},
                                        {"F7", 2},   {"F8", 3},    {"F9", 2},    {"+", 5},   {"-", 5},   {"Up", 8},
                                        {"Down", 8}, {"Left", 4},  {"Right", 4}, {"PgUp", 6}, {"PgDn", 6},
                                        {"Enter", 8}, {"Esc", 3}};
constexpr WeightedKey setTheClockKeys[] = {
    {"F4", 10}, {"F5", 10}, {"F6", 10}, {"+", 5}, {"-", 5}, {"Enter", 16}, {"Esc", 2}, {"Space", 4}, {"Down", 3}};
// The quiz: the letters of the German time words, the word list and its keys.
constexpr WeightedKey quizKeys[] = {
    {"e", 10}, {"n", 8},  {"i", 6},  {"s", 5},  {"r", 4},  {"u", 4},     {"h", 4},    {"z", 3},     {"w", 3},
    {"a", 3},  {"f", 3},  {"l", 2},  {"v", 2},  {"t", 2},  {"c", 2},     {"d", 2},    {"b", 1},     {"g", 1},
    {"E", 2},  {"U", 2},  {"N", 1},  {"Z", 1},  {"ü", 2},  {"ö", 2},     {"Ü", 1},    {"ß", 1},     {"Alt+u", 1},
    {"Alt+o", 1}, {"Alt+s", 1}, {"Enter", 12}, {"Esc", 2}, {"F10", 4}, {"Space", 4}, {"Up", 3}, {"Down", 3},
    {"Backspace", 1}};
constexpr WeightedKey conversionKeys[] = {{"Enter", 12}, {"Esc", 4}, {"Up", 12}, {"Down", 12}, {"PgUp", 8},
                                          {"PgDn", 8},   {"F1", 4},  {"F2", 6},  {"F10", 6}};

std::span<const WeightedKey> keysOf(Place place) {
    switch (place) {
    case Place::menu: return menuKeys;
    case Place::clock: return clockKeys;
    case Place::calendar: return calendarKeys;
    case Place::conversion: return conversionKeys;
    case Place::setTheClock: return setTheClockKeys;
    case Place::quiz: return quizKeys;
    }
    return menuKeys;
}

// Every key name a script knows: the named keys, modifiers alone, Alt and
// Ctrl with letters, the printable characters and German and other letters
// of code page 437.
const std::vector<std::string>& anyKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"Enter", "Esc",  "Space", "Tab",  "Backspace", "F1",  "F2",  "F3",
                                        "F4",    "F5",   "F6",    "F7",   "F8",        "F9",  "F10", "F11",
                                        "F12",   "Up",   "Down",  "Left", "Right",     "PgUp", "PgDn", "Home",
                                        "End",   "Shift"};
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            all.push_back(std::string("Alt+") + letter);
            all.push_back(std::string("Ctrl+") + letter);
        }
        all.push_back("Alt+U");
        all.push_back("Ctrl+Q");
        for (char c = '!'; c <= '~'; ++c) all.emplace_back(1, c);
        for (const char* german : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß", "é", "½", "°", "±", "£", "╔", "█"})
            all.emplace_back(german);
        return all;
    }();
    return names;
}

HostKey keyOfName(std::string_view name) {
    const auto key = parseKeyName(name);
    if (const auto* message = std::get_if<std::string>(&key)) {
        std::fprintf(stderr, "storm: the key name '%.*s' is not valid: %s\n", static_cast<int>(name.size()),
                     name.data(), message->c_str());
        std::abort();
    }
    return std::get<HostKey>(key);
}

// A start for the virtual clock: plain days and the edges of days and years.
CivilTime drawStart(Dice& dice) {
    CivilTime t;
    t.year = static_cast<int>(dice.between(1990, 2099));
    t.month = static_cast<int>(dice.between(1, 12));
    t.day = static_cast<int>(dice.between(1, 28));
    t.hour = static_cast<int>(dice.between(0, 23));
    t.minute = static_cast<int>(dice.between(0, 59));
    t.second = static_cast<int>(dice.between(0, 59));
    t.hundredths = static_cast<int>(dice.between(0, 99));
    const long kind = dice.below(100);
    if (kind < 40) return t;
    if (kind < 55) {  // the last minutes of a day
        t.hour = 23;
        t.minute = static_cast<int>(dice.between(57, 59));
    } else if (kind < 63) {  // the last half second, which reads 24:00:00
        t.hour = 23;
        t.minute = 59;
        t.second = 59;
        t.hundredths = static_cast<int>(dice.between(50, 99));
    } else if (kind < 71) {  // New Year's Eve
        t.month = 12;
        t.day = 31;
        t.hour = 23;
        t.minute = 59;
        t.second = static_cast<int>(dice.between(0, 59));
    } else if (kind < 78) {  // leap days
        t.year = static_cast<int>(dice.between(0, 3)) * 400 + 1600;
        if (dice.chance(500)) t.year = static_cast<int>(dice.between(1996, 2096) / 4 * 4);
        t.month = 2;
        t.day = 29;
    } else if (kind < 84) {  // the last years a date text can hold
        t.year = static_cast<int>(dice.between(9990, 9999));
        if (dice.chance(500)) {
            t.year = 9999;
            t.month = 12;
            t.day = 31;
            t.hour = 23;
        }
    } else if (kind < 91) {  // the first years of the calendar
        t.year = static_cast<int>(dice.between(1583, 1600));
    } else if (kind < 94) {  // a machine whose date is older than the calendar
        t.year = static_cast<int>(dice.between(1000, 1582));
    } else {  // whole hours and quarters, where the cuckoo calls
        t.minute = static_cast<int>(dice.below(4) * 15);
        t.second = static_cast<int>(dice.between(0, 2));
    }
    return t;
}

std::string startText(const CivilTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.hundredths);
    return text;
}

// Gaps in hundredths of a second: bursts, typing, pauses and long waits that
// let the clock run on and the timers of the screens expire.
long drawGapHundredths(Dice& dice) {
    const long kind = dice.below(1000);
    if (kind < 120) return 0;
    if (kind < 620) return dice.between(1, 40);
    if (kind < 900) return dice.between(41, 300);
    if (kind < 995) return dice.between(301, 1500);
    return dice.between(30, 130) * 100;
}

std::string secondsText(long hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
    return text;
}

// Raised by a broken check; it unwinds the suite back to the session.
struct Broken {
    std::string message;
};

constexpr int escapeOutPresses = 40;
constexpr double maxSoundSeconds = 120.0;

// What a dying process tells about the session it was running.
struct Obituary {
    std::atomic<std::uint64_t> heartbeat{0};
    std::atomic<bool> reported{false};
    std::atomic<const std::string*> script{nullptr};
    char header[512] = {};
    char replayPath[256] = {};
    int replayFd = -1;
};
Obituary obituary;

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::filesystem::path replayFolder(const std::string& folder) {
    return folder.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(folder);
}

// Only async-signal-safe calls: it runs from an abort.
void writeObituary(const char* cause) {
    if (obituary.reported.exchange(true)) return;
    writeAll(2, "\n", 1);
    writeAll(2, obituary.header, std::strlen(obituary.header));
    writeAll(2, cause, std::strlen(cause));
    const std::string* script = obituary.script.load();
    if (script != nullptr && obituary.replayFd >= 0) {
        if (::ftruncate(obituary.replayFd, 0) == 0 && ::lseek(obituary.replayFd, 0, SEEK_SET) == 0) {
            writeAll(obituary.replayFd, script->data(), script->size());
            writeAll(2, "storm: the session's script so far is in ", 41);
            writeAll(2, obituary.replayPath, std::strlen(obituary.replayPath));
            writeAll(2, "\n", 1);
        }
    }
}

void onAbort(int) { writeObituary("storm: the process aborted in this session\n"); }

// Notices a suite that stops waiting altogether (a loop that never polls)
// and reports the session before the process goes.
class Watchdog {
public:
    explicit Watchdog(double hangSeconds, const std::string& folder) {
        const std::string name = "quendolin-storm-" + std::to_string(::getpid()) + ".txt";
        const std::string path = (replayFolder(folder) / name).string();
        std::snprintf(obituary.replayPath, sizeof obituary.replayPath, "%s", path.c_str());
        obituary.replayFd = ::open(obituary.replayPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        obituary.reported = false;
        struct sigaction action {};
        action.sa_handler = onAbort;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGABRT, &action, &previous_);
        thread_ = std::thread([this, hangSeconds] {
            std::uint64_t seen = obituary.heartbeat.load();
            auto since = std::chrono::steady_clock::now();
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const std::uint64_t beat = obituary.heartbeat.load();
                const auto now = std::chrono::steady_clock::now();
                if (beat != seen) {
                    seen = beat;
                    since = now;
                } else if (std::chrono::duration<double>(now - since).count() > hangSeconds) {
                    writeObituary("storm: the suite stopped waiting for keys (a loop that never polls)\n");
                    std::abort();
                }
            }
        });
    }
    ~Watchdog() {
        stop_ = true;
        thread_.join();
        ::sigaction(SIGABRT, &previous_, nullptr);
        obituary.script = nullptr;
        if (obituary.replayFd >= 0) ::close(obituary.replayFd);
        obituary.replayFd = -1;
        std::error_code ignored;
        std::filesystem::remove(obituary.replayPath, ignored);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
    struct sigaction previous_ {};
};

class Session;
Session* activeSession = nullptr;

// A host with the headless host's timing: keys at fixed virtual instants,
// time moving only while the suite waits. Its keys are chosen as they are
// needed, from where the suite is, and written down as a script.
class Session final : public Host {
public:
    Session(std::uint64_t seed, long index, long stormKeys, const StormOptions& options)
        : dice_(sessionSeed(seed, index)), seed_(seed), index_(index), stormKeysLeft_(stormKeys),
          options_(options) {
        start_ = drawStart(dice_);
        script_.start = startText(start_);
        script_.text = "# storm seed " + std::to_string(seed) + ", session " + std::to_string(index) +
                       "; run with --start \"" + script_.start + "\"\n";
    }

    void run();
    const SessionScript& script() const { return script_; }
    const StormFigures& figures() const { return figures_; }
    const std::optional<std::string>& failure() const { return failure_; }
    std::vector<std::uint32_t>& shot() { return shot_; }

    double monotonicSeconds() override { return now_; }
    CivilTime civilTime() override {
        return addHundredths(start_, static_cast<std::int64_t>(std::floor(now_ * 100.0 + 1e-6)));
    }
    void waitForEvents(double deadlineSeconds, KeySink& sink) override;
    void frameChanged(const Display&) override {}
    void queueSound(const SoundEntry& entry) override;
    // A stop forgets the queue: the next sound starts from now.
    void stopSound() override {
        ++stops_;
        lastSoundStart_ = 0.0;
    }

    struct Visit {
        explicit Visit(Place place) : session(*activeSession) {
            session.place_ = place;
            ++session.figures_.visits[static_cast<std::size_t>(place)];
        }
        ~Visit() { session.place_ = Place::menu; }
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        Session& session;
    };
    MesurioState& mesurio() { return mesurio_; }

private:
    struct Command {
        enum class Kind { key, shot, end };
        Kind kind = Kind::end;
        double atSeconds = 0.0;
        HostKey key{};
    };

    Place currentPlace() const;
    void schedule();
    void appendWait(long hundredths);

    bool runDueCommands(KeySink& sink);
    void checkState();
    void checkPicture();
    void checkAnswering();
    [[noreturn]] void broken(const char* format, ...) __attribute__((format(printf, 2, 3)));

    Dice dice_;
    std::uint64_t seed_;
    long index_;
    long stormKeysLeft_;
    const StormOptions& options_;
    CivilTime start_{};
    SessionScript script_;
    double now_ = 0.0;
    double scriptAt_ = 0.0;
    Command next_{};
    bool shotTaken_ = false;
    int escapesLeft_ = escapeOutPresses;
    bool reachedEnd_ = false;
    bool ended_ = false;  // the suite left its menu with Esc

    Device* device_ = nullptr;
    MainMenu menu_;
    MesurioState mesurio_;
    Place place_ = Place::menu;

    std::uint64_t lastPolls_ = 0;
    double lastHeard_ = 0.0;
    ClockMemory clockMemory_;
    double lastSoundStart_ = 0.0;
    long stops_ = 0;

    std::vector<std::uint32_t> shot_;
    StormFigures figures_;
    std::optional<std::string> failure_;
};

void Session::broken(const char* format, ...) {
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char where[128];
    std::snprintf(where, sizeof where, " (at %.2f virtual seconds, in the %s, after %ld keys)", now_,
                  placeName(place_), figures_.keys);
    throw Broken{std::string(text) + where};
}

void Session::appendWait(long hundredths) {
    if (hundredths <= 0) return;
    const std::string text = secondsText(hundredths);
    // The same sum the script reader makes, so the replay presses each key at
    // the very same instant.
    scriptAt_ += std::stod(text);
    script_.text += "wait " + text + "\n";
}

// The program running, or the game running inside the clock.
Place Session::currentPlace() const {
    if (place_ != Place::clock) return place_;
    switch (runningGame()) {
    case RunningGame::quiz: return Place::quiz;
    case RunningGame::setTheClock: return Place::setTheClock;
    case RunningGame::none: break;
    }
    return Place::clock;
}

void Session::schedule() {
    const Place place = currentPlace();
    if (stormKeysLeft_ > 0) {
        --stormKeysLeft_;
        appendWait(drawGapHundredths(dice_));
        std::string_view name;
        if (dice_.chance(700)) {
            const auto keys = keysOf(place);
            int total = 0;
            for (const WeightedKey& k : keys) total += k.weight;
            long pick = dice_.below(total);
            for (const WeightedKey& k : keys) {
                if ((pick -= k.weight) < 0) {
                    name = k.name;
                    break;
                }
            }
        } else {
            const auto& names = anyKeyNames();
            name = names[static_cast<std::size_t>(dice_.below(static_cast<long>(names.size())))];
        }
        next_ = {Command::Kind::key, scriptAt_, keyOfName(name)};
        script_.text += "key " + std::string(name) + "\n";
        ++figures_.keysIn[static_cast<std::size_t>(place)];
    } else if (!shotTaken_) {
        shotTaken_ = true;
        appendWait(100);
        next_ = {Command::Kind::shot, scriptAt_, {}};
        script_.text += "shot storm\n";
    } else if (escapesLeft_ > 0) {
        --escapesLeft_;
        appendWait(100);
        next_ = {Command::Kind::key, scriptAt_, keyOfName("Esc")};
        script_.text += "key Esc\n";
    } else {
        appendWait(200);
        next_ = {Command::Kind::end, scriptAt_, {}};
        script_.text += "end\n";
    }
}

bool Session::runDueCommands(KeySink& sink) {
    bool delivered = false;
    while (next_.atSeconds <= now_ + 1e-9) {
        switch (next_.kind) {
        case Command::Kind::key:
            checkPicture();
            sink.keyDown(next_.key);
            ++figures_.keys;
            delivered = true;
            break;
        case Command::Kind::shot:
            shot_.assign(static_cast<std::size_t>(frameWidth * frameHeight), 0);
            renderFrame(device_->display, shot_);
            break;
        case Command::Kind::end:
            reachedEnd_ = true;
            throw SuiteEnded{};
        }
        schedule();
    }
    return delivered;
}

void Session::waitForEvents(double deadlineSeconds, KeySink& sink) {
    obituary.heartbeat.fetch_add(1, std::memory_order_relaxed);
    checkState();
    for (;;) {
        if (runDueCommands(sink) || now_ >= deadlineSeconds) return;
        now_ = std::min(deadlineSeconds, std::max(now_, next_.atSeconds));
        checkAnswering();
    }
}

void Session::queueSound(const SoundEntry& entry) {
    const bool validHz = entry.hz == 0 || (entry.hz >= 37 && entry.hz <= 32767);
    if (!validHz) broken("a sound of %d Hz was queued", entry.hz);
    if (!std::isfinite(entry.soundSeconds) || !std::isfinite(entry.silenceSeconds) || entry.soundSeconds < 0 ||
        entry.silenceSeconds < 0 || entry.soundSeconds + entry.silenceSeconds > maxSoundSeconds)
        broken("a sound of %g s and %g s of silence was queued", entry.soundSeconds, entry.silenceSeconds);
    if (entry.startSeconds < lastSoundStart_ - 1e-9 || entry.startSeconds < now_ - 1e-9)
        broken("a sound was queued to start at %.3f s, before %.3f s", entry.startSeconds,
               std::max(lastSoundStart_, now_));
    lastSoundStart_ = entry.startSeconds;
}

// The suite answers as long as it polls the keyboard or waits in a way that a
// key ends; virtual time that passes otherwise (pauses, a tune being queued)
// is time in which it cannot answer.
void Session::checkAnswering() {
    if (device_ == nullptr) return;
    const Keyboard& keyboard = device_->keyboard;
    if (keyboard.polls() != lastPolls_ || keyboard.listening()) {
        lastPolls_ = keyboard.polls();
        lastHeard_ = now_;
    }
    const double deaf = now_ - lastHeard_;
    if (deaf > figures_.longestUnanswered) {
        figures_.longestUnanswered = deaf;
        char where[160];
        std::snprintf(where, sizeof where, "seed %llu, session %ld, %.2f virtual s, in the %s",
                      static_cast<unsigned long long>(seed_), index_, now_, placeName(place_));
        figures_.longestUnansweredAt = where;
    }
    if (deaf > options_.answerSeconds)
        broken("the suite went %.2f s without polling the keyboard or waiting for a key", deaf);
}

void Session::checkState() {
    if (device_ == nullptr) return;
    checkAnswering();
    const Display& display = device_->display;
    const int pages = display.mode() == ScreenMode::graphics ? graphicsPages
                      : display.mode() == ScreenMode::text   ? textPages
                                                             : 1;
    if (display.drawPage() < 0 || display.drawPage() >= pages || display.shownPage() < 0 ||
        display.shownPage() >= pages)
        broken("pages %d (draw) and %d (shown) in a mode with %d pages", display.drawPage(), display.shownPage(),
               pages);
    if (display.foreground() < 0 || display.foreground() > 15) broken("foreground %d", display.foreground());
    const int topBackground = display.mode() == ScreenMode::text ? 7 : 63;
    if (display.background() < 0 || display.background() > topBackground)
        broken("background %d", display.background());
    if (display.cursorRow() < 1 || display.cursorRow() > textRows || display.cursorColumn() < 1 ||
        display.cursorColumn() > display.columns())
        broken("text cursor at row %d, column %d", display.cursorRow(), display.cursorColumn());
    for (int attribute = 0; attribute < 16; ++attribute) {
        if (display.paletteEntry(attribute) < 0 || display.paletteEntry(attribute) > 63)
            broken("palette entry %d shows display colour %d", attribute, display.paletteEntry(attribute));
    }
    const Speaker& speaker = device_->speaker;
    if (speaker.tempo() < 32 || speaker.tempo() > 255 || speaker.octave() < 0 || speaker.octave() > 6 ||
        speaker.noteLength() < 1 || speaker.noteLength() > 64)
        broken("speaker at tempo %d, octave %d, note length %d", speaker.tempo(), speaker.octave(),
               speaker.noteLength());

    if (menu_.selectedProgram < 1 || menu_.selectedProgram > 3) broken("menu selection %d", menu_.selectedProgram);

    const CalendarState& calendar = calendarState();
    if (calendar.stepDirection != StepDirection::forward && calendar.stepDirection != StepDirection::backward)
        broken("calendar step direction %d", static_cast<int>(calendar.stepDirection));
    if (calendar.firstWeekday != FirstWeekday::montag && calendar.firstWeekday != FirstWeekday::sonntag)
        broken("calendar week from weekday %d", static_cast<int>(calendar.firstWeekday));
    if (!calendar.date.empty()) {
        const std::string& date = calendar.date;
        bool shaped = date.size() == 10 && date[2] == '-' && date[5] == '-';
        for (std::size_t i = 0; shaped && i < date.size(); ++i) {
            if (i != 2 && i != 5) shaped = date[i] >= '0' && date[i] <= '9';
        }
        if (!shaped) broken("calendar date '%s' is not mm-dd-yyyy", date.c_str());
        const std::chrono::year_month_day parts = readDate(date);
        // Only a machine whose own date is older than the calendar gives such a
        // year, and the calendar then ends the suite at once.
        const bool earlyMachine = start_.year < firstCalendarYear && yearOf(parts) == start_.year;
        if (monthOf(parts) < 1 || monthOf(parts) > 12 || dayOf(parts) < 1 || dayOf(parts) > 31 ||
            (yearOf(parts) < firstCalendarYear && !earlyMachine))
            broken("calendar date '%s' is out of range", date.c_str());
    }

    const FindTheDayState& findTheDay = findTheDayState();
    if (findTheDay.questionNumber < 0 || findTheDay.questionNumber > questionsPerGame ||
        findTheDay.rightCount + findTheDay.wrongCount > questionsPerGame)
        broken("Finde den Tag! at question %d with %d right and %d wrong", findTheDay.questionNumber,
               findTheDay.rightCount, findTheDay.wrongCount);

    const MesurioState& m = mesurio_;
    if (m.direction != ConversionDirection::fromAmerican && m.direction != ConversionDirection::fromMetric)
        broken("conversion direction %d", static_cast<int>(m.direction));
    const auto known = [](Category category) {
        return std::any_of(categoryTables.begin(), categoryTables.end(),
                           [&](const CategoryTable& table) { return table.category == category; });
    };
    if (!known(m.menuChoice)) broken("conversion menu choice %d", static_cast<int>(m.menuChoice));
    if (!known(m.category)) broken("conversion category %d", static_cast<int>(m.category));
    if (known(m.category) && (m.tableOffset < lowestOffset(m.category, m.direction) ||
                              m.tableOffset > highestOffset(m.category, m.direction)))
        broken("conversion table at offset %d, outside %d ... %d", m.tableOffset,
               lowestOffset(m.category, m.direction), highestOffset(m.category, m.direction));
    if (m.tableCursor < 1 || m.tableCursor > tableRows) broken("conversion table row %d", m.tableCursor);
    if (m.dmRate < lowestDmRate || m.dmRate > highestDmRate) broken("dollar rate %d hundredths", m.dmRate);
    if (m.euroRate < lowestEuroRate || m.euroRate > highestEuroRate) broken("euro rate %d hundredths", m.euroRate);

    bool gameStarted = false;
    const std::string clockFault = checkClockAndGames(clockMemory_, device_->clock.secondsSinceMidnight(), gameStarted);
    if (!clockFault.empty()) broken("%s", clockFault.c_str());
    if (gameStarted) {
        const Place game = runningGame() == RunningGame::quiz ? Place::quiz : Place::setTheClock;
        ++figures_.visits[static_cast<std::size_t>(game)];
    }
}

// Any pixel value above 15 among `count` bytes; a plain word loop, left
// alone by the address sanitizer, since it runs for every key of a storm.
__attribute__((no_sanitize("address"))) bool anyAbove15(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        high |= word;
    }
    for (; i < count; ++i) high |= bytes[i];
    return (high & 0xF0F0F0F0F0F0F0F0ULL) != 0;
}

// Every pixel a colour number and every text cell in the text mode's colours.
void Session::checkPicture() {
    if (device_ == nullptr) return;
    const Display& display = device_->display;
    for (int page = 0; page < graphicsPages; ++page) {
        const auto pixels = display.pagePixels(page);
        if (anyAbove15(pixels.data(), pixels.size())) broken("page %d holds a pixel value above 15", page);
    }
    for (int page = 0; page < textPages; ++page) {
        const auto cells = display.pageCells(page);
        const TextCell* cell = cells.data();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cell[i].foreground > 15 || cell[i].background > 7)
                broken("text page %d holds a cell in colours %d on %d", page, cell[i].foreground, cell[i].background);
        }
    }
}

void clockEntry(Device& device, Sprechweise& sprechweise) {
    Session::Visit visit(Place::clock);
    runClock(device, clockGames, sprechweise);
}
void calendarEntry(Device& device) {
    Session::Visit visit(Place::calendar);
    runCalendar(device, calendarGames);
}
void conversionEntry(Device& device) {
    Session::Visit visit(Place::conversion);
    runMesurio(device, activeSession->mesurio());
}

void Session::run() {
    activeSession = this;
    obituary.script = &script_.text;
    std::snprintf(obituary.header, sizeof obituary.header,
                  "storm: seed %llu, session %ld, started \"%s\"\n", static_cast<unsigned long long>(seed_),
                  index_, script_.start.c_str());
    // What outlives a visit of a program starts afresh with the suite.
    calendarState() = CalendarState{};
    findTheDayState() = FindTheDayState{};
    schedule();
    figures_.sessions = 1;
    try {
        Device device(*this);
        device_ = &device;
        try {
            runMainMenu(device, menu_, {clockEntry, calendarEntry, conversionEntry});
            device.speaker.stop();
            ended_ = true;
        } catch (const SuiteEnded&) {
            device.speaker.stop();
        }
        if (stops_ == 0) broken("the suite ended with its sound still queued");
        if (!ended_ && reachedEnd_)
            broken("%d presses of Esc did not end the suite", escapeOutPresses);
        if (!ended_ && !reachedEnd_ && start_.year >= firstCalendarYear)
            broken("the suite ended by itself");
        if (ended_ && stormKeysLeft_ > 0) ++figures_.quitsInStorm;
        device_ = nullptr;
    } catch (const Broken& fault) {
        failure_ = fault.message;
    } catch (const std::exception& error) {
        failure_ = std::string("the suite threw: ") + error.what();
    }
    device_ = nullptr;
    figures_.virtualSeconds = now_;
    figures_.gameQuestions = clockMemory_.questionsDone;
    activeSession = nullptr;
}

}  // namespace

long sessionKeys(std::uint64_t seed, long session) {
    Dice dice(sessionSeed(seed, session) ^ 0x5DEECE66DULL);
    return dice.chance(200) ? dice.between(2000, 6000) : dice.between(50, 1500);
}

SessionRun runSession(std::uint64_t seed, long session, long keys, const StormOptions& options) {
    Session running(seed, session, keys, options);
    running.run();
    SessionRun result;
    result.script = running.script();
    result.figures = running.figures();
    result.failure = running.failure();
    result.shot = std::move(running.shot());
    return result;
}

StormResult runStorm(const StormOptions& options) {
    Watchdog watchdog(options.hangSeconds, options.replayFolder);
    StormResult result;
    for (long session = 0; result.figures.keys < options.keys; ++session) {
        const long keys = std::min(sessionKeys(options.seed, session), options.keys - result.figures.keys);
        Session running(options.seed, session, keys, options);
        running.run();
        result.figures.add(running.figures());
        if (running.failure()) {
            StormFailure failure;
            failure.seed = options.seed;
            failure.session = session;
            failure.message = *running.failure();
            failure.script = running.script();
            const std::filesystem::path dir = replayFolder(options.replayFolder);
            failure.replayFile = (dir / ("quendolin-storm-seed" + std::to_string(options.seed) + "-session" +
                                         std::to_string(session) + ".txt"))
                                     .string();
            std::ofstream(failure.replayFile) << failure.script.text;
            result.failure = std::move(failure);
            break;
        }
    }
    return result;
}

}  // namespace quendolin::robust
