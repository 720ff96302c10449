// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer through the device layer: taps on areas press their keys,
// drags hand their points on, and points outside every area reach nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "host/screen/pointer_place.h"
#include "support/test_host.h"

namespace quendolin {
namespace {

using Action = PointerEvent::Action;

struct PointerFixture : ::testing::Test {
    testing::TestHost host;
    Device device{host};
    Keyboard& keyboard = device.keyboard;

    void tap(int x, int y) {
        keyboard.pointer({Action::press, x, y});
        keyboard.pointer({Action::release, x, y});
    }
    std::vector<KeyPress> read() {
        std::vector<KeyPress> keys;
        while (keyboard.pendingKeys() > 0) keys.push_back(keyboard.pollKey());
        return keys;
    }
};

// Two cells of text side by side on row 3, and a drag area below them.
TEST_F(PointerFixture, TapsPressTheKeyOfTheAreaUnderThemAndNothingElse) {
    keyboard.addHitArea(cellArea(3, 2, 4, KeyPress::extended(scan::f4)));   // x 8-39, y 28-41
    keyboard.addHitArea(cellArea(3, 7, 4, KeyPress::character('+')));       // x 48-79
    struct Case {
        int x;
        int y;
        std::optional<KeyPress> key;
    };
    const Case cases[] = {
        {8, 28, KeyPress::extended(scan::f4)},   // first pixel of the first cell
        {39, 41, KeyPress::extended(scan::f4)},  // its last
        {7, 30, std::nullopt},                   // just left of it
        {40, 30, std::nullopt},                  // the blank cell between the entries
        {47, 30, std::nullopt},
        {48, 30, KeyPress::character('+')},
        {60, 27, std::nullopt},                  // the row above
        {60, 42, std::nullopt},                  // the row below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyboard.hitAreaAt(c.x, c.y).has_value(), c.key.has_value()) << c.x << "," << c.y;
        tap(c.x, c.y);
        const auto keys = read();
        if (c.key) {
            ASSERT_EQ(keys.size(), 1u) << c.x << "," << c.y;
            EXPECT_EQ(keys[0], *c.key) << c.x << "," << c.y;
        } else {
            EXPECT_TRUE(keys.empty()) << c.x << "," << c.y;
        }
    }
}

TEST_F(PointerFixture, APressLetGoOutsideItsAreaPressesNothing) {
    keyboard.addHitArea({10, 10, 20, 20, KeyPress::character(chars::enter)});
    keyboard.addHitArea({30, 10, 40, 20, KeyPress::character(chars::escape)});
    keyboard.pointer({Action::press, 15, 15});
    keyboard.pointer({Action::move, 35, 15});
    keyboard.pointer({Action::release, 35, 15});
    EXPECT_TRUE(read().empty()) << "slid from one entry to the next";
    keyboard.pointer({Action::press, 25, 15});
    keyboard.pointer({Action::release, 15, 15});
    EXPECT_TRUE(read().empty()) << "pressed between the entries";
}

TEST_F(PointerFixture, ADragHandsOnItsPointsWithOnlyTheLatestUnreadMove) {
    keyboard.addHitArea({100, 100, 200, 200, HitArea::handOnPointer()});
    keyboard.pointer({Action::press, 150, 150});
    keyboard.pointer({Action::move, 160, 150});
    keyboard.pointer({Action::move, 250, 300});  // goes on outside the area
    keyboard.pointer({Action::release, 251, 301});
    const auto keys = read();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], KeyPress::pointer(Action::press, 150, 150));
    EXPECT_EQ(keys[1], KeyPress::pointer(Action::move, 250, 300));
    EXPECT_EQ(keys[2], KeyPress::pointer(Action::release, 251, 301));
    // A move or a release with no press before it is nobody's.
    keyboard.pointer({Action::move, 150, 150});
    keyboard.pointer({Action::release, 150, 150});
    EXPECT_TRUE(read().empty());
}

