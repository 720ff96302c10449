// SPDX-License-Identifier: GPL-3.0-or-later
#include "speaker.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>
#include <optional>

#include "idle_watch.h"
#include "keyboard.h"

namespace quendolin {

namespace {

constexpr std::array<int, 12> octaveSixHz = {4186, 4435, 4699, 4978, 5274, 5588,
                                             5920, 6272, 6645, 7040, 7459, 7902};
constexpr std::array<int, 7> semitoneOfLetter = {9, 11, 0, 2, 4, 5, 7};  // A..G
constexpr double bellHz = 800;
constexpr double bellSeconds = 0.25;

// Reads a decimal number at position i, if there is one.
std::optional<long> readNumber(std::string_view text, std::size_t& i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return {};
    long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = std::min(value * 10 + (text[i] - '0'), 1000000L);
        ++i;
    }
    return value;
}

}  // namespace

Speaker::Speaker(Host& host, Keyboard& keyboard) : host_(host), keyboard_(keyboard) {}

int Speaker::noteFrequency(int octave, int semitone) {
    while (semitone < 0) {
        semitone += 12;
        --octave;
    }
    while (semitone > 11) {
        semitone -= 12;
        ++octave;
    }
    octave = std::clamp(octave, 0, 7);
    return static_cast<int>(std::lround(octaveSixHz[static_cast<std::size_t>(semitone)] *
                                        std::pow(2.0, octave - 6)));
}

void Speaker::waitForRoom() {
    // At most one entry, the one sounding, may stay ahead of the program.
    if (keysCutShort_ && keyboard_.pendingKeys() > 0) return;
    if (lastStart_ > keyboard_.now()) keyboard_.idleUntil(lastStart_, keysCutShort_);
}

void Speaker::queue(SoundKind kind, int hz, double soundSeconds, double silenceSeconds) {
    // A loop that plays as it polls is not waiting idle.
    idleWatch().unforeseeable = true;
    const double start = std::max(keyboard_.now(), queueEnd_);
    lastStart_ = start;
    queueEnd_ = start + soundSeconds + silenceSeconds;
    host_.queueSound({kind, hz, start, soundSeconds, silenceSeconds});
}

void Speaker::queueNote(int hz, double lengthSeconds) {
    double sounding = lengthSeconds;
    if (hz != 0 && articulation_ == Articulation::normal) sounding = lengthSeconds * 7.0 / 8.0;
    if (hz != 0 && articulation_ == Articulation::staccato) sounding = lengthSeconds * 3.0 / 4.0;
    queue(SoundKind::note, hz, sounding, lengthSeconds - sounding);
}

void Speaker::playMusic(std::string_view music) {
    // Text the language does not know is skipped.
    std::size_t i = 0;
    bool queued = false;
    auto dots = [&](double seconds) {
        double factor = 1.0;
        double add = 0.5;
        while (i < music.size() && music[i] == '.') {
            factor += add;
            add /= 2;
            ++i;
        }
        return seconds * factor;
    };
    auto lengthSeconds = [&](long length) { return 240.0 / (static_cast<double>(length) * tempo_); };
    while (i < music.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
        if (c >= 'A' && c <= 'G') {
            int semitone = semitoneOfLetter[static_cast<std::size_t>(c - 'A')];
            if (i < music.size() && (music[i] == '#' || music[i] == '+')) {
                ++semitone;
                ++i;
            } else if (i < music.size() && music[i] == '-') {
                --semitone;
                ++i;
            }
            long length = noteLength_;
            if (auto n = readNumber(music, i); n && *n >= 1 && *n <= 64) length = *n;
            queueNote(noteFrequency(octave_, semitone), dots(lengthSeconds(length)));
            queued = true;
        } else if (c == 'P' || c == 'N') {
            const auto n = readNumber(music, i);
            if (!n) continue;
            if (c == 'P' && *n >= 1 && *n <= 64) {
                queueNote(0, dots(lengthSeconds(*n)));
                queued = true;
            } else if (c == 'N' && *n <= 84) {
                const int hz = *n == 0 ? 0 : noteFrequency(static_cast<int>((*n - 1) / 12),
                                                           static_cast<int>((*n - 1) % 12));
                queueNote(hz, dots(lengthSeconds(noteLength_)));
                queued = true;
            }
        } else if (c == 'O') {
            if (auto n = readNumber(music, i); n && *n <= 6) octave_ = static_cast<int>(*n);
        } else if (c == 'T') {
            if (auto n = readNumber(music, i); n && *n >= 32 && *n <= 255) tempo_ = static_cast<int>(*n);
        } else if (c == 'L') {
            if (auto n = readNumber(music, i); n && *n >= 1 && *n <= 64) noteLength_ = static_cast<int>(*n);
        } else if (c == '<') {
            octave_ = std::max(octave_ - 1, 0);
        } else if (c == '>') {
            octave_ = std::min(octave_ + 1, 6);
        } else if (c == 'M' && i < music.size()) {
            const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i])));
            if (m == 'N') articulation_ = Articulation::normal;
            if (m == 'L') articulation_ = Articulation::legato;
            if (m == 'S') articulation_ = Articulation::staccato;
            if (m == 'N' || m == 'L' || m == 'S' || m == 'F' || m == 'B') ++i;
        }
    }
    if (queued) waitForRoom();
}

void Speaker::playTone(int hz, double ticks) {
    assert((hz == 0 || (hz >= 37 && hz <= 32767)) && "tone frequency out of range");
    assert(ticks >= 0 && "negative tone duration");
    if (hz != 0 && (hz < 37 || hz > 32767)) return;
    waitForRoom();
    if (ticks <= 0) return;
    queue(SoundKind::tone, hz, std::min(ticks, 65535.0) * secondsPerTick, 0.0);
}

void Speaker::beep() {
    waitForRoom();
    queue(SoundKind::beep, static_cast<int>(bellHz), bellSeconds, 0.0);
}

void Speaker::stop() {
    silence();
    host_.stopSpeech();
}

void Speaker::silence() {
    lastStart_ = 0.0;
    queueEnd_ = 0.0;
    host_.stopSound();
}

}  // namespace quendolin
