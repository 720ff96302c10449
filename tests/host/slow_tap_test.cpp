// SPDX-License-Identifier: GPL-3.0-or-later
// Taps as fingers and mice make them, the release a tenth of a second after
// the press, on every kind of screen, and the second click of a double click
// that ended a screen, run by the real program headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xAA0000;
constexpr std::uint32_t yellow = 0xFFFF55;

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Pressed and let go at one point a tenth of a second later.
std::string slowTap(int x, int y) {
    return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " + std::to_string(y) +
           " 0.1\nwait 0.3\n";
}

const std::string toClock = "key Enter\nwait 5\n";
const std::string toSheet = "wait 3\nkey Space Enter\nwait 2\ntap 600 200\nwait 1\n";
const std::string toMesurio = "wait 3\nkey Space Space Enter\nwait 0.5\n";
const std::string toFindTheDay = "wait 3.5\nkey Space Enter\nwait 7\nkey F8\nwait 0.5\n";
// "Stell die Uhr!" played blind to its card, every answer the hands as they stand.
const std::string blindSetTheClock = [] {
    std::string script = toClock + "key F8\nwait 1\n";
    for (const char* key : {"x", "x", "x", "x", "Enter", "x", "Enter"}) script += "key " + std::string(key) + "\nwait 0.2\n";
    for (int question = 1; question <= 20; ++question) script += "key Enter\nwait 1\nkey x\nwait 4\n";
    return script;
}();
// The quiz's panel by keys: "Alle Minuten", the 24-hour clock, and the answer mode.
std::string toQuiz(bool choosing) {
    std::string script = toClock + "key F10\nwait 1\n";
    for (const char* key : {"x", "x", "x", "x", "x", "Enter", "x", "x", "Enter", "x"}) script += "key " + std::string(key) + "\nwait 0.2\n";
    if (choosing) script += "key x\nwait 0.2\n";
    return script + "key Enter\nwait 1\n";
}

struct Case {
    const char* screen;
    std::string script;  // ends before the shot "after"
    std::function<std::string(const std::filesystem::path&)> read;  // from the run's folder
    std::string expected;
};