TEST_F(PointerFixture, AScreenShownAnewReachesNothingUntilItAddsItsAreas) {
    keyboard.addHitArea({0, 0, 639, 349, KeyPress::character('x')});
    keyboard.pointer({Action::press, 5, 5});
    device.screenShown(ScreenKind::calendar);
    keyboard.pointer({Action::release, 5, 5});
    tap(5, 5);
    EXPECT_TRUE(read().empty());
    // A page that any key moves on moves on at a tap anywhere.
    device.screenShown(ScreenKind::pages);
    tap(639, 349);
    EXPECT_EQ(read(), std::vector<KeyPress>{KeyPress::character(chars::space)});
}

// A screen that draws itself again between a press and its release (a loop
// that shows its screen on every pass) keeps the tap; another screen takes
// neither the press nor what the pointer pressed on the screen before it.
TEST_F(PointerFixture, ARedrawKeepsThePressAndAnotherScreenDropsThePointersUnreadKeys) {
    const HitArea enter{10, 10, 20, 20, KeyPress::character(chars::enter)};
    const HitArea places{100, 100, 200, 200, HitArea::handOnPointer()};
    device.screenShown(ScreenKind::conversionMenu);
    keyboard.addHitArea(enter);
    keyboard.addHitArea(places);
    keyboard.pointer({Action::press, 15, 15});
    device.screenShown(ScreenKind::conversionMenu);
    keyboard.addHitArea(enter);
    keyboard.addHitArea(places);
    keyboard.pointer({Action::release, 15, 15});
    EXPECT_EQ(read(), std::vector<KeyPress>{KeyPress::character(chars::enter)});

    keyboard.pointer({Action::press, 150, 150});
    device.screenShown(ScreenKind::conversionMenu);
    keyboard.addHitArea(places);
    keyboard.pointer({Action::release, 150, 150});
    EXPECT_EQ(read(), (std::vector<KeyPress>{KeyPress::pointer(Action::press, 150, 150),
                                             KeyPress::pointer(Action::release, 150, 150)}));

    // Unread: a typed key, a tap's key and a drag's points; the next screen
    // keeps the typed key alone.
    keyboard.addHitArea(enter);
    keyboard.keyDown({HostKey::Kind::character, 'a'});
    host.setNow(10.0);
    tap(15, 15);
    tap(150, 150);
    device.screenShown(ScreenKind::conversionTable);
    EXPECT_EQ(read(), std::vector<KeyPress>{KeyPress::character('a')});
}

// The second click of a double click that ended a screen, near the first and
// within the double-click time, reaches nothing on the next screen; later,
// farther, or on the same screen, a click is a click.
TEST_F(PointerFixture, TheSecondClickOfADoubleClickStaysOffTheNextScreen) {
    struct Case {
        const char* what;
        double secondsBetween;
        int dx;
        bool screenChanged;
        bool taken;
    };
    const Case cases[] = {
        {"the second click on the next screen", 0.2, 0, true, false},
        {"a few pixels off", 0.4, Keyboard::doubleClickPixels, true, false},
        {"after the double-click time", 0.6, 0, true, true},
        {"farther off", 0.2, Keyboard::doubleClickPixels + 1, true, true},
        {"the same screen", 0.2, 0, false, true},
    };
    double now = 100.0;
    for (const Case& c : cases) {
        device.screenShown(ScreenKind::calendar);
        keyboard.addHitArea({0, 0, 100, 100, KeyPress::extended(scan::f5)});
        host.setNow(now);
        tap(50, 50);
        EXPECT_EQ(read(), std::vector<KeyPress>{KeyPress::extended(scan::f5)}) << c.what;
        if (c.screenChanged) {
            device.screenShown(ScreenKind::pages);
            keyboard.clearHitAreas();
            keyboard.addHitArea({0, 0, 639, 349, KeyPress::character(chars::space)});
        }
        host.setNow(now + c.secondsBetween);
        tap(50 + c.dx, 50);
        const auto keys = read();
        EXPECT_EQ(keys.size(), c.taken ? 1u : 0u) << c.what;
        now += 10.0;
        device.screenShown(ScreenKind::mainMenu);
    }
}

