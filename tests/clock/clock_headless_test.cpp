// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, headless, from the main menu into the clock.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

constexpr int cuckooHz = 1175;

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string textAt(const Shot& shot, int row, int column, int length) {
    return trimmed(shotText(shot, row, column, length));
}

int callsFrom(const std::vector<ToneRow>& tones, double fromSeconds) {
    int calls = 0;
    for (const ToneRow& tone : tones) calls += tone.kind == "note" && tone.hz == cuckooHz && tone.start >= fromSeconds;
    return calls;
}

TEST(HeadlessClock, EnterInTheMenuBuildsTheClockAtTheComputersTime) {
    const HeadlessRun run = runHeadless("key Enter\nwait 5\nshot built\nwait 7\nshot later\n", "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot built = loadShot(run.directory / "built.png");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(textAt(built, 2, 5, 11), "Vormittag");
    EXPECT_EQ(textAt(built, 2, 62, 8), " 10.15");
    EXPECT_EQ(textAt(built, 2, 76, 1), "+");
    EXPECT_EQ(textAt(built, 5, 58, 9), "Tickolino");
    const std::array<std::pair<int, std::string>, 5> sentences = {{
        {8, "Es ist zehn"}, {10, "Uhr f\x81nfzehn."}, {12, "oder"}, {14, "Viertel nach"}, {16, "zehn."}}};
    for (const auto& [row, text] : sentences) EXPECT_EQ(textAt(built, row, 56, 24), text) << row;
    const std::array<std::pair<int, std::string>, 5> legend = {{
        {5, "f1 = Hilfe"}, {7, "f3 = Zur\x81" "ckstellen"}, {13, "{ESC} = Aufh\x94ren"}, {14, "f7 = Vorlesen"},
        {17, "\x1B\xD9 Enter = Kuckuck"}}};
    for (const auto& [row, text] : legend) EXPECT_EQ(textAt(built, row, 2, 19), text) << row;
    EXPECT_NE(textAt(built, 20, 7, 21), "") << "credits while the screen is new";
    EXPECT_EQ(callsFrom(readTones(run.directory), 0.0), 2) << "the menu's call and one for the quarter";

    const Shot later = loadShot(run.directory / "later.png");
    EXPECT_EQ(textAt(later, 20, 7, 21), "");
    EXPECT_EQ(textAt(later, 21, 50, 25), "");
}

// Entering the clock at noon: the screen is in view at once and the cuckoo
// calls twelve times over it, not over a black screen.
TEST(HeadlessClock, AtNoonTheScreenIsInViewBeforeTheCuckooCalls) {
    const HeadlessRun run =
        runHeadless("wait 3\nkey Enter\nwait 0.05\nshot first\nwait 5\nshot calling\nwait 15\n", "2026-12-20 12:00:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    double firstNote = -1;
    for (const ToneRow& tone : readTones(run.directory)) {
        if (tone.kind == "note" && tone.start >= 3.0 && firstNote < 0) firstNote = tone.start;
    }
    EXPECT_GE(firstNote, 3.05) << "the first note comes after the first shot";
    EXPECT_EQ(callsFrom(readTones(run.directory), 3.0), 12);
    for (const char* name : {"first", "calling"}) {
        const Shot shot = loadShot(run.directory / (std::string(name) + ".png"));
        EXPECT_EQ(textAt(shot, 5, 2, 19), "f1 = Hilfe") << name;
        EXPECT_EQ(textAt(shot, 2, 62, 8), " 12.00") << name;
        EXPECT_EQ(textAt(shot, 8, 56, 24), "Es ist zw\x94lf") << name;
    }
}

// The help box over every minute of an hour, as the running clock reaches
// it: nothing of the sentences beside it, however long they run (10:37 has
// "siebenunddreißig." and "Minuten"), on its first page or the next.
TEST(HeadlessClock, HelpLeavesNothingOfTheSentencesBesideItsBox) {
    // The clock moves on a minute every 60 s from its build; the help opens
    // 20 s after each step, clear of the quarters' calls.
    std::string script = "key Enter\nwait 20\n";
    for (int minute = 0; minute < 60; ++minute) {
        const std::string n = std::to_string(minute);
        script += "shot clock" + n + "\nkey F1\nwait 1\nshot help" + n + "\nkey PgDn\nwait 0.5\nshot next" + n +
                  "\nkey Esc\nwait 58.5\n";
    }
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:00:30.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (int minute = 0; minute < 60; ++minute) {
        const Shot clock = loadShot(run.directory / ("clock" + std::to_string(minute) + ".png"));
        ASSERT_EQ(textAt(clock, 2, 62, 8), " 10." + std::string(minute < 10 ? "0" : "") + std::to_string(minute));
        for (const std::string kind : {"help", "next"}) {
            const Shot shot = loadShot(run.directory / (kind + std::to_string(minute) + ".png"));
            ASSERT_FALSE(shot.empty()) << kind << minute;
            EXPECT_EQ(textAt(shot, 2, 5, 40), "                          Help Screen") << kind << minute;
            int ink = 0;
            for (int y = 95; y <= 230; ++y) {
                for (int x = 592; x <= 639; ++x) ink += shot.at(x, y) != 0;
            }
            EXPECT_EQ(ink, 0) << "pixels of the sentences beside the help box at 10:" << minute << " (" << kind << ")";
        }
    }
}

TEST(HeadlessClock, FiveStepOntoTheFullHourCallsTenTimes) {
    const HeadlessRun run = runHeadless("key Enter\nwait 5\nkey F5\nwait 16\nshot ten\n", "2026-12-20 09:59:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot ten = loadShot(run.directory / "ten.png");
    EXPECT_EQ(textAt(ten, 2, 62, 8), " 10.00");
    EXPECT_EQ(textAt(ten, 8, 56, 24), "Es ist zehn");
    EXPECT_EQ(textAt(ten, 10, 56, 24), "Uhr.");
    EXPECT_EQ(textAt(ten, 14, 56, 24), "zehn Uhr.");
    const auto tones = readTones(run.directory);
    EXPECT_EQ(callsFrom(tones, 5.0), 10);
    std::vector<double> starts;
    for (const ToneRow& tone : tones) {
        if (tone.hz == cuckooHz && tone.start >= 5.0) starts.push_back(tone.start);
    }
    ASSERT_EQ(starts.size(), 10u);
    EXPECT_NEAR(starts[9] - starts[0], 9 * (0.5 + 10 / 18.2), 0.01);
}

TEST(HeadlessClock, MinusStepsBackUntilAGameRebuildsTheScreen) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 4\nkey -\nwait 0.5\nshot minus\nkey F4\nwait 1\nshot back\nkey F8\nwait 1\nkey Esc\nwait 2\nshot rebuilt\n",
        "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot minus = loadShot(run.directory / "minus.png");
    EXPECT_EQ(textAt(minus, 2, 76, 1), "-");
    const Shot back = loadShot(run.directory / "back.png");
    EXPECT_EQ(textAt(back, 2, 62, 8), " 9.16");
    EXPECT_EQ(textAt(back, 2, 76, 1), "-");
    const Shot rebuilt = loadShot(run.directory / "rebuilt.png");
    EXPECT_EQ(textAt(rebuilt, 2, 62, 8), " 10.16") << "back at the computer's time";
    EXPECT_EQ(textAt(rebuilt, 2, 76, 1), "+");
    EXPECT_NE(textAt(rebuilt, 20, 7, 21), "") << "the credits of a fresh screen";
}

TEST(HeadlessClock, TimeBoxWrapsBothFieldsAndSetsTheClock) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 4\nkey F2\nwait 0.5\nkey Down\nwait 0.5\nshot hour\nkey Esc Up\nwait 0.5\nshot minute\n"
        "key Enter\nwait 16\nshot set\n",
        "2026-12-20 00:59:10.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot hour = loadShot(run.directory / "hour.png");
    EXPECT_EQ(textAt(hour, 2, 63, 5), "23.59");
    const Shot minute = loadShot(run.directory / "minute.png");
    EXPECT_EQ(textAt(minute, 2, 63, 5), "23.00") << "Esc ends the hour field like Enter";
    const Shot set = loadShot(run.directory / "set.png");
    EXPECT_EQ(textAt(set, 1, 57, 17), "");
    EXPECT_EQ(textAt(set, 2, 57, 17), "      23.00");
    int yellow = 0;
    for (int y = 10; y <= 31; ++y)
        for (int x = 450; x <= 580; ++x) yellow += set.at(x, y) == 0xFFFF55u;
    EXPECT_EQ(yellow, 0) << "the time box is gone";
    EXPECT_EQ(textAt(set, 8, 56, 24), "Es ist dreiundzwanzig");
    EXPECT_EQ(textAt(set, 2, 5, 11), "Abend");
    EXPECT_EQ(callsFrom(readTones(run.directory), 5.0), 11);
}

TEST(HeadlessClock, HelpPagesShowTheirIllustrationsAndReturnToTheClock) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 3\nkey F4\nwait 6\nshot before\nkey F1\nwait 1\nshot page1\nkey PgDn PgDn\nwait 0.5\n"
        "shot page3\nkey PgDn PgDn PgDn\nwait 0.5\nshot page6\nkey PgDn PgDn\nwait 0.5\nshot page8\nkey PgDn\nwait 0.5\n"
        "shot page9\nkey PgDn\nwait 0.5\nshot page10\nkey PgDn\nwait 0.5\nshot page11\nkey PgDn\nwait 0.5\n"
        "shot page12\nkey PgDn PgDn\nwait 0.5\nshot page14\nkey PgDn\nwait 0.5\nshot still14\nkey Esc\nwait 0.1\n"
        "shot after\n",
        "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    const Shot page1 = loadShot(run.directory / "page1.png");
    EXPECT_EQ(textAt(page1, 2, 31, 11), "Help Screen");
    EXPECT_EQ(textAt(page1, 2, 70, 3), "") << "no page number before paging";
    EXPECT_EQ(textAt(page1, 10, 7, 20), "The Cuckoo Clock");
    EXPECT_EQ(textAt(page1, 22, 55, 13), "{ESC} = Exit");

    const Shot page3 = loadShot(run.directory / "page3.png");
    EXPECT_EQ(textAt(page3, 2, 70, 3), " 3");
    EXPECT_EQ(textAt(page3, 4, 23, 40), "The following keys run the clock:");
    EXPECT_EQ(textAt(page3, 5, 2, 19), "f1 = Hilfe");

    // The computer's time in the box, although the clock shows an hour later.
    const Shot page6 = loadShot(run.directory / "page6.png");
    EXPECT_EQ(textAt(page6, 2, 70, 3), " 6");
    EXPECT_EQ(textAt(page6, 6, 70, 10), " 10.16");
    EXPECT_EQ(textAt(page6, 8, 56, 24), "Es ist zehn");
    EXPECT_EQ(textAt(page6, 16, 56, 24), "nach zehn.");
    EXPECT_EQ(textAt(page6, 2, 57, 12), "") << "no digits of the clock";
    // Digits where digits belong, and nothing over the time box's frame.
    EXPECT_EQ(textAt(page6, 16, 4, 40), "Official (24-hour):    0.00 - 23.59");
    EXPECT_EQ(textAt(page6, 18, 4, 49), "Colloquial (12-hour):  midnight - noon - midnight");
    for (int x = 425; x <= 635; ++x) ASSERT_EQ(page6.at(x, 240), 0xFF5555u) << "bottom of the time box at x " << x;
    for (int y = 50; y <= 240; ++y) ASSERT_EQ(page6.at(425, y), 0xFF5555u) << "left of the time box at y " << y;

    const Shot page8 = loadShot(run.directory / "page8.png");
    EXPECT_EQ(textAt(page8, 16, 7, 40), "    17.00 - Es ist siebzehn Uhr.");
    const Shot page9 = loadShot(run.directory / "page9.png");
    EXPECT_EQ(textAt(page9, 17, 7, 49), "BUT:  halb means halfway to the next hour.");
    EXPECT_EQ(textAt(page6, 4, 4, 23), "When the program starts") << "text from column 4";

    const Shot page10 = loadShot(run.directory / "page10.png");
    EXPECT_EQ(textAt(page10, 2, 70, 3), " 10");
    EXPECT_EQ(textAt(page10, 17, 7, 49), "The next pages show how Germans say the time");
    EXPECT_EQ(textAt(page10, 2, 5, 11), "Morgen");
    // The same division of the day as the clock's corner writes.
    const std::array<const char*, 7> dayParts = {
        "Morgen          (morning)      6.00-8.59",     "Vormittag       (late morning) 9.00-11.59",
        "Mittag          (noon)         12.00-12.59",   "Nachmittag      (afternoon)    13.00-17.59",
        "Abend           (evening)      18.00-23.59",   "Mitternacht     (midnight)     0.00 and 24.00",
        "Nacht           (night)        0.01-5.59",
    };
    for (std::size_t i = 0; i < dayParts.size(); ++i) {
        EXPECT_EQ(textAt(page10, 9 + static_cast<int>(i), 7, 49), dayParts[i]);
    }
    // The everyday forms side by side, a row for each five minutes.
    const Shot page11 = loadShot(run.directory / "page11.png");
    EXPECT_EQ(textAt(page11, 2, 70, 3), " 11");
    EXPECT_EQ(textAt(page11, 2, 5, 11), "") << "no day-part sample";
    EXPECT_EQ(textAt(page11, 11, 7, 49), " 9.20  zwanzig nach neun.    zehn vor halb zehn.");
    EXPECT_EQ(textAt(page11, 16, 7, 49), " 9.45  Viertel vor zehn.     dreiviertel zehn.");
    EXPECT_EQ(textAt(loadShot(run.directory / "page12.png"), 2, 70, 3), " 12");
    for (const char* name : {"page14", "still14"}) {
        const Shot page14 = loadShot(run.directory / (std::string(name) + ".png"));
        EXPECT_EQ(textAt(page14, 2, 70, 3), " 14") << name;
        EXPECT_EQ(textAt(page14, 18, 7, 20), "END OF HELP SCREENS:") << name;
    }
    EXPECT_EQ(callsFrom(readTones(run.directory), 3.5), 0);

    // Back on the clock exactly as before, but for the swinging pendulum.
    const Shot before = loadShot(run.directory / "before.png");
    const Shot after = loadShot(run.directory / "after.png");
    EXPECT_EQ(textAt(after, 2, 62, 8), " 11.16");
    int differing = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool pendulum = x >= 235 && x <= 365 && y >= 231 && y <= 311;
            differing += !pendulum && before.at(x, y) != after.at(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

// Every pixel but the pendulum's window, compared.
int differingPixels(const Shot& a, const Shot& b) {
    int differing = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool pendulum = x >= 235 && x <= 365 && y >= 231 && y <= 311;
            differing += !pendulum && a.at(x, y) != b.at(x, y);
        }
    }
    return differing;
}

