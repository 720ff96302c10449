// SPDX-License-Identifier: GPL-3.0-or-later
// The hands: where they end, and that redrawing them leaves nothing behind.
#include <array>
#include <vector>

#include "clock/clock_fixture.h"

namespace quendolin::testing {
namespace {

TEST(ClockHands, EndPointsOfBothHands) {
    struct MinuteCase {
        int minute;
        PixelPoint end;
    };
    const std::array<MinuteCase, 6> minutes = {{
        {0, {300, 95}}, {7, {346, 108}}, {15, {368, 146}}, {30, {300, 197}}, {45, {232, 146}}, {59, {293, 95}},
    }};
    for (const MinuteCase& c : minutes) EXPECT_EQ(minuteHandEnd(c.minute), c.end) << c.minute;

    struct HourCase {
        int hour;
        int minute;
        PixelPoint end;
    };
    const std::array<HourCase, 8> hours = {{
        {0, 0, {300, 104}},
        {3, 0, {356, 146}},
        {6, 30, {288, 187}},
        {9, 45, {247, 133}},
        {12, 59, {323, 108}},
        {17, 24, {317, 186}},
        {23, 59, {294, 104}},
        {24, 0, {300, 104}},
    }};
    for (const HourCase& c : hours) EXPECT_EQ(hourHandEnd(c.hour, c.minute), c.end) << c.hour << ":" << c.minute;
}

using ClockFace = ClockFixture;

std::vector<int> pagePixels(const Display& display, int page) {
    const auto pixels = display.pagePixels(page);
    return {pixels.begin(), pixels.end()};
}

TEST_F(ClockFace, HandsCanBeRedrawnForAnySequenceOfTimes) {
    clock.clockMode = ClockMode::game;
    drawClockCase(device);
    int hour = 23;
    int minute = 59;
    drawClockHands(device, clock, hour, minute);
    const std::vector<int> fresh = pagePixels(device.display, 0);
    EXPECT_EQ(device.display.pixel(0, minuteHandEnd(59).x, minuteHandEnd(59).y), 15);
    EXPECT_EQ(pagePixels(device.display, 1), fresh) << "copied to the spare page";

    // Every time of the day, in a row and then back to 23:59.
    drawClockCase(device);
    for (int h = 0; h < 24; ++h) {
        for (int m = 0; m < 60; ++m) {
            hour = h;
            minute = m;
            drawClockHands(device, clock, hour, minute);
        }
    }
    EXPECT_EQ(pagePixels(device.display, 0), fresh) << "a hand pixel or numeral was left or lost";
}

TEST_F(ClockFace, OnlyTheClockScreenWritesNameAndSentences) {
    drawClockCase(device);
    int hour = 9;
    int minute = 20;
    clock.clockMode = ClockMode::game;
    drawClockHands(device, clock, hour, minute);
    EXPECT_EQ(pageText(0, 2, 5, 11), "");
    EXPECT_EQ(pageText(0, 8, 56), "");

    clock.clockMode = ClockMode::clockScreen;
    drawClockHands(device, clock, hour, minute);
    EXPECT_EQ(pageText(0, 2, 5, 11), "Vormittag");
    EXPECT_EQ(pageText(0, 2, 62), " 9.20");
    EXPECT_EQ(pageText(0, 8, 56), "Es ist neun");
}

}  // namespace
}  // namespace quendolin::testing
