// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard waits, the sound queue and its music language, the clock and the
// random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device/device.h"
#include "support/test_host.h"

namespace quendolin {
namespace {

using testing::TestHost;

TEST(Keyboard, KeyDuringAWaitEndsItAndStaysUnread) {
    TestHost host;
    Device device(host);
    host.pressCharAt(0.3, 'x');
    device.keyboard.waitForKey(1);
    EXPECT_NEAR(host.monotonicSeconds(), 0.3, 1e-9);
    // A second wait runs its full time although that key is still unread.
    device.keyboard.waitForKey(1);
    EXPECT_NEAR(host.monotonicSeconds(), 0.3 + 18 * secondsPerTick, 1e-9);
    EXPECT_EQ(device.keyboard.pollKey(), KeyPress::character('x'));
    EXPECT_TRUE(device.keyboard.pollKey().isNone());
}

TEST(Keyboard, WaitLimitsCountClockTicks) {
    for (int seconds : {1, 2, 5, 10}) {
        TestHost host;
        Device device(host);
        device.keyboard.waitForKey(seconds);
        const double ticks = 18.0 * seconds + std::nearbyint(seconds / 5.0);
        EXPECT_NEAR(host.monotonicSeconds(), ticks / 18.2, 1e-9) << seconds;
    }
}

TEST(Keyboard, ModifierAloneEndsAWaitAndGivesNothing) {
    TestHost host;
    Device device(host);
    host.pressAt(2.0, {HostKey::Kind::modifierOnly, 0});
    device.keyboard.waitForKey(0);
    EXPECT_NEAR(host.monotonicSeconds(), 2.0, 1e-9);
    EXPECT_TRUE(device.keyboard.pollKey().isNone());
}

TEST(Keyboard, EmptyPollLetsAHundredthPassAndKeysComeInOrder) {
    TestHost host;
    Device device(host);
    EXPECT_TRUE(device.keyboard.pollKey().isNone());
    EXPECT_NEAR(host.monotonicSeconds(), 0.01, 1e-9);
    host.pressExtendedAt(0.5, scan::f1);
    host.pressCharAt(0.5, 's');
    device.keyboard.pause(1.0);
    EXPECT_NEAR(host.monotonicSeconds(), 1.01, 1e-9) << "a pause is not ended by keys";
    EXPECT_EQ(device.keyboard.pollKey(), KeyPress::extended(scan::f1));
    EXPECT_EQ(device.keyboard.pollKey(), KeyPress::character('s'));
}

TEST(Keyboard, BufferHoldsAtLeastFifteenKeysAndDropsBeyondItsSize) {
    TestHost host;
    Device device(host);
    for (std::size_t i = 0; i < Keyboard::capacity + 5; ++i) host.pressCharAt(0.0, static_cast<std::uint8_t>('a' + i % 26));
    device.keyboard.pause(0.1);
    EXPECT_GE(Keyboard::capacity, 15u);
    EXPECT_EQ(device.keyboard.pendingKeys(), Keyboard::capacity);
    EXPECT_EQ(device.keyboard.pollKey(), KeyPress::character('a'));
}

TEST(Speaker, CuckooCallTimings) {
    TestHost host;
    Device device(host);
    for (const char* part : {"T240", "O4", "ms", "d", "O3", "a"}) device.speaker.playMusic(part);
    // playMusic returns while its last note still sounds.
    EXPECT_NEAR(host.monotonicSeconds(), 0.25, 1e-9);
    device.speaker.playTone(0, 10);
    EXPECT_NEAR(host.monotonicSeconds(), 0.25, 1e-9);
    const auto& s = host.sounds();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].hz, 1175);
    EXPECT_DOUBLE_EQ(s[0].soundSeconds, 0.1875);
    EXPECT_DOUBLE_EQ(s[0].silenceSeconds, 0.0625);
    EXPECT_EQ(s[1].hz, 880);
    EXPECT_DOUBLE_EQ(s[1].startSeconds, 0.25);
    EXPECT_EQ(s[2].hz, 0);
    EXPECT_DOUBLE_EQ(s[2].startSeconds, 0.5);
    EXPECT_NEAR(s[2].soundSeconds, 10 / 18.2, 1e-12);
    // The silent tone holds back whatever comes next by its length.
    device.speaker.playTone(440, 1);
    EXPECT_NEAR(host.monotonicSeconds(), 0.5, 1e-9);
    EXPECT_NEAR(host.sounds().back().startSeconds, 0.5 + 10 / 18.2, 1e-9);
}

TEST(Speaker, MusicLanguage) {
    struct Case {
        const char* music;
        int hz;
        double sound, silence;
    };
    // Each case starts from the power-on settings: tempo 120, octave 4, length 4, normal.
    const Case cases[] = {
        {"a", 1760, 0.4375, 0.0625},        {"O3 A", 880, 0.4375, 0.0625},
        {"ML C", 1047, 0.5, 0.0},           {"O6C#", 4435, 0.4375, 0.0625},
        {"O2 L8 E-", 311, 0.21875, 0.03125}, {"T60 MS B", 1976, 0.75, 0.25},
        {"O0 C", 65, 0.4375, 0.0625},       {"C8.", 1047, 0.328125, 0.046875},
    };
    for (const Case& c : cases) {
        TestHost host;
        Device device(host);
        device.speaker.playMusic(c.music);
        ASSERT_EQ(host.sounds().size(), 1u) << c.music;
        EXPECT_EQ(host.sounds()[0].hz, c.hz) << c.music;
        EXPECT_DOUBLE_EQ(host.sounds()[0].soundSeconds, c.sound) << c.music;
        EXPECT_DOUBLE_EQ(host.sounds()[0].silenceSeconds, c.silence) << c.music;
    }
}

