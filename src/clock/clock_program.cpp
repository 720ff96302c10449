// SPDX-License-Identifier: GPL-3.0-or-later
// The clock screen: a cuckoo clock running from the computer's time, its keys
// and its pendulum.
#include "clock/clock_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "clock/clock.h"
#include "clock/hand_drag.h"
#include "device/cp437.h"
#include "device/device.h"

namespace quendolin {

namespace {

constexpr double passSeconds = 0.25;
constexpr double creditsSeconds = 6.25;
constexpr long long minuteSeconds = 60;
// The whole-minute mark arms once this far past it, so it fires once a minute.
constexpr long long armSecond = 5;

// What the running clock screen keeps from pass to pass.
struct ClockScreen {
    int hour = 0;
    int minute = 0;
    // The hands show the computer's time and follow it minute by minute, until
    // the learner sets a time of their own, which runs on from there.
    bool followsComputer = true;
    Direction direction = Direction::forward;
    double startSeconds = 0.0;
    bool stepArmed = false;
    double creditsShownSince = 0.0;
    bool creditsCleared = false;
    KeyPress lastKey{};
    ClockGames games{};
    HandDrag drag;
};

// The legend answers taps and the hands can be dragged, a minute at a time.
void showClockScreenKeys(Device& device) {
    device.screenShown(ScreenKind::clockScreen);
    addKeyLegendAreas(device.keyboard);
    device.keyboard.addHitArea(dialHitArea());
}

enum class PassResult { goOn, restart, leave };

struct PendulumPose {
    bool upright;
    std::array<std::array<int, 4>, 4> rod;  // outline segments when swung
    std::array<std::array<int, 2>, 2> rodFills;
    int bobX;
    int bobY;
};

constexpr std::array<PendulumPose, 4> pendulumPoses = {{
    {true, {}, {}, 300, 290},
    {false,
     {{{295, 232, 305, 232}, {295, 232, 280, 270}, {305, 232, 290, 273}, {280, 270, 290, 273}}},
     {{{300, 234}, {285, 268}}},
     280,
     287},
    {true, {}, {}, 300, 290},
    {false,
     {{{295, 232, 305, 232}, {295, 232, 310, 273}, {305, 232, 320, 270}, {310, 273, 320, 270}}},
     {{{300, 234}, {315, 268}}},
     320,
     287},
}};

ClockReadBack readBack;

double now(Device& device) { return device.clock.secondsSinceMidnight(); }

// The computer's time, "hh:mm:ss"; it may read 24:00:00 at the end of a day.
void readComputerTime(Device& device, int& hour, int& minute) {
    const std::string time = device.clock.timeOfDay();
    hour = std::stoi(time.substr(0, 2));
    minute = std::stoi(time.substr(3, 2));
}

void writeDirectionSign(Device& device, ClockState& clock, Direction direction) {
    device.display.writeAt(2, 76, clock.directionSigns[static_cast<std::size_t>(direction)]);
    device.display.copyPage(clock.activePage, clock.sparePage);
}

void resetScreenState(Display& display, ClockState& clock, ClockScreen& screen) {
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
    clock.activePage = 0;
    clock.sparePage = 1;
    clock.clockType = ClockType::none;
    screen.direction = Direction::forward;
}

// The keys of a game's last moments must not act on the new screen.
void dropKeysLeftByGame(Device& device, const ClockScreen& screen) {
    if (screen.lastKey.isNone()) return;
    device.keyboard.discardPendingKeys();
}

void clearBothPages(Device& device, const ClockScreen& screen) {
    Display& display = device.display;
    display.setPages(1, 1);
    display.clearScreen();
    display.setPages(0, 1);
    dropKeysLeftByGame(device, screen);
    display.clearScreen();
    display.setPages(0, 0);
    display.clearScreen();
}

// Everything drawn until the palette returns is invisible, so the finished
// screen comes into view at once.
void hidePalette(Display& display) {
    for (int attribute = 1; attribute <= 15; ++attribute) display.setPalette(attribute, 0);
}

void drawClockScreen(Device& device, ClockState& clock, ClockScreen& screen) {
    clock.directionSigns = {"+", "-"};
    clock.clockMode = ClockMode::clockScreen;
    drawTitlePage(device, clock);
    drawClockCase(device);
    buildNumberWords(clock);
    readComputerTime(device, screen.hour, screen.minute);
    screen.followsComputer = true;
    drawClockHands(device, clock, screen.hour, screen.minute);
}

// The minute rhythm and the credits timer count from the finished build.
void startTimers(Device& device, ClockScreen& screen) {
    screen.startSeconds = now(device);
    screen.creditsShownSince = screen.startSeconds;
    screen.creditsCleared = false;
    screen.stepArmed = false;
}

void startScreen(Device& device, ClockState& clock, ClockScreen& screen) {
    Display& display = device.display;
    resetScreenState(display, clock, screen);
    clearBothPages(device, screen);
    hidePalette(display);
    clock.cuckooWaits = true;
    drawClockScreen(device, clock, screen);
    clock.cuckooWaits = false;
    display.resetPalette();
    display.copyPage(clock.activePage, clock.sparePage);
    screen.lastKey = {};
    showClockScreenKeys(device);
    // The cuckoo of the full or quarter hour calls once the screen is in view.
    const int calls = cuckooCountFor(screen.hour, screen.minute);
    if (calls > 0) cuckooCall(device, clock, device.sound.soundOff(), calls);
    startTimers(device, screen);
}

// The running clock moves on one minute, across midnight too.
void advanceOneMinute(int& hour, int& minute) {
    if (++minute == 60) {
        minute = 0;
        if (++hour >= 24) hour = 0;
    }
}

long long secondOfMinute(Device& device, const ClockScreen& screen) {
    const double elapsed = secondsBetween(screen.startSeconds, now(device)).roundedSeconds();
    return static_cast<long long>(elapsed) % minuteSeconds;
}

// Whatever kept the clock away (help, the time box, a long call, a game),
// it comes back to the computer's time: only the minute it comes back to is
// drawn, so the hours that passed meanwhile call no cuckoo. Midnight read as
// 24:00 stays until the next minute.
void followComputerTime(Device& device, ClockState& clock, ClockScreen& screen) {
    int hour = 0;
    int minute = 0;
    readComputerTime(device, hour, minute);
    if (hour % 24 == screen.hour % 24 && minute == screen.minute) return;
    screen.hour = hour;
    screen.minute = minute;
    drawClockHands(device, clock, screen.hour, screen.minute);
}

// A time the learner set runs on one minute every 60 seconds counted from the
// screen's build; a mark passed while the clock was away is not made up.
void makeMinuteMark(Device& device, ClockState& clock, ClockScreen& screen) {
    if (screen.followsComputer) followComputerTime(device, clock, screen);
    if (secondOfMinute(device, screen) == 0 && screen.stepArmed) {
        if (!screen.followsComputer) {
            advanceOneMinute(screen.hour, screen.minute);
            drawClockHands(device, clock, screen.hour, screen.minute);
        }
        screen.stepArmed = false;
    }
    // Armed by any second from the fifth on, so that a long cuckoo call at the
    // mark does not cost the next minute.
    if (secondOfMinute(device, screen) >= armSecond) screen.stepArmed = true;
}

KeyPress waitForPassKey(Device& device, ClockState& clock) {
    const double waitStart = now(device);
    // The pass has drawn the pendulum's step; until the next one only this
    // loop's own comparison can change anything.
    device.keyboard.drawnOnSchedule();
    KeyPress key{};
    while (key.isNone() && secondsBetween(waitStart, now(device)) < passSeconds) {
        device.display.copyPage(clock.activePage, clock.sparePage);
        key = device.keyboard.pollKey();
    }
    return key;
}

// The spare page holds the screen as it was when f2 came: copied back, it
// takes the box away with nothing of the roof beside it.
void removeTimeBox(Display& display, const ClockState& clock) { display.copyPage(clock.sparePage, clock.activePage); }

// The hands' time is the learner's own once a key or a drag has changed it;
// the time box left as it was keeps the clock on the computer's time.
void setByLearner(ClockScreen& screen, int hourBefore, int minuteBefore) {
    if (screen.hour != hourBefore || screen.minute != minuteBefore) screen.followsComputer = false;
}

PassResult actOnKey(Device& device, ClockState& clock, ClockScreen& screen) {
    const KeyPress key = screen.lastKey;
    const int hourBefore = screen.hour;
    const int minuteBefore = screen.minute;
    if (screen.drag.follow(key, 1, screen.hour, screen.minute)) {
        setByLearner(screen, hourBefore, minuteBefore);
        drawClockHands(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f1)) {
        showClockHelp(device, clock);
        device.display.copyPage(clock.sparePage, clock.activePage);
        showClockScreenKeys(device);
        // The sentences come back into view with the clock.
        device.announcer.say(spokenTimePhrases(clock, screen.hour, screen.minute));
    } else if (key.isExtended(scan::f2)) {
        setTimeDialog(device, screen.hour, screen.minute);
        setByLearner(screen, hourBefore, minuteBefore);
        // Left as it was, the box gives back the computer's time as it is now.
        if (screen.followsComputer) readComputerTime(device, screen.hour, screen.minute);
        removeTimeBox(device.display, clock);
        drawClockHands(device, clock, screen.hour, screen.minute);
        showClockScreenKeys(device);
    } else if (key.isExtended(scan::f3)) {
        readComputerTime(device, screen.hour, screen.minute);
        screen.followsComputer = true;
        drawClockHands(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f4)) {
        stepHour(screen.direction, screen.hour);
        screen.followsComputer = false;
        drawClockHands(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f5)) {
        stepMinutes(MinuteStep::one, screen.direction, screen.hour, screen.minute);
        screen.followsComputer = false;
        drawClockHands(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f6)) {
        stepMinutes(MinuteStep::five, screen.direction, screen.hour, screen.minute);
        screen.followsComputer = false;
        drawClockHands(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f7)) {
        device.speaker.speak(spokenTimePhrases(clock, screen.hour, screen.minute));
    } else if (key.isExtended(scan::f9)) {
        clock.sprechweise = nextSprechweise(clock.sprechweise);
        device.record.keepSetting("sprechweise", sprechweiseWord(clock.sprechweise));
        rewriteTimePhrases(device, clock, screen.hour, screen.minute);
    } else if (key.isExtended(scan::f8) && screen.games.setTheClock != nullptr) {
        screen.games.setTheClock(device, clock);
        return PassResult::restart;
    } else if (key.isExtended(scan::f10) && screen.games.quiz != nullptr) {
        screen.games.quiz(device, clock);
        return PassResult::restart;
    } else if (key.isCharacter('w') && screen.games.timeInUse != nullptr) {
        screen.games.timeInUse(device, clock);
        return PassResult::restart;
    } else if (key.isCharacter('s')) {
        device.sound.toggle();
    } else if (key.isCharacter('+')) {
        screen.direction = Direction::forward;
        writeDirectionSign(device, clock, screen.direction);
    } else if (key.isCharacter('-')) {
        screen.direction = Direction::backward;
        writeDirectionSign(device, clock, screen.direction);
    } else if (key.isCharacter(chars::escape)) {
        return PassResult::leave;
    } else if (key.isCharacter(chars::enter)) {
        cuckooCall(device, clock, device.sound.soundOff(), 1);
    }
    return PassResult::goOn;
}

void clearCreditsWhenDue(Device& device, ClockState& clock, ClockScreen& screen) {
    if (screen.creditsCleared || secondsBetween(screen.creditsShownSince, now(device)) <= creditsSeconds) return;
    clearCreditPanels(device, clock);
    screen.creditsCleared = true;
}

PassResult runPass(Device& device, ClockState& clock, ClockScreen& screen) {
    // Puts back the clock picture over anything temporary.
    device.display.copyPage(clock.sparePage, clock.activePage);
    swingPendulum(device, clock);
    clearCreditsWhenDue(device, clock, screen);
    makeMinuteMark(device, clock, screen);
    screen.lastKey = waitForPassKey(device, clock);
    return actOnKey(device, clock, screen);
}

// Everything the rod and bob of any pose cover: the band's frame, the gap
// above the band, its white strip over the window and the window itself.
// The frame shares no pixel with the rest, so it may come first.
void drawBandFrame(Display& display) { display.drawBox(25, 248, 615, 330, 14); }

void clearPendulumWindow(Display& display) {
    display.fillBox(250, 231, 350, 247, 0);
    display.fillBox(235, 254, 365, 262, 15);
    display.fillBox(250, 263, 350, 311, 0);
}

void drawPendulum(Display& display, const PendulumPose& pose) {
    if (pose.upright) {
        display.fillBox(295, 232, 305, 275, 4);
    } else {
        for (const auto& s : pose.rod) display.drawLine(s[0], s[1], s[2], s[3], 4);
        for (const auto& p : pose.rodFills) display.floodFill(p[0], p[1], 4, 4);
    }
    display.drawCircle(pose.bobX, pose.bobY, 20, 6);  // the bob
    display.floodFill(pose.bobX, pose.bobY - 9, 6, 6);
}

// The field being set is shown in light cyan.
void showTimeFields(Display& display, int hour, int minute, bool settingHour) {
    display.locate(2, 63);
    display.setColor(settingHour ? 11 : 15);
    display.printText(Display::formatTwoColumns(hour), false);
    display.setColor(15);
    display.printText(".", false);
    display.setColor(settingHour ? 15 : 11);
    display.printText(twoDigits(minute), false);
    display.setColor(15);
}

}  // namespace

void stepHour(Direction direction, int& hour) {
    if (direction == Direction::forward) {
        hour = hour >= 23 ? 0 : hour + 1;
    } else {
        hour = hour <= 0 ? 23 : hour - 1;
    }
}

void stepMinutes(MinuteStep step, Direction direction, int& hour, int& minute) {
    const int minutes = step == MinuteStep::one ? 1 : 5;
    if (direction == Direction::forward) {
        minute += minutes;
        if (minute >= 60) {
            minute -= 60;
            stepHour(Direction::forward, hour);
        }
    } else {
        minute -= minutes;
        if (minute < 0) {
            minute += 60;
            stepHour(Direction::backward, hour);
        }
    }
}

void swingPendulum(Device& device, ClockState& clock) {
    Display& display = device.display;
    // The page in view becomes the hidden one, which is drawn on.
    std::swap(clock.activePage, clock.sparePage);
    display.setPages(clock.activePage, clock.sparePage);
    display.copyPage(clock.activePage, clock.sparePage);
    drawBandFrame(display);
    const auto position = static_cast<std::size_t>(clock.pendulumPosition - 1);
    display.drawRemembered(clock.pendulumSteps[position], [&] {
        clearPendulumWindow(display);
        drawPendulum(display, pendulumPoses[position]);
    });
    display.setPages(std::nullopt, clock.activePage);
    display.copyPage(clock.activePage, clock.sparePage);
    clock.pendulumPosition = clock.pendulumPosition % 4 + 1;
}

void setTimeDialog(Device& device, int& hour, int& minute) {
    Display& display = device.display;
    // A dark field in a yellow box
    display.fillBox(450, 10, 580, 31, 14);
    display.setViewport(485, 12, 545, 29, std::nullopt, std::nullopt, false);
    display.clearScreen();
    // Arrows on both sides
    display.setColor(15);
    display.writeAt(2, 58, " ↓ "_cp);
    display.writeAt(2, 70, " ↑ "_cp);
    device.screenShown(ScreenKind::timeBox);
    // The arrows are the keys they point as, Down on the left lowering and
    // Up on the right raising; the field itself is Enter.
    device.keyboard.addHitArea(cellArea(2, 58, 3, KeyPress::extended(scan::down)));
    device.keyboard.addHitArea(cellArea(2, 70, 3, KeyPress::extended(scan::up)));
    device.keyboard.addHitArea({485, 12, 545, 29, KeyPress::character(chars::enter)});
    // The hour field, then the minute field
    struct Field {
        int& value;
        int last;
    };
    const std::array<Field, 2> fields = {{{hour, 23}, {minute, 59}}};
    for (std::size_t f = 0; f < fields.size(); ++f) {
        int& value = fields[f].value;
        const int last = fields[f].last;
        for (;;) {
            showTimeFields(display, hour, minute, f == 0);
            device.announcer.say((f == 0 ? "Stunden: " : "Minuten: ") + std::to_string(value));
            const KeyPress key = device.keyboard.pollKey();
            if (key.isCharacter(chars::enter) || key.isCharacter(chars::escape)) break;
            // Up raises and Down lowers, wrapping at either end, which also
            // brings an hour of 24 back in range.
            if (key.isExtended(scan::up)) value = value >= last ? 0 : value + 1;
            if (key.isExtended(scan::down)) value = value <= 0 ? last : std::min(value, last + 1) - 1;
        }
    }
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, false);
}

