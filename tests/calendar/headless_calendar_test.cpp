// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, headless: from the menu into the calendar and back.
#include <gtest/gtest.h>

#include <string>

#include "record/record_file.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

constexpr std::uint32_t lightCyan = 0x55FFFF;

// A calendar left open over midnight answers with the new day while it shows
// the day it started with; a day the learner chose stays.
TEST(HeadlessCalendar, TheSheetOfTodayMovesOnAtMidnight) {
    const std::string open = "wait 3.5\nkey Space Enter\nwait 8\nshot before\n";
    const HeadlessRun today = runHeadless(open + "wait 40\nshot after\n", "2026-12-20 23:59:30.00");
    ASSERT_EQ(today.exitStatus, 0) << today.output;
    EXPECT_EQ(shotText(loadShot(today.directory / "before.png"), 24, 38, 30), "Sonntag, der 20. Dezember 2026");
    const Shot after = loadShot(today.directory / "after.png");
    EXPECT_EQ(shotText(after, 24, 38, 29), "Montag, der 21. Dezember 2026");
    EXPECT_EQ(shotText(after, 23, 41, 24), "Der Wievielte ist heute?");

    const HeadlessRun chosen = runHeadless(open + "key F4\nwait 40\nshot after\n", "2026-12-20 23:59:30.00");
    ASSERT_EQ(chosen.exitStatus, 0) << chosen.output;
    EXPECT_EQ(shotText(loadShot(chosen.directory / "after.png"), 24, 38, 29), "Montag, der 21. Dezember 2026");
    const HeadlessRun back = runHeadless(open + "key - F4\nwait 40\nshot after\n", "2026-12-20 23:59:30.00");
    ASSERT_EQ(back.exitStatus, 0) << back.output;
    EXPECT_EQ(shotText(loadShot(back.directory / "after.png"), 24, 38, 30), "Samstag, der 19. Dezember 2026");
}

