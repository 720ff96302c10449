// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's key loop, date entry, title and help, on a virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "calendar/calendar_program.h"
#include "calendar/month_sheet.h"
#include "calendar/title_and_help.h"
#include "device/device.h"
#include "support/screen_text.h"
#include "support/test_host.h"

namespace quendolin::testing {
namespace {

// The title ends a little over five seconds after the calendar starts.
constexpr double afterTitle = 6.0;

HostKey ext(std::uint8_t code) { return {HostKey::Kind::extended, code}; }
HostKey chr(std::uint8_t code) { return {HostKey::Kind::character, code}; }

struct CalendarFixture : ::testing::Test {
    explicit CalendarFixture(CivilTime start = {2000, 1, 1, 10, 15, 0, 0}) : host(start, 120.0) {
        calendarState() = CalendarState{};
    }
    ~CalendarFixture() override { calendarState() = CalendarState{}; }

    // Presses the keys a second apart from `at` on.
    void press(double at, const std::vector<HostKey>& keys) {
        for (const HostKey& key : keys) host.pressAt(at++, key);
    }
    std::string text(int row, int column, int length) const {
        return readGraphicsText(device.display, 0, row, column, length);
    }
    std::vector<std::uint8_t> page0() const {
        const auto pixels = device.display.pagePixels(0);
        return {pixels.begin(), pixels.end()};
    }

