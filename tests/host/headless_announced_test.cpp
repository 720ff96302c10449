// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told, as the real program lists it headless in
// announced.tsv: the meaning of each screen (the sentence f7 would say, the
// option or day chosen, the question, the verdict) once per change, each in
// its language, and nothing from the help pages, which are read as text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

using Heard = std::vector<std::pair<std::string, std::string>>;  // lang, text

Heard announced(const std::string& script, const std::string& start = "2026-12-20 10:15:00.00") {
    const HeadlessRun run = runHeadless(script, start);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    Heard heard;
    for (const AnnouncedRow& row : readAnnounced(run.directory)) heard.emplace_back(row.lang, row.text);
    return heard;
}

TEST(HeadlessAnnounced, TheMenuTheClockItsTimeBoxAndItsHelp) {
    // The menu redraws its mark four times a second and the clock its
    // pendulum: each is told once. The help pages tell nothing (their text
    // is read); back on the clock its sentences are told again.
    const Heard heard = announced(
        "wait 3\nkey Space\nwait 2\nkey Space\nwait 1\nkey Space\nwait 1\nkey Enter\nwait 5\nkey F4\nwait 1\n"
        "key F2\nwait 1\nkey Up\nwait 1\nkey Enter\nwait 1\nkey Enter\nwait 1\nkey F1\nwait 2\nkey PgDn\nwait 1\n"
        "key Esc\nwait 2\n");
    const Heard expected = {
        {"en", "Tickolino, the cuckoo clock"},
        {"en", "Monavero, the calendar"},
        {"en", "Mesurio, the tables of measures"},
        {"en", "Tickolino, the cuckoo clock"},
        {"de", "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
        {"de", "Es ist elf Uhr fünfzehn, oder: Viertel nach elf."},
        {"de", "Stunden: 11"},
        {"de", "Stunden: 12"},
        {"de", "Minuten: 15"},
        {"de", "Es ist zwölf Uhr fünfzehn, oder: Viertel nach zwölf."},
        {"de", "Es ist zwölf Uhr fünfzehn, oder: Viertel nach zwölf."},
    };
    EXPECT_EQ(heard, expected);
}

TEST(HeadlessAnnounced, TheGamesTellTheirOptionsQuestionsChoicesAndVerdicts) {
    // "Stell die Uhr!" at full hours on the 12-hour clock, answered at once
    // (the hands at twelve), then the quiz with the word list: the list's
    // second entry chosen, which is wrong.
    const Heard heard = announced(
        "wait 3\nkey Enter\nwait 5\nkey F8\nwait 1\nkey x Enter x Enter\nwait 2\nkey Enter\nwait 2\nkey x\nwait 2\n"
        "key Esc\nwait 2\nkey Enter\nwait 2\nkey F10\nwait 1\nkey x Enter x Enter x x Enter\nwait 2\nkey Down\nwait 1\n"
        "key Enter\nwait 2\nkey Esc\nwait 2\n");
    const Heard expected = {
        {"en", "Tickolino, the cuckoo clock"},
        {"de", "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
        {"de", "Volle Stunden"},
        {"de", "12-Stunden-Uhr"},
        {"de", "Es ist fünf Uhr."},
        {"de", "Falsch! Richtig ist 5.00."},
        {"de", "Es ist zwei Uhr."},
        // The report card is read as text; the clock comes back.
        {"de", "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
        {"de", "Volle Stunden"},
        {"de", "12-Stunden-Uhr"},
        {"de", "Schreiben"},
        {"de", "Wählen"},
        {"de", "Wie spät ist es? 20.00"},
        {"de", "Uhr"},
        {"de", "Minuten"},
        {"de", "So heißt es: Es ist acht Uhr."},
        {"de", "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
    };
    EXPECT_EQ(heard, expected);
}

TEST(HeadlessAnnounced, TheCalendarItsGameAndMesurio) {
    const Heard heard = announced(
        "wait 3\nkey Space Enter\nwait 8\nkey F4\nwait 1\nkey F8\nwait 2\nkey Enter\nwait 2\nkey Right\nwait 1\n"
        "key Enter\nwait 2\nkey Esc\nwait 2\nkey Esc\nwait 2\nkey Enter\nwait 2\nkey Esc\nwait 2\nkey Space Enter\n"
        "wait 3\nkey Enter\nwait 1\nkey Down\nwait 1\nkey Esc\nwait 1\n");
    ASSERT_GE(heard.size(), 7u);
    const Heard expected = {
        {"en", "Tickolino, the cuckoo clock"},
        {"de", "Der Wievielte ist heute? Heute ist Sonntag, der zwanzigste Dezember zweitausendsechsundzwanzig. "
               "Am Sonntag, dem zwanzigsten Dezember zweitausendsechsundzwanzig."},
        {"de", "Der Wievielte ist heute? Heute ist Montag, der einundzwanzigste Dezember zweitausendsechsundzwanzig. "
               "Am Montag, dem einundzwanzigsten Dezember zweitausendsechsundzwanzig."},
        // "Finde den Tag!": its panel's choices in force, the question, the
        // day moved to, the verdict.
        {"de", "Lesen, Monat gegeben, Tag finden, Üben: Zufall"},
        {"de", "Wir haben heute den siebten Oktober."},
        {"de", "der 2. Oktober"},
        {"de", "Falsch! Am Mittwoch, dem 7. Oktober 2026."},
    };
    EXPECT_EQ(Heard(heard.begin(), heard.begin() + 7), expected);
    // Mesurio: its categories in English, a table's rows in German.
    const Heard mesurio = {
        {"en", "Temperature"},
        {"de", "zweiunddreißig Grad Fahrenheit sind null Grad Celsius"},
        {"de", "dreiunddreißig Grad Fahrenheit sind ungefähr ein Grad Celsius"},
        {"en", "Temperature"},
    };
    ASSERT_GE(heard.size(), mesurio.size());
    EXPECT_EQ(Heard(heard.end() - static_cast<std::ptrdiff_t>(mesurio.size()), heard.end()), mesurio);
}

// The games of everyday sentences tell the sentence read, the option
// moved to and the verdict with what is right; the next question follows.
TEST(HeadlessAnnounced, WannAndWieVielIstDasTellTheirSentencesAndVerdicts) {
    // Wann? at full hours on the 12-hour clock, answered at once with the
    // hands at twelve.
    const Heard wann = announced("wait 3\nkey Enter\nwait 5\nkey w\nwait 1\nkey x Enter x Enter\nwait 2\nkey Enter\n"
                                 "wait 3\nkey x\nwait 2\nkey Esc\nwait 2\n");
    const Heard wannExpected = {
        {"en", "Tickolino, the cuckoo clock"},
        {"de", "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn."},
        {"de", "Volle Stunden"},
        {"de", "12-Stunden-Uhr"},
        {"de", "Dein Termin beim Arzt ist um acht Uhr. Wann ist das?"},
        {"de", "Falsch! Richtig ist 8.00."},
        {"de", "Der Zug nach Hamburg fährt heute mit einer Stunde Verspätung. Er sollte um zweiundzwanzig Uhr "
               "fahren. Wann fährt er?"},
    };
    EXPECT_EQ(wann, wannExpected);
    // Mesurio's game read and chosen: Down to the second option, then the
    // first chosen with its key.
    const Heard measures = announced("wait 3\nkey Space Space Enter\nwait 1\nkey F8\nwait 1\nkey Enter\nwait 1\n"
                                     "key Down\nwait 1\nkey 1\nwait 1\nkey Space\nwait 1\nkey Esc\nwait 2\n");
    const Heard measuresExpected = {
        {"en", "Tickolino, the cuckoo clock"},
        {"en", "Temperature"},
        {"de", "Bis zum See sind es 10 km."},
        {"de", "6.2 mi"},
        {"de", "Falsch! Richtig ist 6.2 mi. 10 km ≈ 6.2 mi: ein langer Spaziergang"},
        {"de", "Meine Schwester ist 1,65 m groß."},
    };
    EXPECT_EQ(measures, measuresExpected);
}

}  // namespace
}  // namespace quendolin::testing