// A help page looks the same whichever page was shown before it.
TEST(HeadlessClock, HelpPagesLeaveNothingOnTheNextPage) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 3\nkey F1\nwait 1\nkey PgDn PgDn PgDn PgDn\nwait 0.5\nshot page5\n"
        "key PgDn PgUp\nwait 0.5\nshot page5again\nkey PgDn PgDn PgDn PgDn\nwait 0.5\nshot page9\n"
        "key PgDn PgUp\nwait 0.5\nshot page9again\n",
        "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(differingPixels(loadShot(run.directory / "page5.png"), loadShot(run.directory / "page5again.png")), 0)
        << "page 5 after page 6";
    EXPECT_EQ(differingPixels(loadShot(run.directory / "page9.png"), loadShot(run.directory / "page9again.png")), 0)
        << "page 9 after page 10";
}

// The time box of f2 and the silent cuckoo's balloon leave the clock as it
// was (taken after the credits have gone).
TEST(HeadlessClock, TimeBoxAndSilentCallLeaveTheClockAsItWas) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 9\nshot before\nkey F2\nwait 0.5\nkey Enter\nwait 0.3\nkey Enter\nwait 0.5\nshot set\n"
        "key s Enter\nwait 6\nshot called\n",
        "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot before = loadShot(run.directory / "before.png");
    EXPECT_EQ(differingPixels(before, loadShot(run.directory / "set.png")), 0) << "after the time box";
    EXPECT_EQ(differingPixels(before, loadShot(run.directory / "called.png")), 0) << "after a silent call";
    EXPECT_EQ(callsFrom(readTones(run.directory), 3.5), 0);
}