TEST(HeadlessCalendar, TitleSheetDateEntryHelpAndBack) {
    const HeadlessRun run = runHeadless(
        "wait 3.5\nkey Space Enter\nwait 3\nshot title\nwait 3\nshot sheet\n"
        "key F2\nwait 0.5\nshot entry\nkey PgUp Enter Down Enter PgDn Enter\nwait 0.3\nshot entered\n"
        "key F1\nwait 2\nshot help1\nkey Space\nwait 0.3\nshot help2\nkey Space\nwait 0.3\nshot help3\n"
        "key Space\nwait 0.3\nshot back\n"
        "key Esc\nwait 4\nshot menu\n",
        "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const Shot title = loadShot(run.directory / "title.png");
    EXPECT_EQ(shotText(title, 8, 6, 18), "Der ewige Kalender");
    EXPECT_EQ(title.at(245, 109), lightCyan) << "the first letter's top left";
    EXPECT_EQ(title.at(100, 95), 0xFFFFFFu) << "the white panel";

    const Shot sheet = loadShot(run.directory / "sheet.png");
    EXPECT_EQ(shotText(sheet, 3, 34, 13), "Dezember 2026");
    EXPECT_EQ(shotText(sheet, 24, 38, 30), "Sonntag, der 20. Dezember 2026");

    const Shot entry = loadShot(run.directory / "entry.png");
    EXPECT_EQ(shotText(entry, 3, 10, 3), " \x19 ");
    EXPECT_EQ(shotText(entry, 3, 15, 10), "TT.MM.JJJJ");
    EXPECT_EQ(shotText(entry, 3, 26, 3), " \x18 ");
    EXPECT_EQ(entry.at(66, 26), 0xFFFF55u) << "the yellow bar";

    const Shot entered = loadShot(run.directory / "entered.png");
    EXPECT_EQ(shotText(entered, 3, 34, 13), "November 2016");
    EXPECT_EQ(shotText(entered, 24, 38, 31), "Mittwoch, der 30. November 2016");

    const Shot help1 = loadShot(run.directory / "help1.png");
    EXPECT_EQ(shotText(help1, 8, 34, 11), "Help Screen");
    // The calendar starts in 1583.
    EXPECT_EQ(shotText(help1, 10, 3, 74),
              "  Monavero is a perpetual calendar for dates after 1582, which can be used");

    // The second page: every key of the sheet in one list, one to a line,
    // each meaning in the same column; the date entry's fields in the order
    // it takes them.
    const Shot help2 = loadShot(run.directory / "help2.png");
    EXPECT_EQ(shotText(help2, 10, 3, 75), "  To use Monavero:" + std::string(57, ' '));
    EXPECT_EQ(shotText(help2, 11, 3, 75), std::string(75, ' '));
    const char* const keys[] = {"f1", "f2", "f4", "f5", "f6", "+ / -", "f7", "f8", "f9", "Esc"};
    for (int row = 12; row <= 21; ++row) {
        std::string key = keys[row - 12];
        key.resize(6, ' ');
        EXPECT_EQ(shotText(help2, row, 3, 11), "   " + key + (key[0] == ' ' ? "  " : "= ")) << "row " << row;
    }
    EXPECT_EQ(shotText(help2, 13, 14, 64), "Set any date (Datum): day, month, year in turn, arrows and Enter");
    EXPECT_EQ(shotText(help2, 20, 14, 61), "First day of the week: Montag (as in Germany) or Sonntag (US)");
    EXPECT_EQ(shotText(help2, 21, 14, 16), "Back to the menu");
    EXPECT_EQ(help2.at(9, 200), 0xFFFF55u) << "the yellow outline";

    // The third page: the chosen day (30 November 2016, a Wednesday) in its
    // forms, and the week as Germany has it.
    const Shot help3 = loadShot(run.directory / "help3.png");
    EXPECT_EQ(shotText(help3, 10, 3, 27), "  The chosen day in German:");
    EXPECT_EQ(shotText(help3, 12, 3, 50), "  In use:       am Mittwoch, dem 30. November 2016");
    EXPECT_EQ(shotText(help3, 13, 3, 37), "  In a letter:  den 30. November 2016");
    EXPECT_EQ(shotText(help3, 14, 3, 26), "  In numbers:   der 30.11.");
    EXPECT_EQ(shotText(help3, 16, 3, 71), "  The week:     Germany begins it on Montag, as DIN 1355-1 and ISO 8601");

    const Shot back = loadShot(run.directory / "back.png");
    EXPECT_EQ(back.rgb, entered.rgb) << "the sheet comes back unchanged";

    const Shot menu = loadShot(run.directory / "menu.png");
    EXPECT_EQ(shotText(menu, 4, 66, 8), "Monavero");
}

// The week from Montag, as on German calendars; f9 turns it to start on
// Sonntag, which the run keeps when the calendar is left and entered again
// and the record keeps for the next start. 20 December 2026 is a Sunday:
// its cell is the last of week row 3 from Montag, the first of week row 4
// from Sonntag.
TEST(HeadlessCalendar, TheWeekStartsOnMontagAndF9KeepsSonntagInTheRecord) {
    RecordFolder folder;
    const std::string record = "--record '" + (folder.path / "record.sqlite3").string() + "'";
    const std::string open = "wait 3.5\nkey Space Enter\nwait 8\n";
    const HeadlessRun chose = runHeadless(
        open + "shot montag\nkey F9\nwait 0.5\nshot sonntag\nkey Esc\nwait 4\nkey Enter\nwait 8\nshot again\n"
               "key F1\nwait 2\nkey Space\nwait 0.3\nkey Space\nwait 0.3\nshot help3\n",
        "2026-12-20 10:15:00.00", record);
    ASSERT_EQ(chose.exitStatus, 0) << chose.output;
    const std::string sundayHeader = "  Sonntag    Montag    Dienstag   Mittwoch  Donnerstag  Freitag    Samstag";
    const auto chosenCell = [](const Shot& shot, int column, int week) {
        return shot.at(88 * column - 73, 42 * (week - 1) + 88) == 0x0000AAu;
    };
    const Shot montag = loadShot(chose.directory / "montag.png");
    EXPECT_EQ(shotText(montag, 5, 3, 20), "  Montag    Dienstag");
    EXPECT_TRUE(chosenCell(montag, 7, 3));
    const Shot sonntag = loadShot(chose.directory / "sonntag.png");
    EXPECT_EQ(shotText(sonntag, 5, 14, 63), sundayHeader.substr(11)) << "Sonntag, in blue, begins the week";
    EXPECT_TRUE(chosenCell(sonntag, 1, 4));
    EXPECT_EQ(shotText(sonntag, 24, 38, 30), "Sonntag, der 20. Dezember 2026");
    EXPECT_EQ(loadShot(chose.directory / "again.png").rgb, sonntag.rgb) << "the week outlives the visit";
    EXPECT_EQ(shotText(loadShot(chose.directory / "help3.png"), 17, 3, 53),
              "                have it; the United States on Sonntag");

    RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
    ASSERT_TRUE(opening.file) << opening.refusal;
    EXPECT_EQ(opening.file->setting("first-weekday"), "sonntag");
    opening.file.reset();

    const HeadlessRun next = runHeadless(open + "shot sheet\nkey F9\nwait 0.5\nshot back\n", "2026-12-20 10:15:00.00",
                                         record);
    ASSERT_EQ(next.exitStatus, 0) << next.output;
    EXPECT_EQ(loadShot(next.directory / "sheet.png").rgb, sonntag.rgb) << "read back at the next start";
    EXPECT_EQ(loadShot(next.directory / "back.png").rgb, montag.rgb) << "f9 turns it back";
    RecordOpening reopened = RecordFile::open(folder.path / "record.sqlite3");
    ASSERT_TRUE(reopened.file) << reopened.refusal;
    EXPECT_EQ(reopened.file->setting("first-weekday"), "montag");

    const HeadlessRun unkept = runHeadless(open + "shot sheet\n", "2026-12-20 10:15:00.00");
    ASSERT_EQ(unkept.exitStatus, 0) << unkept.output;
    EXPECT_EQ(loadShot(unkept.directory / "sheet.png").rgb, montag.rgb) << "without a record, Montag";
}

// 1 December 2026 is a Tuesday: day 24, a Thursday, lies in week row 4,
// column 4 of a week from Montag, whose cell's lines run at x 274 and 362,
// y 212 and 254.
TEST(HeadlessCalendar, ATappedDayIsChosenWithItsSentence) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Enter\nwait 2\ntap 600 200\nwait 1\nshot sheet\n"
        "tap 274 233\ntap 318 212\ntap 600 65\nwait 0.5\nshot lines\n"
        "tap 318 233\nwait 0.5\nshot day\ndrag 318 233 412 233\nwait 0.5\nshot slid\n"
        "tap 20 5\nwait 2\nshot help\n",
        "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string today = "Sonntag, der 20. Dezember 2026";
    EXPECT_EQ(shotText(loadShot(run.directory / "sheet.png"), 24, 38, 30), today) << "a tap ends the title page";
    EXPECT_EQ(shotText(loadShot(run.directory / "lines.png"), 24, 38, 30), today)
        << "the cell's lines and the weekday header choose nothing";
    EXPECT_EQ(shotText(loadShot(run.directory / "day.png"), 24, 36, 33), "Donnerstag, der 24. Dezember 2026");
    EXPECT_EQ(shotText(loadShot(run.directory / "slid.png"), 24, 36, 33), "Donnerstag, der 24. Dezember 2026")
        << "pressed on one day and let go on the next chooses neither";
    EXPECT_EQ(shotText(loadShot(run.directory / "help.png"), 8, 34, 11), "Help Screen")
        << "f1 Hilfe in the legend opens the help";
}

