// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed German and English texts as a learner reads them off the real
// program's screens: spelt as the dictionary has them, English as it is
// written, each in the cells it has always had (a shortened text is read
// together with the blanks where its old letters stood).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xAA0000;

struct Place {
    const char* shot;
    int row;
    int column;
    std::string text;  // read cell for cell, blanks included
};

// Checks each place of a run's shots; text mode shots read `textModePaper`.
void expectTexts(const HeadlessRun& run, const std::vector<Place>& places,
                 std::optional<std::uint32_t> textModePaper = std::nullopt) {
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const Place& place : places) {
        const Shot shot = loadShot(run.directory / (std::string(place.shot) + ".png"));
        ASSERT_FALSE(shot.empty()) << place.shot;
        const int length = static_cast<int>(place.text.size());
        const std::string shown = textModePaper ? shotTextModeText(shot, place.row, place.column, length, *textModePaper)
                                                : shotText(shot, place.row, place.column, length);
        EXPECT_EQ(shown, place.text) << place.shot << " row " << place.row << " column " << place.column;
    }
}

TEST(ScreenTexts, ClockLegendAndHelpPages) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 6\nshot clock\nkey F1\nwait 1\nshot help1\n"
        "key PgDn PgDn\nwait 0.5\nshot help3\nkey PgDn\nwait 0.5\nshot help4\nkey PgDn\nwait 0.5\nshot help5\n"
        "key PgDn\nwait 0.5\nshot help6\nkey PgDn\nwait 0.5\nshot help7\nkey PgDn\nwait 0.5\nshot help8\n"
        "key PgDn PgDn PgDn PgDn\nwait 0.5\nshot help12\nkey PgDn\nwait 0.5\nshot help13\n"
        "key PgDn\nwait 0.5\nshot help14\n");
    expectTexts(run, {
        // The key legend names what f2 does, within the legend's 19 cells.
        {"clock", 6, 2, "f2 = Zeit stellen  "},
        // Both directions share a line, so the third game has one of its own.
        {"clock", 15, 2, "+ = vor  - = zur\x81" "ck"},
        {"clock", 16, 2, "w = Wann?"},
        {"help3", 6, 2, "f2 = Zeit stellen  "},
        {"help1", 23, 8, "Previous page"},
        {"help1", 23, 28, "Next page"},
        {"help3", 9, 23, "f2 -  quickly sets the clock to any time"},
        {"help4", 8, 23, "f8 -  to start the game 'Stell die Uhr!'"},
        // Each game described as it judges.
        {"help5", 7, 23, "In 'Stell die Uhr!', {Enter} checks the time you"},
        {"help5", 8, 23, "set: the cuckoo calls if it is right; if not,"},
        // The games' one scoring rule.
        {"help5", 14, 23, "games an answer with no mistake is right; the"},
        {"help5", 15, 23, "card gives the share of right ones, 2 of 3: 67 %."},
        {"help6", 16, 4, "Official (24-hour):"},
        {"help6", 18, 4, "Colloquial (12-hour):"},
        {"help7", 15, 7, "Uhr     (o'clock)"},
        {"help8", 4, 7, "The official clock is based on 24 hours."},
        {"help12", 18, 7, "The next pages: the game Wann? and the time in"},
        // Wann?, and the time in use as the grammars teach it.
        {"help13", 4, 7, "w  -  starts the game 'Wann?' (= when?)"},
        {"help13", 11, 7, "um halb acht   at 7:30 (never: halb acht Uhr)"},
        {"help13", 12, 7, "gegen acht     about 8: 7:50 to 8:10 count"},
        {"help13", 18, 7, "von neun bis halb elf   from 9 to 10:30"},
        {"help14", 11, 7, "(30 min), eine Dreiviertelstunde (45 min), eine"},
        {"help14", 18, 7, "END OF HELP SCREENS: press {ESC} to return."},
        {"help14", 19, 7, "Please see the manual for additional help."},
    });
}