// The help's footer boxes run x 31-190-380-570, y 280-340: each box is its
// key, the lines between them press nothing.
TEST(HeadlessClock, HelpFooterBoxesPageAndLeaveAtATap) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 9\nshot before\nkey F1\nwait 1\ntap 280 310\ntap 300 330\nwait 0.5\nshot page3\n"
        "tap 190 310\ntap 380 300\ntap 31 300\ntap 300 280\nwait 0.5\nshot lines\n"
        "tap 100 300\nwait 0.5\nshot page2\ntap 475 310\nwait 0.5\nshot after\n",
        "2026-12-20 10:16:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(textAt(loadShot(run.directory / "page3.png"), 2, 70, 3), " 3") << "two taps on PgDown";
    const Shot lines = loadShot(run.directory / "lines.png");
    EXPECT_EQ(textAt(lines, 2, 70, 3), " 3") << "the footer's lines reach nothing";
    EXPECT_EQ(textAt(lines, 2, 31, 11), "Help Screen");
    EXPECT_EQ(textAt(loadShot(run.directory / "page2.png"), 2, 70, 3), " 2") << "PgUp";
    const Shot after = loadShot(run.directory / "after.png");
    EXPECT_EQ(differingPixels(loadShot(run.directory / "before.png"), after), 0) << "the {ESC} box leaves the help";
}

