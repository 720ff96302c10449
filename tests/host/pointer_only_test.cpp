// SPDX-License-Identifier: GPL-3.0-or-later
// The suite used with the pointer alone, no key pressed: into each program
// from the menu, through its screens, back and out, run by the real program headless.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

constexpr std::uint32_t black = 0x000000;

std::string trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The menu's pictures: marked at a first tap, started at a second.
const std::string startCalendar = "wait 3\ntap 450 60\nwait 0.6\ntap 450 60\nwait 3\ntap 600 200\nwait 1\n";
const std::string startMesurio = "tap 450 190\nwait 0.6\ntap 450 190\nwait 0.5\n";
const std::string endSuite = "tap 470 342\nwait 1\nshot never\n";

// On 20 December 2026 the heading's "Dezember" stands in cells 34-41 of row 3
// (x 264-327), the year in 43-46 (x 336-367); row 1 holds the legend, the
// direction sign in cell 76 (x 600-607) and Esc in 78-80 (x 616-639).
TEST(PointerOnly, TheCalendarsHeadingSignAndEscAnswerTaps) {
    const HeadlessRun run = runHeadless(startCalendar + "shot sheet\ntap 300 35\nwait 0.5\nshot month\n"
                                        "tap 604 7\nwait 0.3\nshot sign\ntap 350 35\nwait 0.5\nshot year\n"
                                        "tap 604 7\nwait 0.3\nshot forward\ntap 628 7\nwait 2\nshot menu\n" + endSuite);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot sheet = loadShot(run.directory / "sheet.png");
    EXPECT_EQ(shotText(sheet, 1, 1, 80),
              "f1 Hilfe  f2 Datum  f4 Tag  f5 Monat  f6 Jahr  f7 H\x94ren  f8 Finde den Tag! + Esc");
    EXPECT_EQ(trimmed(shotText(sheet, 3, 5, 70)), "Dezember 2026");
    EXPECT_EQ(trimmed(shotText(loadShot(run.directory / "month.png"), 3, 5, 70)), "Januar 2027")
        << "the month's name steps the month";
    EXPECT_EQ(shotText(loadShot(run.directory / "sign.png"), 1, 76, 1), "-") << "the sign turns the direction";
    EXPECT_EQ(trimmed(shotText(loadShot(run.directory / "year.png"), 3, 5, 70)), "Januar 2026")
        << "the year steps the year, backwards now";
    EXPECT_EQ(shotText(loadShot(run.directory / "forward.png"), 1, 76, 1), "+") << "and back again";
    EXPECT_EQ(shotText(loadShot(run.directory / "menu.png"), 23, 32, 13), "(version 1.0)") << "Esc went back";
    EXPECT_TRUE(loadShot(run.directory / "never.png").empty()) << "Esc = Ende ended the suite";
}

// "Finde den Tag!" from the legend's f8 (cells 58-74, x 456-591); its panel's
// "ESC = zurück" (cells 45-56 of row 14) goes back to the sheet.
TEST(PointerOnly, TheCalendarsF8OpensTheGameWhosePanelGoesBack) {
    const HeadlessRun run = runHeadless(startCalendar + "tap 520 7\nwait 1\nshot panel\ntap 400 188\nwait 1\nshot back\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotText(loadShot(run.directory / "panel.png"), 14, 22, 13), "Enter = Start");
    const Shot back = loadShot(run.directory / "back.png");
    EXPECT_EQ(shotText(back, 1, 1, 8), "f1 Hilfe");
    EXPECT_EQ(trimmed(shotText(back, 3, 5, 70)), "Dezember 2026");
}

// Mesurio in text mode (cells 16x14): a category on rows 5, 7, … 15, the key
// block's "Esc  Back" on row 25 (x 16-159).
TEST(PointerOnly, MesurioOpensOneTableThenAnotherAndGoesBack) {
    const HeadlessRun run = runHeadless("wait 3\n" + startMesurio + "tap 50 119\nwait 0.6\ntap 50 119\nwait 0.3\nshot height\n"
                                        "tap 50 147\nwait 0.3\nshot weight\ntap 60 343\nwait 0.6\nshot categories\n"
                                        "tap 60 343\nwait 2\nshot menu\n" + endSuite);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "height.png"), 1, 18, 6, black), "inches");
    const Shot weight = loadShot(run.directory / "weight.png");
    EXPECT_EQ(trimmed(shotTextModeText(weight, 1, 16, 25, black)), "pounds      kilograms")
        << "a tap on another category opens its table";
    EXPECT_EQ(trimmed(shotTextModeText(weight, 25, 2, 9, 0xAA0000)), "Esc  Back");
    EXPECT_EQ(trimmed(shotTextModeText(loadShot(run.directory / "categories.png"), 1, 16, 25, black)), "")
        << "Esc  Back closed the table";
    EXPECT_EQ(shotText(loadShot(run.directory / "menu.png"), 23, 32, 13), "(version 1.0)");
    EXPECT_TRUE(loadShot(run.directory / "never.png").empty());
}