// The pointer moving over the screen, nothing pressed: over a key's entry
// the entry is highlighted and the host shows its pointing hand; over a
// screen's own places only the hand; a tap anywhere is no target.
TEST_F(PointerFixture, TheTargetUnderThePointerIsHighlightedAndPointedAt) {
    device.display.setGraphicsMode();
    keyboard.addHitArea({10, 10, 20, 20, KeyPress::character(chars::enter)});
    keyboard.addHitArea({100, 100, 200, 200, HitArea::handOnPointer()});
    keyboard.addHitArea({0, 0, 639, 349, KeyPress::character(chars::space)});
    struct Case {
        int x;
        int y;
        bool pointed;
        std::optional<PixelRect> highlighted;
    };
    const Case cases[] = {
        {15, 15, true, PixelRect{10, 10, 20, 20}},
        {150, 150, true, std::nullopt},
        {300, 300, false, std::nullopt},
        {20, 20, true, PixelRect{10, 10, 20, 20}},
        {-1, -1, false, std::nullopt},  // off the picture
    };
    for (const Case& c : cases) {
        keyboard.pointer({Action::move, c.x, c.y});
        keyboard.pause(0.01);
        EXPECT_EQ(host.overTarget(), c.pointed) << c.x << "," << c.y;
        const auto highlight = device.display.highlight();
        EXPECT_EQ(highlight.has_value(), c.highlighted.has_value()) << c.x << "," << c.y;
        if (highlight && c.highlighted) {
            EXPECT_EQ(highlight->area, *c.highlighted);
        }
    }
    EXPECT_TRUE(read().empty()) << "moves with nothing pressed press nothing";
    // A new screen with nothing under the pointer takes the highlight away.
    keyboard.pointer({Action::move, 15, 15});
    keyboard.pause(0.01);
    device.screenShown(ScreenKind::calendar);
    keyboard.pause(0.01);
    EXPECT_FALSE(device.display.highlight().has_value());
    EXPECT_FALSE(host.overTarget());
}

// Each legend entry runs from its key's name to its last letter, in cells.
// A screen's own places in an area that hands on the pointer: only a
// release on the place that was pressed is a tap, whatever the moves between.
TEST(TapTracker, ATapIsLetGoOnThePlaceItWasPressedOn) {
    struct Event {
        Action action;
        int place;
        int tapped;
    };
    struct Case {
        const char* what;
        int noPlace;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"pressed and let go on 3", 0, {{Action::press, 3, 0}, {Action::release, 3, 3}}},
        {"moved off and back", 0, {{Action::press, 3, 0}, {Action::move, 4, 0}, {Action::release, 3, 3}}},
        {"let go on another place", 0, {{Action::press, 3, 0}, {Action::release, 4, 0}}},
        {"pressed between places", 0, {{Action::press, 0, 0}, {Action::release, 0, 0}}},
        {"a drag does not count for the next press",
         0,
         {{Action::press, 3, 0}, {Action::release, 4, 0}, {Action::press, 4, 0}, {Action::release, 4, 4}}},
        {"places from 0, none -1", -1, {{Action::press, 0, -1}, {Action::release, 0, 0}}},
        {"none -1 let go elsewhere", -1, {{Action::press, 0, -1}, {Action::release, 2, -1}}},
    };
    for (const Case& c : cases) {
        TapTracker tap(c.noPlace);
        for (const Event& e : c.events) {
            EXPECT_EQ(tap.tapped(KeyPress::pointer(e.action, 10, 10), e.place), e.tapped) << c.what;
        }
    }
}