    TestHost host;
    Device device{host};
};

TEST_F(CalendarFixture, StepKeysFollowTheChosenDirection) {
    press(afterTitle, {ext(scan::f4), ext(scan::f5), chr('-'), ext(scan::f6), ext(scan::f6), chr(chars::escape)});
    runCalendar(device);
    EXPECT_EQ(text(24, 39, 29), " Montag, der 2. Februar 1998 ");
    EXPECT_EQ(text(1, 76, 1), "-");
    EXPECT_EQ(calendarState().stepDirection, StepDirection::backward);
}

TEST_F(CalendarFixture, PlusChangesOnlyTheSignUntilTheNextStep) {
    press(afterTitle, {chr('-'), chr('+'), chr(chars::escape)});
    runCalendar(device);
    EXPECT_EQ(text(24, 39, 29), " Samstag, der 1. Januar 2000 ");
    EXPECT_EQ(text(1, 76, 1), "+");
    // Written in the colour after a sheet, white, over the cyan legend.
    std::set<int> ink;
    for (int y = 0; y < 14; ++y)
        for (int x = 75 * 8; x < 76 * 8; ++x) ink.insert(device.display.pixel(0, x, y));
    EXPECT_EQ(ink, (std::set<int>{0, 15}));
    std::set<int> legendInk;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 74 * 8; ++x) legendInk.insert(device.display.pixel(0, x, y));
    EXPECT_EQ(legendInk, (std::set<int>{0, 11})) << "the legend itself stays light cyan";
}

TEST_F(CalendarFixture, DirectionOutlivesTheVisit) {
    press(afterTitle, {chr('-'), chr(chars::escape)});
    runCalendar(device);
    press(20.0 + afterTitle, {chr(chars::escape)});
    host.setNow(20.0);
    runCalendar(device);
    EXPECT_EQ(text(1, 76, 1), "-");
}

TEST_F(CalendarFixture, EscDuringTheTitleLetsTheTitleFinishThenLeaves) {
    host.pressAt(1.0, chr(chars::escape));
    runCalendar(device);
    // The first wait ends at once, the three-second one runs in full.
    EXPECT_GT(host.monotonicSeconds(), 1.0 + 3.0);
    EXPECT_LT(host.monotonicSeconds(), 1.0 + 3.4);
    EXPECT_EQ(text(24, 39, 29), " Samstag, der 1. Januar 2000 ");
}

TEST_F(CalendarFixture, HelpBringsTheSheetBackAndItsPageKeysDoNothingElse) {
    press(afterTitle, {chr(chars::escape)});
    runCalendar(device);
    const auto before = page0();
    // f4 turns the three help pages here; neither it nor a key typed while
    // the heading rises may step the date afterwards.
    host.setNow(20.0);
    const double f1At = 20.0 + afterTitle;
    host.pressAt(f1At, ext(scan::f1));
    host.pressAt(f1At + 0.5, ext(scan::f4));
    press(f1At + 2.0, {ext(scan::f4), ext(scan::f4), ext(scan::f4), chr(chars::escape)});
    runCalendar(device);
    EXPECT_EQ(page0(), before);
    // The viewport is the whole screen again.
    device.display.fillBox(0, 0, 639, 349, 3);
    EXPECT_EQ(device.display.pixel(0, 2, 2), 3);
}

struct EntryCase {
    const char* from;
    std::vector<HostKey> keys;
    const char* to;
};

TEST_F(CalendarFixture, DateEntryFieldsWrapAtTheirBounds) {
    const HostKey enter = chr(chars::enter), esc = chr(chars::escape);
    const HostKey up = ext(scan::up), down = ext(scan::down), pgUp = ext(scan::pageUp), pgDn = ext(scan::pageDown);
    const std::vector<EntryCase> cases = {
        {"01-01-2000", {down, enter, enter, enter}, "01-31-2000"},
        {"01-31-2000", {up, enter, enter, enter}, "01-01-2000"},
        {"01-03-2000", {pgDn, enter, enter, enter}, "01-23-2000"},
        {"01-25-2000", {pgUp, enter, enter, enter}, "01-05-2000"},
        {"03-10-2000", {enter, pgDn, enter, enter}, "04-10-2000"},
        {"05-10-2000", {enter, pgUp, enter, enter}, "04-10-2000"},
        {"12-10-2000", {enter, up, enter, enter}, "01-10-2000"},
        {"06-15-1605", {enter, enter, pgDn, enter}, "06-15-1595"},
        {"06-15-2595", {enter, enter, pgUp, enter}, "06-15-2605"},
        // The year runs over the calendar's whole range, 1583 to 9999.
        {"06-15-1600", {enter, enter, down, enter}, "06-15-1599"},
        {"06-15-2600", {enter, enter, up, enter}, "06-15-2601"},
        {"06-15-1583", {enter, enter, down, enter}, "06-15-9999"},
        {"06-15-9999", {enter, enter, up, enter}, "06-15-1583"},
        // Esc finishes a field like Enter; other keys are ignored.
        {"06-15-2000", {up, esc, chr('x'), ext(scan::f4), down, esc, up, esc}, "05-16-2001"},
        // A day the month does not have gives the month's last day.
        {"02-31-1993", {enter, enter, enter}, "02-28-1993"},
        {"01-31-2001", {enter, up, enter, enter}, "02-28-2001"},
        {"01-30-2000", {enter, up, enter, enter}, "02-29-2000"},
        {"05-31-2000", {enter, pgUp, enter, enter}, "04-30-2000"},
        {"02-29-2000", {enter, enter, down, enter}, "02-28-1999"},
        // Ten past either end wraps by the range's span: 10005 - 8416, 1580 + 8416.
        {"06-15-9999", {enter, enter, enter}, "06-15-9999"},
        {"06-15-1583", {enter, enter, up, enter}, "06-15-1584"},
        {"06-15-9999", {enter, enter, down, enter}, "06-15-9998"},
        {"06-15-9995", {enter, enter, pgUp, enter}, "06-15-1589"},
        {"06-15-1590", {enter, enter, pgDn, enter}, "06-15-9996"},
    };
    for (const EntryCase& c : cases) {
        device.display.setGraphicsMode();
        drawMonthSheet(device, c.from, true, StepDirection::forward, FirstWeekday::montag);
        const double now = host.monotonicSeconds();
        for (std::size_t i = 0; i < c.keys.size(); ++i) host.pressAt(now + 0.5 + 0.1 * static_cast<double>(i), c.keys[i]);
        EXPECT_EQ(enterDate(device, c.from), c.to) << c.from;
        // The bar is gone from both pages.
        EXPECT_EQ(readGraphicsText(device.display, 1, 3, 15, 10), text(3, 15, 10)) << c.from;
        EXPECT_EQ(device.display.pixel(1, 70, 30), device.display.pixel(0, 70, 30)) << c.from;
    }
}

// 28 February 1993 was a Sunday; no sheet names a 31st of February.
struct EndOfJanuary : CalendarFixture {
    EndOfJanuary() : CalendarFixture({1993, 1, 31, 9, 0, 0, 0}) {}
};

TEST_F(EndOfJanuary, AMonthOnIsTheLastDayOfFebruary) {
    press(afterTitle, {ext(scan::f5), chr(chars::escape)});
    runCalendar(device);
    EXPECT_EQ(text(24, 38, 29), "Sonntag, der 28. Februar 1993");
}

TEST_F(CalendarFixture, F2EntersADateThroughTheKeyLoop) {
    // 01-01-2000 to 11-11-1918: day +10, month -2 by wrapping, year -82.
    std::vector<HostKey> keys = {ext(scan::f2), ext(scan::pageUp), chr(chars::enter), ext(scan::down),
                                 ext(scan::down), chr(chars::enter)};
    for (int i = 0; i < 8; ++i) keys.push_back(ext(scan::pageDown));
    keys.push_back(ext(scan::down));
    keys.push_back(ext(scan::down));
    keys.push_back(chr(chars::enter));
    keys.push_back(chr(chars::escape));
    press(afterTitle, keys);
    runCalendar(device);
    EXPECT_EQ(text(24, 38, 29), "Montag, der 11. November 1918");
}

}  // namespace

