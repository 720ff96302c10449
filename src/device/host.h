// SPDX-License-Identifier: GPL-3.0-or-later
// The narrow contract between the device layer and whatever shows the suite:
// a window, the headless script runner or a web page. The device layer and
// the programs see only this interface.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace quendolin {

class Display;
class RecordStore;
class ScreenReaderChannel;

// A key as the device layer receives it: a code page 437 character, an
// extended scan code, or a modifier key going down on its own.
struct HostKey {
    enum class Kind : std::uint8_t { character, extended, modifierOnly };
    Kind kind = Kind::character;
    std::uint8_t code = 0;
};

// The mouse or a finger, in the 640x350 coordinates of the screen whatever
// the mode (the text mode's 80x25 cells are 8x14 of them). A move is reported
// only while pressed.
struct PointerEvent {
    enum class Action : std::uint8_t { press, move, release };
    Action action = Action::press;
    int x = 0;
    int y = 0;
};

class KeySink {
public:
    virtual void keyDown(HostKey key) = 0;
    virtual void pointer(PointerEvent event) = 0;

protected:
    ~KeySink() = default;
};

// Local civil time with hundredths, as the host's clock tells it.
struct CivilTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

enum class SoundKind : std::uint8_t { note, tone, beep };

// One entry of the sound queue; startSeconds is on the host's monotonic clock.
struct SoundEntry {
    SoundKind kind = SoundKind::tone;
    int hz = 0;  // 0: silent
    double startSeconds = 0.0;
    double soundSeconds = 0.0;
    double silenceSeconds = 0.0;
};

// The screen the suite shows, as far as the keys it answers go: a host that
// offers keys of its own (a touch screen's key strip) offers these.
enum class ScreenKind : std::uint8_t {
    mainMenu,
    clockScreen,
    timeBox,          // the clock's box for setting the time
    clockHelp,        // paged with PgUp and PgDn
    gameSettings,     // the panels before a game
    setTheClockGame,
    quizTyping,       // the quiz, answers typed letter by letter
    quizChoosing,     // the quiz, answers chosen from the word list
    reportCard,
    calendar,
    dateEntry,
    conversionMenu,
    conversionTable,
    rateDialog,
    findTheDaySettings,  // the calendar game's panel: f5, f6 and f7 turn its settings
    findTheDay,          // the calendar game's questions: arrows, page keys, Enter
    measuresGameSettings,  // Mesurio's game's panel: f7 and f6 turn its settings
    measuresGame,          // its questions, the American equivalent chosen: 1-4, arrows, Enter, f7
    measuresGameTyping,    // its questions, the equivalent typed: digits, Enter, f7
    pages,            // a title or help page that any key moves on
};

// Thrown by a host when the user ends the suite from outside it (window
// closed, end of a headless script), and by a program that cannot go on;
// caught at the top of the suite.
struct SuiteEnded {
    int exitStatus = 0;  // what the process ends with
};

// A fault of the host itself (no display, an output file that cannot be written).
struct HostFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Host {
public:
    virtual ~Host() = default;

    // Seconds on a monotonic clock that starts near 0 with the host.
    virtual double monotonicSeconds() = 0;
    // The local date and time at this moment.
    virtual CivilTime civilTime() = 0;
    // Lets time pass until deadlineSeconds (monotonic) or until a key goes
    // down or the pointer acts, whichever comes first, handing every key and
    // pointer event to sink. With
    // deadlineSeconds not after now it only collects what is pending.
    // May throw SuiteEnded.
    virtual void waitForEvents(double deadlineSeconds, KeySink& sink) = 0;
    // The shown picture (page, palette or mode) has changed.
    virtual void frameChanged(const Display& display) = 0;
    // Plays an entry at its start time; entries arrive in order.
    virtual void queueSound(const SoundEntry& entry) = 0;
    // Silences everything still queued (the suite is ending).
    virtual void stopSound() = 0;
    // Says one utterance of code page 437 text in German and returns at once;
    // it replaces whatever is still being said. Hosts without a voice stay silent.
    virtual void speak(std::string_view text) { (void)text; }
    // Ends what is being said.
    virtual void stopSpeech() {}
    // The suite now shows this screen and waits for its keys.
    virtual void screenShown(ScreenKind) {}
    // Where the messages for a screen reader go; none by default.
    virtual ScreenReaderChannel* screenReader() { return nullptr; }
    // The pointer has come over something that answers a tap (a legend's
    // entry, a day, a picture), or left it: a host with a pointer's cursor
    // shows a pointing hand over it.
    virtual void pointerOverTarget(bool over) { (void)over; }
    // Where the learner's record is kept; none by default.
    virtual RecordStore* recordStore() { return nullptr; }
};

}  // namespace quendolin
