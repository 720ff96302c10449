// SPDX-License-Identifier: GPL-3.0-or-later
// The tone generator: a music language, single tones and the bell, played
// from a first-in-first-out queue whose timing the device layer keeps itself,
// so it never depends on a sound card. Beside it, the voice that says German
// sentences, which the host speaks on its own.
#pragma once

#include <string_view>

#include "host.h"

namespace quendolin {

class Keyboard;

enum class Articulation { normal, legato, staccato };

class Speaker {
public:
    Speaker(Host& host, Keyboard& keyboard);

    void playMusic(std::string_view music);
    // hz: 0 (silence) or 37-32767; duration in clock ticks of 1/18.2 s
    void playTone(int hz, double ticks);
    void beep();
    // Forgets everything queued and falls silent (the suite is ending).
    void stop();
    // Forgets the queued tones and falls silent; the voice goes on.
    void silence();
    // While set, a key going down ends the waits for room, and a key that
    // waits unread skips them, so that whoever plays a tune can cut it short.
    void letKeysCutShort(bool cut) { keysCutShort_ = cut; }

    // Says a code page 437 sentence and returns at once; a new one replaces
    // the one still being said.
    void speak(std::string_view text) { host_.speak(text); }
    void stopSpeech() { host_.stopSpeech(); }

    int tempo() const { return tempo_; }
    int octave() const { return octave_; }
    int noteLength() const { return noteLength_; }

    static int noteFrequency(int octave, int semitone);

private:
    void queue(SoundKind kind, int hz, double soundSeconds, double silenceSeconds);
    void waitForRoom();
    void queueNote(int hz, double lengthSeconds);

    Host& host_;
    Keyboard& keyboard_;
    int tempo_ = 120;
    int octave_ = 4;
    int noteLength_ = 4;
    Articulation articulation_ = Articulation::normal;
    double lastStart_ = 0.0;  // start of the newest queued entry
    double queueEnd_ = 0.0;   // when the queue runs dry
    bool keysCutShort_ = false;
};

}  // namespace quendolin