// A start date before 1583 is the one way to reach the calendar's message.
struct EarlySystemDate : CalendarFixture {
    EarlySystemDate() : CalendarFixture({1500, 6, 1, 9, 0, 0, 0}) {}
};

TEST_F(EarlySystemDate, EndsTheSuiteWithTheMessageAsAFailure) {
    int exitStatus = 0;
    try {
        runCalendar(device);
    } catch (const SuiteEnded& ended) {
        exitStatus = ended.exitStatus;
    }
    EXPECT_NE(exitStatus, 0) << "the suite could not do what was asked";
    EXPECT_LT(host.monotonicSeconds(), 10.0);
    EXPECT_EQ(readGraphicsText(device.display, device.display.shownPage(), 1, 1, 22), "Year is less than 1583");
}

namespace {

TEST(CalendarTitle, LetterColoursFollowTheirRule) {
    std::set<int> secondLetter;
    for (int seed = 0; seed < 3000; ++seed) {
        RandomGenerator random;
        random.seedRandom(seed * 28.8 + 0.37);
        const auto colours = titleLetterColours(random);
        EXPECT_EQ(colours[0], 11);
        for (int p = 0; p < 8; ++p) {
            EXPECT_GE(colours[p], 9);
            EXPECT_LE(colours[p], 14);
            if (p > 0) {
                EXPECT_NE(colours[p], colours[p - 1]) << seed;
            }
        }
        if (colours[4] != 14) {
            EXPECT_EQ(colours[5], 14) << seed;
        }
        secondLetter.insert(colours[1]);
    }
    EXPECT_EQ(secondLetter.size(), 5u) << "every colour but the first's turns up";
}

TEST(CalendarHelp, DissolveBlackensEveryTileOnce) {
    for (double seed : {0.0, 1234.56, 86399.99}) {
        RandomGenerator random;
        random.seedRandom(seed);
        std::set<std::pair<int, int>> tiles;
        for (const HelpTile& tile : dissolveOrder(random)) {
            EXPECT_TRUE(tile.across >= 0 && tile.across < 7 && tile.down >= 0 && tile.down < 5);
            tiles.insert({tile.across, tile.down});
        }
        EXPECT_EQ(tiles.size(), 35u) << seed;
    }
}

TEST(CalendarTitle, LettersStandAsOnePixelColumnsSixteenApart) {
    TestHost host;
    Device device(host);
    device.display.setGraphicsMode();
    drawMonthSheet(device, "01-01-2000", true, StepDirection::forward, FirstWeekday::montag);
    showCalendarTitle(device);
    const Display& display = device.display;
    EXPECT_EQ(display.shownPage(), 1);
    EXPECT_EQ(readGraphicsText(display, 0, 8, 6, 18), "Der ewige Kalender");
    for (int p = 0; p < 8; ++p) {
        std::set<int> ink;
        for (int r = 0; r < 7; ++r) {
            for (int w = 7; w >= 1; --w) {
                const bool set = (titleGlyphs[p][r] >> w) & 1;
                for (int page : {0, 1}) {
                    for (int dy : {0, 1}) {
                        const int colour = display.pixel(page, 252 - w + 16 * p, 109 + 2 * r + dy);
                        if (!set) {
                            EXPECT_EQ(colour, 0) << p << " " << r << " " << w;
                        } else {
                            ink.insert(colour);
                        }
                    }
                }
            }
        }
        ASSERT_EQ(ink.size(), 1u) << "letter " << p << " has one colour";
        if (p == 0) {
            EXPECT_EQ(*ink.begin(), 11);
        }
    }
}

}  // namespace
}  // namespace quendolin::testing