// "Stell die Uhr!" from the menu to its card and out, by the pointer alone:
// the clock started by a click on its marked picture, the game by its legend
// entry, the panel by its boxes and Enter line; each question answered by a
// tap on the answer box with the hands at twelve (right for twelve o'clock,
// wrong otherwise, when a tap where nothing is goes on).
TEST(PointerOnly, SetTheClockFromTheMenuToTheCardAndOut) {
    std::string script = "wait 3\nclick 150 200\nwait 5\ntap 40 147\nwait 1\ntap 60 119\nwait 0.6\ntap 60 217\nwait 0.6\n"
                         "tap 460 287\nwait 1\n";
    for (int question = 1; question <= 20; ++question) script += "tap 495 287\nwait 3\ntap 630 150\nwait 1\n";
    script += "shot card\ntap 300 340\nwait 1\nshot clock\ntap 40 175\nwait 3\nshot menu\n" + endSuite;
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(shotText(card, 13, 20, 9), "Ergebnis:") << "the report card after twenty questions";
    EXPECT_EQ(shotText(loadShot(run.directory / "clock.png"), 5, 2, 10), "f1 = Hilfe");
    EXPECT_EQ(shotText(loadShot(run.directory / "menu.png"), 23, 32, 13), "(version 1.0)");
    EXPECT_TRUE(loadShot(run.directory / "never.png").empty());
}

// "Finde den Tag!" from the calendar's legend to its card and back to the
// menu: "Enter = Start", then "Enter Antwort" (x 136-239 of row 1) for each
// question, a tap right of the sheet's cells going on after a wrong one.
TEST(PointerOnly, FindTheDayFromTheSheetToTheCardAndOut) {
    std::string script = startCalendar + "tap 520 7\nwait 1\ntap 180 188\nwait 1\n";
    for (int question = 1; question <= 20; ++question) script += "tap 180 7\nwait 2\ntap 632 200\nwait 1.5\n";
    script += "shot card\ntap 300 340\nwait 1\nshot sheet\ntap 628 7\nwait 3\nshot menu\n" + endSuite;
    const HeadlessRun run = runHeadless(script);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotText(loadShot(run.directory / "card.png"), 13, 20, 9), "Ergebnis:");
    EXPECT_EQ(shotText(loadShot(run.directory / "sheet.png"), 1, 1, 8), "f1 Hilfe");
    EXPECT_EQ(shotText(loadShot(run.directory / "menu.png"), 23, 32, 13), "(version 1.0)");
    EXPECT_TRUE(loadShot(run.directory / "never.png").empty());
}

// The pixels of `colour` in the cells (8x14, or 16x14 in the text mode) from
// (row, column) on, `columns` wide.
int inkOf(const Shot& shot, std::uint32_t colour, int row, int column, int columns, int cellPixels = 8) {
    int count = 0;
    for (int y = (row - 1) * 14; y < row * 14; ++y) {
        for (int x = (column - 1) * cellPixels; x < (column - 1 + columns) * cellPixels; ++x) count += shot.at(x, y) == colour;
    }
    return count;
}

// The entry under the pointer, nothing pressed, is drawn in yellow (over
// white, light cyan and the text mode's red alike), and only while the
// pointer is over it.
TEST(PointerOnly, TheEntryUnderThePointerIsDrawnHighlighted) {
    constexpr std::uint32_t yellow = 0xFFFF55;
    const HeadlessRun clock = runHeadless("key Enter\nwait 5\nmove 40 63\nwait 0.2\nshot over\nmove 400 200\nwait 0.2\nshot off\n");
    ASSERT_EQ(clock.exitStatus, 0) << clock.output;
    const Shot over = loadShot(clock.directory / "over.png");
    EXPECT_GT(inkOf(over, yellow, 5, 2, 10), 40) << "f1 = Hilfe highlighted";
    EXPECT_EQ(inkOf(over, yellow, 6, 2, 17), 0) << "f2 = Zeit stellen not";
    EXPECT_EQ(inkOf(loadShot(clock.directory / "off.png"), yellow, 5, 2, 10), 0) << "the pointer moved off it";

    const HeadlessRun sheet = runHeadless(startCalendar + "move 628 7\nwait 0.3\nshot esc\nmove 300 200\nwait 0.3\nshot day\n");
    ASSERT_EQ(sheet.exitStatus, 0) << sheet.output;
    EXPECT_GT(inkOf(loadShot(sheet.directory / "esc.png"), yellow, 1, 78, 3), 10) << "the legend's Esc";
    EXPECT_EQ(inkOf(loadShot(sheet.directory / "esc.png"), yellow, 1, 1, 74), 0);
    EXPECT_EQ(inkOf(loadShot(sheet.directory / "day.png"), yellow, 1, 1, 80), 0) << "a day is pointed at, not highlighted";

    const HeadlessRun mesurio = runHeadless("wait 3\n" + startMesurio + "move 60 343\nwait 0.3\nshot back\n");
    ASSERT_EQ(mesurio.exitStatus, 0) << mesurio.output;
    EXPECT_GT(inkOf(loadShot(mesurio.directory / "back.png"), yellow, 25, 2, 9, 16), 40) << "Esc  Back in the text mode";
}

}  // namespace
}  // namespace quendolin::testing
