// SPDX-License-Identifier: GPL-3.0-or-later
// The host hears of every screen the suite shows, in the order a learner
// meets them: through each program, its overlays and games, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "device/device.h"
#include "device/keyboard.h"
#include "menu/main_menu.h"
#include "support/test_host.h"

namespace quendolin {
namespace {

using testing::TestHost;
using enum ScreenKind;

constexpr HostKey character(std::uint8_t code) { return {HostKey::Kind::character, code}; }
constexpr HostKey extended(std::uint8_t code) { return {HostKey::Kind::extended, code}; }
constexpr HostKey enter = character(chars::enter);
constexpr HostKey escape = character(chars::escape);
constexpr HostKey other = character('x');

struct Step {
    HostKey key;
    ScreenKind shownAfter;
};

// The quiz's three questions (a level, a clock type, an answer mode moved on
// `modeSteps` times), the quiz itself, and ESC at once, which shows no card.
std::vector<Step> quizVisit(int modeSteps, ScreenKind quiz) {
    std::vector<Step> steps = {{extended(scan::f10), gameSettings}, {enter, gameSettings}, {enter, gameSettings},
                               {other, gameSettings}, {enter, gameSettings}};
    for (int i = 0; i < modeSteps; ++i) steps.push_back({other, gameSettings});
    steps.push_back({enter, quiz});
    steps.push_back({escape, clockScreen});
    return steps;
}

// Each key comes well after the screen before it has settled (cuckoo calls,
// the calendar's title), so every screen is announced before its key.
std::vector<Step> makeWalk() {
    std::vector<Step> walk = {
        {enter, clockScreen},
        {extended(scan::f1), clockHelp},
        {escape, clockScreen},
        {extended(scan::f2), timeBox},
        {enter, timeBox},
        {enter, clockScreen},
        // Stell die Uhr!: a level and a clock type, one wrong answer, the card.
        {extended(scan::f8), gameSettings},
        {other, gameSettings},
        {enter, gameSettings},
        {other, gameSettings},
        {enter, setTheClockGame},
        {enter, setTheClockGame},
        {other, setTheClockGame},
        {escape, reportCard},
        {other, clockScreen},
    };
    for (const auto& [modeSteps, quiz] : {std::pair{1, quizTyping}, std::pair{2, quizChoosing}}) {
        const std::vector<Step> visit = quizVisit(modeSteps, quiz);
        walk.insert(walk.end(), visit.begin(), visit.end());
    }
    const std::vector<Step> rest = {
        {escape, mainMenu},
        // The calendar: its title, the sheet, the date entry and the help.
        {other, mainMenu},
        {enter, calendar},
        {extended(scan::f2), dateEntry},
        {enter, dateEntry},
        {enter, dateEntry},
        {enter, calendar},
        {extended(scan::f1), pages},
        {other, pages},
        {other, pages},
        {other, calendar},
        {escape, mainMenu},
        // Mesurio, one on from the calendar the menu keeps marked: the menu,
        // the rate dialog, a table and its help.
        {other, mainMenu},
        {enter, conversionMenu},
        {extended(scan::f2), rateDialog},
        {enter, conversionMenu},
        {enter, conversionTable},
        {extended(scan::f1), pages},
        {other, pages},
        {other, conversionTable},
        {escape, conversionMenu},
        {escape, mainMenu},
    };
    walk.insert(walk.end(), rest.begin(), rest.end());
    return walk;
}

TEST(ScreensShown, EveryScreenIsAnnouncedWhenItsKeysStartToCount) {
    const std::vector<Step> walk = makeWalk();
    TestHost host;
    constexpr double secondsApart = 10.0;
    double at = 8.0;  // after the menu's cuckoo
    for (const Step& step : walk) host.pressAt(at += secondsApart, step.key);
    host.pressAt(at + secondsApart, escape);
    Device device(host);
    runMainMenu(device);

    // Screens that re-announce themselves after every key count once.
    std::vector<ScreenKind> shown;
    for (ScreenKind screen : host.screens()) {
        if (shown.empty() || shown.back() != screen) shown.push_back(screen);
    }
    std::vector<ScreenKind> expected = {mainMenu};
    for (const Step& step : walk) {
        if (expected.back() != step.shownAfter) expected.push_back(step.shownAfter);
    }
    // The calendar's title comes before its first sheet.
    const auto title = std::find(expected.begin(), expected.end(), calendar);
    expected.insert(title, pages);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace quendolin