TEST(ScreenTexts, GameSettingsPanels) {
    const HeadlessRun setClock = runHeadless("key Enter\nwait 5\nkey F8\nwait 1\nshot panel\n");
    expectTexts(setClock, {
        {"panel", 11, 5, "Viertelstunden "},
        {"panel", 16, 5, "12-Stunden-Uhr"},
        {"panel", 17, 5, "24-Stunden-Uhr"},
    });
    const HeadlessRun quiz = runHeadless("key Enter\nwait 5\nkey F10\nwait 1\nshot panel\n");
    expectTexts(quiz, {
        {"panel", 10, 5, "Viertelstunden "},
        {"panel", 15, 5, "12-Stunden-Uhr"},
        {"panel", 16, 5, "24-Stunden-Uhr"},
    });
}

// One question of "Stell die Uhr!" answered right, then ESC: every answer
// right but few of them, the second verdict.
TEST(ScreenTexts, ReportCardVerdict) {
    // Level "Stunden" on the 24-hour clock: the hands start at 0.00 and the
    // asked time is a full hour, which the first run reads off the sentence.
    const std::string prefix = "key Enter\nwait 5\nkey F8\nwait 1\nkey x Enter x x Enter\nwait 1\n";
    const HeadlessRun blind = runHeadless(prefix + "shot asked\n");
    ASSERT_EQ(blind.exitStatus, 0) << blind.output;
    const Shot asked = loadShot(blind.directory / "asked.png");
    const std::string sentence = shotText(asked, 8, 56, 24);
    ClockState clock;
    buildNumberWords(clock);
    std::optional<int> hour;
    for (int n = 0; n < 24; ++n) {
        const std::string word = n == 1 ? std::string("ein") : clock.numberWords[static_cast<std::size_t>(n)];
        if (sentence == "Es ist " + word + std::string(24 - 7 - word.size(), ' ')) hour = n;
    }
    ASSERT_TRUE(hour) << sentence;

    std::string knowing = prefix;
    for (int h = 0; h < *hour; ++h) knowing += "key F4\nwait 0.2\n";
    knowing += "key Enter\nwait 6\nkey Esc\nwait 1\nshot card\n";
    const HeadlessRun run = runHeadless(knowing);
    expectTexts(run, {
        {"card", 9, 20, "Richtig:  1"},
        {"card", 9, 40, "Sehr gut!"},
        {"card", 13, 20, "Ergebnis:  100 %"},
        {"card", 10, 38, "Nur 1 Antwort:"},
        {"card", 11, 38, "Spiel weiter!"},
    });
}