TEST(Legend, EntriesSpanTheirKeyNameAndText) {
    struct Entry {
        int firstColumn;
        int columns;
        KeyPress key;
    };
    struct Case {
        std::string_view text;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {" f1 Hilfe    f2 Datum       f4 Tag",
         {{2, 8, KeyPress::extended(scan::f1)}, {14, 8, KeyPress::extended(scan::f2)}, {29, 6, KeyPress::extended(scan::f4)}}},
        {"f6 = Minuten +/- 5", {{1, 18, KeyPress::extended(scan::f6)}}},
        {" +  = vorwärts"_cp, {{2, 13, KeyPress::character('+')}}},
        {"{ESC} = Aufhören"_cp, {{1, 16, KeyPress::character(chars::escape)}}},
        {"←┘ Enter = Antwort"_cp, {{1, 18, KeyPress::character(chars::enter)}}},
        {"f10 = Hilfe: an ", {{1, 15, KeyPress::extended(scan::f10)}}},
        {"f1 = Hilfe f2 = Datum", {{1, 10, KeyPress::extended(scan::f1)}, {12, 10, KeyPress::extended(scan::f2)}}},
        {"↑   PgUp"_cp, {{1, 1, KeyPress::extended(scan::up)}, {5, 4, KeyPress::extended(scan::pageUp)}}},
        {"Richtig    Falsch", {}},
        {"Stell die Uhr! ", {}},
    };
    for (const Case& c : cases) {
        const auto areas = legendAreas(4, 1, c.text);
        ASSERT_EQ(areas.size(), c.entries.size()) << c.text;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const HitArea expected = cellArea(4, c.entries[i].firstColumn, c.entries[i].columns, c.entries[i].key);
            EXPECT_EQ(areas[i].left, expected.left) << c.text << " entry " << i;
            EXPECT_EQ(areas[i].right, expected.right) << c.text << " entry " << i;
            EXPECT_EQ(areas[i].top, 42) << c.text;
            EXPECT_EQ(areas[i].bottom, 55) << c.text;
            EXPECT_EQ(areas[i].key, c.entries[i].key) << c.text << " entry " << i;
        }
    }
    // The text mode's cells are 16 pixels wide.
    const auto wide = legendAreas(21, 2, "f1   Help", 16);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].left, 16);
    EXPECT_EQ(wide[0].right, 16 + 9 * 16 - 1);
}

// The window's and the page's pointer on a picture scaled to 4:3 with borders.
TEST(PointerPlace, WindowPointsFallOnScreenPointsOrOnTheBorders) {
    // A 1000x600 window: the picture 800x600 with 100-pixel borders left and right.
    const PicturePlace place{100, 0, 800, 600};
    struct Case {
        Action action;
        double x;
        double y;
        std::optional<PointerEvent> expected;
    };
    const Case cases[] = {
        {Action::press, 100, 0, PointerEvent{Action::press, 0, 0}},
        {Action::press, 899.9, 599.9, PointerEvent{Action::press, 639, 349}},
        {Action::press, 500, 300, PointerEvent{Action::press, 320, 175}},
        {Action::press, 99, 300, std::nullopt},   // on the left border
        {Action::press, 900, 300, std::nullopt},  // on the right border
        {Action::move, 950, -20, PointerEvent{Action::move, 639, 0}},  // a drag goes on along the edge
        {Action::release, 20, 700, PointerEvent{Action::release, 0, 349}},
    };
    for (const Case& c : cases) {
        const auto got = pointerOnScreen(c.action, c.x, c.y, place);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.x << "," << c.y;
        if (!got) continue;
        EXPECT_EQ(got->x, c.expected->x) << c.x << "," << c.y;
        EXPECT_EQ(got->y, c.expected->y) << c.x << "," << c.y;
        EXPECT_EQ(got->action, c.action);
    }
}

}  // namespace
}  // namespace quendolin