// The time box's arrows (cells 58-60 and 70-72 of row 2, y 14-27) are Down
// and Up; its black field (x 485-545) is Enter; the yellow between reaches nothing.
TEST(HeadlessClock, TimeBoxArrowsAndFieldAnswerTaps) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 4\nkey F2\nwait 0.5\ntap 467 20\nwait 0.3\nshot down\n"
        "tap 482 20\ntap 563 20\ntap 563 20\nwait 0.3\nshot hour\n"
        "tap 515 20\ntap 563 20\nwait 0.3\nshot minute\ntap 515 20\nwait 16\nshot set\n",
        "2026-12-20 00:59:10.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(textAt(loadShot(run.directory / "down.png"), 2, 63, 5), "23.59")
        << "the down arrow on the left counts down, from 0 round to 23";
    EXPECT_EQ(textAt(loadShot(run.directory / "hour.png"), 2, 63, 5), " 1.59")
        << "the frame beside the field finishes nothing; the up arrow on the right counts up twice, past 23";
    EXPECT_EQ(textAt(loadShot(run.directory / "minute.png"), 2, 63, 5), " 1.00") << "the field moved on to the minutes";
    const Shot set = loadShot(run.directory / "set.png");
    EXPECT_EQ(textAt(set, 2, 57, 17), "      1.00") << "the field again closes the box";
    EXPECT_EQ(textAt(set, 8, 56, 24), "Es ist ein");
    EXPECT_EQ(textAt(set, 10, 56, 24), "Uhr.");
}

}  // namespace
}  // namespace quendolin::testing