// The date entry's bar: the down arrow in cells 10-12 of row 3 (x 72-95),
// the black field x 105-195 finishing a field as Enter does, the up arrow
// in cells 26-28 (x 200-223); the yellow between reaches nothing.
TEST(HeadlessCalendar, TheDateEntrysArrowsAndFieldAnswerTaps) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Enter\nwait 2\ntap 600 200\nwait 1\nkey F2\nwait 0.5\ntap 84 35\nwait 0.3\nshot down\n"
        "tap 100 35\ntap 197 35\ntap 84 35\nwait 0.3\nshot gap\ntap 150 35\ntap 210 35\nwait 0.3\nshot month\n"
        "tap 150 35\ntap 150 35\nwait 1\nshot sheet\n",
        "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(shotText(loadShot(run.directory / "down.png"), 3, 15, 10), "19.12.2026") << "the down arrow counts down";
    EXPECT_EQ(shotText(loadShot(run.directory / "gap.png"), 3, 15, 10), "18.12.2026") << "still the day field";
    EXPECT_EQ(shotText(loadShot(run.directory / "month.png"), 3, 15, 10), "18.01.2026")
        << "the field went on to the month; the up arrow counts up, from December round to January";
    EXPECT_EQ(shotText(loadShot(run.directory / "sheet.png"), 24, 38, 30), " Sonntag, der 18. Januar 2026 ");
}

}  // namespace
}  // namespace quendolin::testing
