// SPDX-License-Identifier: GPL-3.0-or-later
// The cuckoo aloud and silent, and a key pressed while it is out.
#include <string>
#include <vector>

#include "clock/clock_fixture.h"

namespace quendolin::testing {
namespace {

// Watches the page in view for the open door leaves and the silent balloon.
class WatchingHost : public TestHost {
public:
    void frameChanged(const Display& display) override {
        const int page = display.shownPage();
        if (display.pixel(page, 272, 35) == 10 && display.pixel(page, 328, 35) == 10) sawBothLeavesOpen = true;
        const bool shown = readGraphicsText(display, page, 4, 26, 8) == "Kuckuck!";
        if (shown != balloonShown) {
            balloonShown = shown;
            changes.push_back(monotonicSeconds());
        }
    }
    // What is heard: a stop drops what had not begun.
    void queueSound(const SoundEntry& entry) override {
        TestHost::queueSound(entry);
        heard.push_back(entry);
    }
    void stopSound() override {
        TestHost::stopSound();
        std::erase_if(heard, [this](const SoundEntry& e) { return e.startSeconds > monotonicSeconds(); });
    }
    bool sawBothLeavesOpen = false;
    bool balloonShown = false;
    std::vector<double> changes;  // appear, vanish, appear, ...
    std::vector<SoundEntry> heard;
};

class Cuckoo : public ::testing::Test {
protected:
    Cuckoo() : device(host) {
        device.display.setGraphicsMode();
        drawClockCase(device);
        device.display.copyPage(0, 1);
        before = doorRegion(0);
    }
    std::vector<int> doorRegion(int page) const {
        std::vector<int> pixels;
        for (int y = 15; y <= 57; ++y) {
            for (int x = 265; x <= 335; ++x) pixels.push_back(device.display.pixel(page, x, y));
        }
        return pixels;
    }
    WatchingHost host;
    Device device;
    ClockState clock;
    std::vector<int> before;
};

TEST_F(Cuckoo, CallsAloudBetweenTwoOneSecondPauses) {
    cuckooCall(device, clock, false, 12);
    const auto& sounds = host.sounds();
    ASSERT_EQ(sounds.size(), 36u);
    EXPECT_NEAR(sounds[0].startSeconds, 18 / 18.2, 1e-6) << "the doors open after a second";
    for (std::size_t call = 0; call < 12; ++call) {
        EXPECT_EQ(sounds[3 * call].hz, 1175);
        EXPECT_NEAR(sounds[3 * call].soundSeconds, 0.1875, 1e-9);
        EXPECT_EQ(sounds[3 * call + 1].hz, 880);
        EXPECT_EQ(sounds[3 * call + 2].kind, SoundKind::tone);
        EXPECT_EQ(sounds[3 * call + 2].hz, 0);
        EXPECT_NEAR(sounds[3 * call + 2].soundSeconds, 10 / 18.2, 1e-9);
    }
    EXPECT_NEAR(sounds[33].startSeconds - sounds[0].startSeconds, 11 * (0.5 + 10 / 18.2), 1e-6);
    EXPECT_TRUE(host.sawBothLeavesOpen);
    EXPECT_EQ(doorRegion(0), before) << "the doors are shut in the brown front again";
    EXPECT_EQ(doorRegion(1), before);
}

TEST_F(Cuckoo, InAGameAKeyDuringTheFirstPauseShortensItAndStaysUnread) {
    clock.clockMode = ClockMode::game;
    host.pressCharAt(0.3, 'x');
    cuckooCall(device, clock, false, 1);
    ASSERT_FALSE(host.sounds().empty());
    EXPECT_NEAR(host.sounds()[0].startSeconds, 0.3, 0.02);
    EXPECT_EQ(device.keyboard.pollKey(), KeyPress::character('x'));
}

// On the clock screen a key ends the call where it stands, aloud or silent:
// the doors shut on both pages, the balloon is gone, and the key waits for
// the screen.
TEST_F(Cuckoo, OnTheClockScreenAKeyEndsTheCallAtOnce) {
    struct Case {
        bool soundOff;
        double keySeconds;
    };
    for (const Case& c : {Case{false, 0.3}, Case{false, 3.2}, Case{true, 0.3}, Case{true, 5.0}, Case{true, 7.5}}) {
        SCOPED_TRACE(std::string(c.soundOff ? "silent" : "aloud") + " at " + std::to_string(c.keySeconds));
        WatchingHost watching;
        Device d(watching);
        d.display.setGraphicsMode();
        drawClockCase(d);
        d.display.copyPage(0, 1);
        ClockState screen;
        watching.pressCharAt(c.keySeconds, 'x');
        cuckooCall(d, screen, c.soundOff, 12);
        EXPECT_NEAR(watching.monotonicSeconds(), c.keySeconds, 0.05) << "the call ends with the key";
        for (const SoundEntry& e : watching.heard) EXPECT_LE(e.startSeconds, c.keySeconds);
        EXPECT_EQ(screen.activePage, 0);
        EXPECT_EQ(screen.sparePage, 1);
        EXPECT_EQ(d.display.shownPage(), 0);
        for (int page : {0, 1}) {
            std::vector<int> doors;
            for (int y = 15; y <= 57; ++y) {
                for (int x = 265; x <= 335; ++x) doors.push_back(d.display.pixel(page, x, y));
            }
            EXPECT_EQ(doors, before) << "page " << page;
            EXPECT_EQ(d.display.pixel(page, 230, 48), 6) << "no balloon on page " << page;
        }
        EXPECT_EQ(d.keyboard.pollKey(), KeyPress::character('x'));
    }
}

using SilentCuckoo = Cuckoo;

TEST_F(SilentCuckoo, BalloonFlashesOncePerCallInSilence) {
    cuckooCall(device, clock, true, 3);
    EXPECT_TRUE(host.sounds().empty());
    const double twoSeconds = 36 / 18.2;
    ASSERT_EQ(host.changes.size(), 6u);
    for (std::size_t i = 0; i + 1 < host.changes.size(); ++i) {
        EXPECT_NEAR(host.changes[i + 1] - host.changes[i], twoSeconds, 0.02) << i;
    }
    EXPECT_EQ(clock.activePage, 0);
    EXPECT_EQ(clock.sparePage, 1);
    EXPECT_EQ(device.display.shownPage(), 0);
    EXPECT_EQ(doorRegion(0), before);
    EXPECT_EQ(doorRegion(1), before);
    EXPECT_EQ(device.display.pixel(0, 230, 48), 6) << "the balloon is gone";
}

}  // namespace
}  // namespace quendolin::testing