TEST(Speaker, UnknownMusicIsSkippedAndSettingsPersist) {
    TestHost host;
    Device device(host);
    device.speaker.playMusic("T999 O9 L0 XYZ! M");
    EXPECT_TRUE(host.sounds().empty());
    EXPECT_EQ(device.speaker.tempo(), 120);
    EXPECT_EQ(device.speaker.octave(), 4);
    device.speaker.playMusic("T200 O2 MS");
    device.speaker.playMusic("C");
    EXPECT_EQ(host.sounds().at(0).hz, 262);
    EXPECT_DOUBLE_EQ(host.sounds().at(0).soundSeconds, 0.225) << "a quarter at tempo 200, staccato";
}

TEST(SystemClock, RoundsToTheSecondAndReadsMidnightAs24) {
    struct Case {
        CivilTime time;
        const char* text;
    };
    const Case cases[] = {
        {{1992, 12, 24, 9, 5, 30, 49}, "09:05:30"},
        {{1992, 12, 24, 9, 5, 30, 50}, "09:05:31"},
        {{1992, 12, 24, 9, 59, 59, 99}, "10:00:00"},
        {{1992, 12, 24, 23, 59, 59, 60}, "24:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemClock::formatTimeOfDay(c.time), c.text);
    EXPECT_EQ(SystemClock::formatDate({1992, 12, 24, 0, 0, 0, 0}), "12-24-1992");
    TestHost host({2000, 3, 1, 1, 2, 3, 45});
    Device device(host);
    EXPECT_DOUBLE_EQ(device.clock.secondsSinceMidnight(), 3723.45);
    EXPECT_DOUBLE_EQ(intervalSeconds(86399.9, 0.15), 0.25);
    EXPECT_DOUBLE_EQ(intervalSeconds(10.0, 10.25), 0.25);
}

// The host's clock counts on through the Gregorian calendar's months, leap
// days and years, forwards and back.
TEST(SystemClock, CivilTimeCountsOnAcrossDaysMonthsAndYears) {
    constexpr std::int64_t day = hundredthsPerDay;
    struct Case {
        CivilTime start;
        std::int64_t hundredths;
        CivilTime expected;
    };
    const Case cases[] = {
        {{1999, 12, 31, 23, 59, 59, 99}, 1, {2000, 1, 1, 0, 0, 0, 0}},
        {{2000, 2, 28, 12, 0, 0, 0}, day, {2000, 2, 29, 12, 0, 0, 0}},
        {{1900, 2, 28, 12, 0, 0, 0}, day, {1900, 3, 1, 12, 0, 0, 0}},
        {{2100, 3, 1, 0, 0, 0, 0}, -1, {2100, 2, 28, 23, 59, 59, 99}},
        {{1583, 1, 1, 0, 0, 0, 5}, 366 * day, {1584, 1, 2, 0, 0, 0, 5}},
        {{9999, 12, 31, 23, 0, 0, 0}, 3600 * 100, {10000, 1, 1, 0, 0, 0, 0}},
    };
    const auto fields = [](const CivilTime& t) {
        return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths};
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fields(addHundredths(c.start, c.hundredths)), fields(c.expected))
            << c.start.year << "-" << c.start.month << " + " << c.hundredths;
    }
    struct DateCase {
        int year, month, day;
        bool civil;
    };
    const DateCase dates[] = {{2000, 2, 29, true}, {1900, 2, 29, false}, {2024, 4, 31, false},
                              {2024, 12, 31, true}, {2024, 13, 1, false}, {2024, 1, 0, false}};
    for (const DateCase& d : dates) {
        EXPECT_EQ(isCivilDate(d.year, d.month, d.day), d.civil) << d.year << "-" << d.month << "-" << d.day;
    }
}

TEST(RandomGenerator, FirstValuesAndSeeding) {
    RandomGenerator random;
    const double first[] = {0.7055475, 0.5334240, 0.5795186, 0.2895625};
    for (double expected : first) EXPECT_NEAR(random.randomUnit(), expected, 5e-8);
    // Seeding replaces bits 8-23 from the double's upper words and keeps bits 0-7.
    RandomGenerator seeded;
    seeded.seedRandom(36000.5);  // 0x40E1941000000000: words 0x9410 and 0x40E1
    EXPECT_EQ(seeded.state(), ((0x9410u ^ 0x40E1u) << 8) | (RandomGenerator::startState & 0xFF));
    RandomGenerator again;
    again.seedRandom(36000.5);
    EXPECT_EQ(again.randomUnit(), seeded.randomUnit());
}

}  // namespace
}  // namespace quendolin