TEST(SlowTaps, ATapLetGoATenthLaterActsOnEveryKindOfScreen) {
    const auto graphics = [](int row, int column, int length) {
        return [=](const std::filesystem::path& run) {
            return trimmed(shotText(loadShot(run / "after.png"), row, column, length));
        };
    };
    const auto textMode = [](int row, int column, int length, std::uint32_t paper) {
        return [=](const std::filesystem::path& run) {
            return trimmed(shotTextModeText(loadShot(run / "after.png"), row, column, length, paper));
        };
    };
    const Case cases[] = {
        {"menu: the calendar's picture marks it", "wait 3\n" + slowTap(450, 60),
         [](const std::filesystem::path& run) {
             return std::string(loadShot(run / "after.png").at(535, 90) == yellow ? "marked" : "not marked");
         }, "marked"},
        {"clock: f2 in the legend opens the time box", toClock + slowTap(20, 77), graphics(2, 59, 1), "\x19"},
        {"time box: its down arrow", toClock + "key F2\nwait 0.5\n" + slowTap(467, 20), graphics(2, 63, 5), " 9.15"},
        {"clock help: the footer's PgDown", toClock + "key F1\nwait 1\n" + slowTap(280, 310), graphics(2, 70, 3), " 2"},
        {"set the clock's panel: a level, the clock type, Enter",
         toClock + "key F8\nwait 1\n" + slowTap(60, 175) + slowTap(460, 287) + "wait 0.2\n" + slowTap(60, 217) +
             slowTap(460, 287) + "wait 1\n",
         graphics(7, 2, 12), "Frage:  1"},
        {"set the clock: the answer box answers",
         toClock + "key F8\nwait 1\nkey x\nwait 0.2\nkey Enter\nwait 0.2\nkey x\nwait 0.2\nkey Enter\nwait 1\n" +
             slowTap(495, 287) + "wait 0.5\n",
         graphics(20, 50, 7), "Falsch!"},
        {"quiz, choosing: ESC = Aufhören ends it", toQuiz(true) + slowTap(420, 301) + "wait 1\n", graphics(5, 2, 10),
         "f1 = Hilfe"},
        {"quiz, typing: ESC = Aufhören ends it", toQuiz(false) + slowTap(420, 301) + "wait 1\n", graphics(5, 2, 10),
         "f1 = Hilfe"},
        {"report card: a tap goes back to the clock", blindSetTheClock + "shot card\n" + slowTap(300, 340) + "wait 1\n",
         [](const std::filesystem::path& run) {
             return trimmed(shotText(loadShot(run / "card.png"), 9, 20, 12)) + " | " +
                    trimmed(shotText(loadShot(run / "after.png"), 5, 2, 10));
         },
         "Richtig:  0 | f1 = Hilfe"},
        {"calendar's title page: a tap ends it", "wait 3\nkey Space Enter\nwait 2\n" + slowTap(600, 200) + "wait 1\n",
         graphics(24, 38, 30), "Sonntag, der 20. Dezember 2026"},
        {"calendar: a day", toSheet + slowTap(318, 233) + "wait 0.5\n", graphics(24, 36, 33),
         "Donnerstag, der 24. Dezember 2026"},
        {"date entry: its down arrow", toSheet + "key F2\nwait 0.5\n" + slowTap(84, 35) + "wait 0.3\n",
         graphics(3, 15, 10), "19.12.2026"},
        {"Mesurio's categories: Height", toMesurio + slowTap(50, 119) + "wait 0.3\n", textMode(9, 5, 6, red), "Height"},
        {"Mesurio's table: opened by a second tap, a row chosen",
         toMesurio + slowTap(50, 119) + "wait 0.3\n" + slowTap(50, 119) + "wait 0.3\n" + slowTap(400, 91) + "wait 0.3\n",
         textMode(7, 18, 8, red), "4 inches"},
        {"Mesurio's rate: the up arrow", toMesurio + "key F2\nwait 0.3\n" + slowTap(375, 216) + "wait 0.3\n",
         textMode(16, 17, 5, black), " 1.69"},
    };
    for (const Case& c : cases) {
        const HeadlessRun run = runHeadless(c.script + "shot after\n");
        ASSERT_EQ(run.exitStatus, 0) << c.screen << ": " << run.output;
        EXPECT_EQ(c.read(run.directory), c.expected) << c.screen;
    }
}

// The calendar game's panel and questions: "Enter = Start" starts, "f7
// Vorlesen" says the question, once.
TEST(SlowTaps, TheCalendarGameTakesSlowTaps) {
    const HeadlessRun run = runHeadless(toFindTheDay + slowTap(180, 188) + "wait 1\n" + slowTap(330, 7) + "wait 3\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(readSpeech(run.directory).size(), 1u) << "the game started and f7 said its question";
}

// A finger that wanders a little while it presses, as real ones do, still
// chooses the category and then opens its table.
TEST(SlowTaps, ASlowDragWithinACategoryOfMesurioIsATap) {
    const HeadlessRun run = runHeadless(toMesurio + "drag 40 117 62 122 0.6\nwait 0.3\nshot chosen\n"
                                        "drag 62 122 40 117 0.6\nwait 0.3\nshot opened\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "chosen.png"), 9, 5, 6, red), "Height");
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "opened.png"), 1, 18, 6, black), "inches");
}

// A double click on the clock's picture in the menu starts the clock; its
// second click, at the same spot, does not reach the clock's screen (where
// the dial turns into a drag). Half a second later, or somewhere else, a click is a click.
TEST(SlowTaps, TheSecondClickOfADoubleClickStaysOnTheScreenItEnded) {
    // The clock's picture is marked at the start: one click starts the clock,
    // whose legend's f2 lies where the menu's hint line is not.
    const HeadlessRun run = runHeadless("wait 3\nclick 20 77\nwait 0.2\nclick 20 77\nwait 3\nshot doubled\n"
                                        "click 20 77\nwait 0.3\nshot single\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotText(loadShot(run.directory / "doubled.png"), 6, 2, 10), "f2 = Zeit ")
        << "the clock is up, its time box not opened by the second click";
    EXPECT_EQ(shotText(loadShot(run.directory / "doubled.png"), 2, 59, 1), " ");
    EXPECT_EQ(shotText(loadShot(run.directory / "single.png"), 2, 59, 1), "\x19")
        << "a click after the double-click time opens the box";
}

}  // namespace
}  // namespace quendolin::testing