ClockReadBack clockReadBack() { return readBack; }

void runClock(Device& device, const ClockGames& games) {
    Sprechweise sprechweise = Sprechweise::lehrbuch;
    runClock(device, games, sprechweise);
}

void runClock(Device& device, const ClockGames& games, Sprechweise& sprechweise) {
    Display& display = device.display;
    ClockState clock;
    // The learner's choice from an earlier start of the suite, where a record keeps it.
    if (const auto kept = device.record.setting("sprechweise")) {
        if (const auto recorded = sprechweiseFromWord(*kept)) sprechweise = *recorded;
    }
    clock.sprechweise = sprechweise;
    clock.activePage = 0;
    clock.sparePage = 1;
    clock.level = 1;
    clock.clockType = ClockType::twentyFourHour;
    clock.pendulumPosition = 1;
    // Both pages blank
    display.setPages(0, 1);
    display.clearScreen();
    display.setPages(1, 0);
    display.clearScreen();
    display.setPages(0, 0);
    display.clearScreen();
    display.setPages(0, 1);
    ClockScreen screen;
    screen.games = games;
    struct Published {
        ~Published() { readBack = {}; }
    } published;
    readBack = {&clock, &screen.hour, &screen.minute};
    for (bool running = true; running;) {
        startScreen(device, clock, screen);
        for (;;) {
            const PassResult result = runPass(device, clock, screen);
            sprechweise = clock.sprechweise;
            if (result == PassResult::restart) break;
            if (result == PassResult::leave) {
                running = false;
                break;
            }
        }
    }
    display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
}

}  // namespace quendolin