// Every text the learners' reviews asked to change, read cell for cell off
// the real program's screens, each with the blanks that cover its old letters.
TEST(ScreenTexts, MendedTextsStandWhereTheOldOnesStood) {
    const HeadlessRun clock = runHeadless(
        "key Enter\nwait 3\nshot title\nwait 3\nshot clock\nkey F1\nwait 1\nshot help1\nkey PgDn\nwait 0.5\nshot help2\n"
        "key PgDn PgDn\nwait 0.5\nshot help4\nkey PgDn\nwait 0.5\nshot help5\nkey PgDn PgDn PgDn\nwait 0.5\nshot help8\n"
        "key PgDn\nwait 0.5\nshot help9\nkey PgDn\nwait 0.5\nshot help10\nkey Esc\nwait 1\n"
        "key F8\nwait 1\nshot setpanel\nkey Esc\nwait 2\nkey F10\nwait 1\nshot quizpanel\n"
        "key x x x x Enter x Enter x Enter\nwait 1\nshot typing\n");
    expectTexts(clock, {
        {"title", 20, 50, "Tickolino teaches the    "},
        {"title", 21, 50, "time in German, on the   "},
        {"title", 22, 50, "24- and 12-hour clock    "},
        {"clock", 12, 2, "f10 = Wie sp\x84t?"},
        {"help1", 7, 7, "the hands with the keys and listen:              "},
        {"help1", 8, 7, "the cuckoo calls the hours and the quarter hours."},
        {"help2", 10, 7, "The Title Page"},
        {"help4", 7, 23, "f7 -  says the time aloud (Vorlesen = read out)"},
        {"help4", 11, 23, "f10 - to start the game 'Wie sp\x84t ist es?'"},
        {"help4", 12, 23, "      (Wie sp\x84t ist es? - What time is it?)"},
        {"help5", 9, 23, "the hands show the right time. In its panel f7"},
        {"help5", 10, 23, "picks Lesen (read) or H\x94ren (hear) the time."},
        {"help5", 11, 23, "In 'Wie sp\x84t ist es?' every right German form"},
        {"help5", 12, 23, "counts, letter by letter; wrong ones beep. Type"},
        {"help5", 13, 23, "\x84 \x94 \x81 \xE1 with Alt+A/O/U/S (or ss for \xE1). In both"},
        // Model sentences in words, as the learner writes them.
        {"help8", 13, 7, "    23.57 - Es ist dreiundzwanzig Uhr"},
        {"help8", 14, 7, "            siebenundf\x81nfzig."},
        {"help9", 13, 7, "Minutes past:  Es ist zehn Minuten nach eins."},
        {"help9", 14, 7, "Minutes to:    Es ist einundzwanzig Minuten"},
        {"help9", 15, 7, "               vor elf."},
        {"help10", 10, 7, "Vormittag       (late morning) 9.00-11.59"},
        {"setpanel", 9, 5, "Volle Stunden"},
        {"setpanel", 12, 5, "Alle 5 Minuten"},
        {"setpanel", 13, 5, "Jede Minute"},
        {"setpanel", 14, 6, "Lesen"},
        {"setpanel", 14, 13, "H\x94ren"},
        {"quizpanel", 5, 2, "Wie sp\x84t ist es?"},
        {"quizpanel", 8, 5, "Volle Stunden"},
        {"quizpanel", 11, 5, "Alle 5 Minuten"},
        {"quizpanel", 12, 5, "Jede Minute"},
        {"typing", 22, 7, "Alt+A/O/U/S: \x84 \x94 \x81 \xE1"},
    });

    const HeadlessRun calendar = runHeadless(
        "wait 3.5\nkey Space Enter\nwait 8\nkey F1\nwait 2\nshot help1\nkey Space\nwait 0.3\nshot help2\n");
    expectTexts(calendar, {
        {"help1", 19, 3, "  The suite also prints worksheets of dates (quendolin --worksheet dates):"},
        {"help1", 20, 3, "  dates in digits for students to write out in German as Monavero says    "},
        {"help1", 21, 3, "  them, with the answer key on the last page.                             "},
        {"help2", 17, 3, "   + / - = Set the direction of f4, f5 and f6 (forward or back)"},
        {"help2", 18, 3, "   f7    = Say the date aloud"},
    });

    // Money with two decimals; one of a unit in the singular.
    const HeadlessRun mesurio = runHeadless(
        "wait 3\nkey Space Space Enter\nwait 0.5\n"
        "key Down Down Down Down Down Enter\nwait 0.3\nkey Down Down Down Down Down\nwait 0.3\nshot money\n"
        "key F10\nwait 0.3\nshot moneyback\nkey F2 Up Up\nwait 0.3\nshot rate\nkey Enter F10 Esc\nwait 0.3\n"
        "key Up Up Up Up Enter Down\nwait 0.3\nshot mile\nkey Esc Down Enter Down\nwait 0.3\nshot inch\n"
        "key Esc Down Enter Down\nwait 0.3\nshot lb\n");
    // The highlighted row on red, the other rows on light grey, the formula line on black.
    expectTexts(mesurio, {
        {"money", 8, 17, "$ 5.00      "},
        {"money", 8, 30, " 8.40 DM  "},
        {"moneyback", 3, 17, "$ 0.00      "},
        {"mile", 4, 17, " 1 mile     "},
        {"inch", 4, 17, " 1 inch     "},
        {"lb", 4, 17, " 1 lb.      "},
    }, red);
    expectTexts(mesurio, {{"moneyback", 4, 18, " 0.60      "}}, 0xAAAAAA);
    expectTexts(mesurio, {
        {"money", 25, 17, "DM = 1.68 * $"},
        {"moneyback", 25, 17, "$ =  0.60 * DM"},
        {"rate", 16, 17, " 1.70  "},
    }, black);
}

TEST(ScreenTexts, CalendarSheetLegendAndHelp) {
    // A day below ten, with the month in words.
    const HeadlessRun run = runHeadless(
        "wait 3.5\nkey Space Enter\nwait 8\nshot sheet\nkey F1\nwait 2\nshot help1\nkey Space\nwait 0.3\nshot help2\n"
        "key Space\nwait 0.3\nshot help3\n",
        "2027-08-05 10:15:00.00");
    expectTexts(run, {
        // Every key of the sheet, the game's name whole, Esc after the direction sign.
        {"sheet", 1, 1, "f1 Hilfe  f2 Datum  f4 Tag  f5 Monat  f6 Jahr  f7 H\x94ren  f8 Finde den Tag! + Esc"},
        {"sheet", 23, 26, "               Der Wievielte ist heute?            "},
        // Thirty letters centred on column 53 start in column 38.
        {"sheet", 24, 26, std::string(12, ' ') + "Donnerstag, der 5. August 2027" + std::string(9, ' ')},
        // The keys in one list; the date forms and the week on the page after.
        {"help2", 10, 3, "  To use Monavero:"},
        {"help2", 13, 3, "   f2    = Set any date (Datum): day, month, year in turn, arrows and Enter"},
        {"help2", 20, 3, "   f9    = First day of the week: Montag (as in Germany) or Sonntag (US)"},
        {"help2", 21, 3, "   Esc   = Back to the menu"},
        {"help3", 20, 3, "  Tap or click it all: the keys, a day, the month's name (f5), the year (f6)"},
        {"help3", 10, 3, "  The chosen day in German:"},
        {"help3", 12, 3, "  In use:       am Donnerstag, dem 5. August 2027"},
        {"help3", 13, 3, "  In a letter:  den 5. August 2027"},
        {"help3", 14, 3, "  In numbers:   der 5.8."},
        {"help3", 16, 3, "  The week:     Germany begins it on Montag, as DIN 1355-1 and ISO 8601"},
    });
}

TEST(ScreenTexts, ConversionUnitsAndHelp) {
    // Each category opened from the menu, which comes back to the category
    // last used, turned round with f10 and turned back; the first row is
    // highlighted, its units written after the numbers.
    std::string script = "wait 3\nkey Space Space Enter\nwait 0.5\n";
    for (const char* category : {"distance", "height", "weight", "liquid"}) {
        script += "key Down Enter\nwait 0.3\nshot " + std::string(category) + "\nkey F10\nwait 0.3\nshot " +
                  category + "-back\nkey F10 Esc\nwait 0.3\n";
    }
    script += "key F1\nwait 0.3\nshot help1\nkey Space\nwait 0.3\nshot usage\n";
    const HeadlessRun run = runHeadless(script);
    // Unit symbols stand without a full stop; the abbreviations keep theirs.
    expectTexts(run, {
        {"distance", 3, 17, " 0 miles    "},
        {"distance", 3, 30, " 0 km     "},
        {"distance-back", 3, 30, " 0 km     "},
        {"height", 3, 30, " 0 cm     "},
        {"height-back", 3, 17, " 0 in.      "},
        {"height-back", 3, 30, " 0 cm     "},
        {"weight", 3, 17, " 0 lbs.     "},
        {"weight", 3, 30, " 0 kg     "},
        {"weight-back", 3, 30, " 0 kg     "},
        {"liquid", 3, 17, " 0 gal.     "},
        {"liquid", 3, 30, " 0 l      "},
        {"liquid-back", 3, 30, " 0 l      "},
    }, red);
    expectTexts(run, {
        {"usage", 9, 3, "with numbers. Use the up and down    "},
        {"usage", 10, 3, "arrow keys to highlight the desired  "},
        {"usage", 11, 3, "number and read across the row for   "},
        {"usage", 12, 3, "its equivalent; f7 says it in German."},
        {"usage", 13, 3, "To change bases, press               "},
        {"usage", 18, 3, "and PgDn speeds things up. Try it!   "},
    }, black);
}

}  // namespace
}  // namespace quendolin::testing
