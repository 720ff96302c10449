// SPDX-License-Identifier: GPL-3.0-or-later
// The time in use against sentences written from the references: Deutsche
// Welle's Learn German (Nicos Weg A1, "Uhrzeiten" and "Termine": um, gegen,
// kurz vor, von ... bis, Punkt, ab, the 24-hour clock of timetables), Duden
// ("anderthalb", "eineinhalb", "Viertelstunde", "Dreiviertelstunde"; the
// abbreviations "Std." and "Min."), DIN 5008 for the digits ("14:52 Uhr")
// and the grammars' dative after vor, in and mit ("vor einer Stunde", "mit
// einer Stunde Verspätung").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/cp437.h"
#include "german/time_in_use.h"

namespace quendolin::testing {
namespace {

struct Expected {
    std::string spoken;
    std::string written;
};

void expectForm(const TimeInUse& form, const Expected& expected) {
    EXPECT_EQ(cp437ToUtf8(form.spoken), expected.spoken);
    EXPECT_EQ(cp437ToUtf8(form.written), expected.written);
}

constexpr auto lehrbuch = Sprechweise::lehrbuch;
constexpr auto alltag = Sprechweise::alltag;
constexpr auto suedOst = Sprechweise::suedOst;
constexpr auto colloquial = TimeStyle::colloquial;
constexpr auto official = TimeStyle::official;

struct AtCase {
    TimeWord word;
    int hour;
    int minute;
    TimeStyle style;
    Sprechweise sprechweise;
    Expected expected;
};

TEST(TimeInUse, TimesAfterTheirPrepositions) {
    const std::vector<AtCase> cases = {
        // "um halb acht", never "um halb acht Uhr"; a whole hour keeps its "Uhr".
        {TimeWord::um, 7, 30, colloquial, lehrbuch, {"um halb acht", "um 7:30 Uhr"}},
        {TimeWord::um, 19, 30, colloquial, alltag, {"um halb acht", "um 7:30 Uhr"}},
        {TimeWord::um, 8, 0, colloquial, lehrbuch, {"um acht Uhr", "um 8 Uhr"}},
        {TimeWord::um, 13, 0, colloquial, alltag, {"um ein Uhr", "um 1 Uhr"}},
        {TimeWord::um, 10, 15, colloquial, lehrbuch, {"um Viertel nach zehn", "um 10:15 Uhr"}},
        {TimeWord::um, 10, 15, colloquial, suedOst, {"um viertel elf", "um 10:15 Uhr"}},
        {TimeWord::um, 9, 25, colloquial, alltag, {"um fünf vor halb zehn", "um 9:25 Uhr"}},
        {TimeWord::um, 9, 25, colloquial, lehrbuch, {"um fünfundzwanzig Minuten nach neun", "um 9:25 Uhr"}},
        {TimeWord::um, 9, 20, colloquial, suedOst, {"um zehn vor halb zehn", "um 9:20 Uhr"}},
        {TimeWord::um, 6, 45, colloquial, suedOst, {"um dreiviertel sieben", "um 6:45 Uhr"}},
        // The hour boundaries: the next hour is named, noon and midnight are zwölf.
        {TimeWord::um, 11, 45, colloquial, lehrbuch, {"um Viertel vor zwölf", "um 11:45 Uhr"}},
        {TimeWord::um, 23, 55, colloquial, alltag, {"um fünf vor zwölf", "um 11:55 Uhr"}},
        {TimeWord::um, 0, 5, colloquial, alltag, {"um fünf nach zwölf", "um 12:05 Uhr"}},
        {TimeWord::um, 12, 30, colloquial, lehrbuch, {"um halb eins", "um 12:30 Uhr"}},
        {TimeWord::um, 0, 30, colloquial, suedOst, {"um halb eins", "um 12:30 Uhr"}},
        // Timetables and announcements: the 24-hour clock, minutes after "Uhr".
        {TimeWord::um, 14, 52, official, alltag, {"um vierzehn Uhr zweiundfünfzig", "um 14:52 Uhr"}},
        {TimeWord::um, 23, 55, official, lehrbuch, {"um dreiundzwanzig Uhr fünfundfünfzig", "um 23:55 Uhr"}},
        {TimeWord::um, 0, 5, official, lehrbuch, {"um null Uhr fünf", "um 0:05 Uhr"}},
        {TimeWord::um, 1, 10, official, lehrbuch, {"um ein Uhr zehn", "um 1:10 Uhr"}},
        {TimeWord::um, 20, 0, official, suedOst, {"um zwanzig Uhr", "um 20:00 Uhr"}},
        {TimeWord::ab, 17, 30, official, lehrbuch, {"ab siebzehn Uhr dreißig", "ab 17:30 Uhr"}},
        // gegen, kurz vor, kurz nach and Punkt are said without "Uhr" on the hour.
        {TimeWord::gegen, 20, 0, colloquial, alltag, {"gegen acht", "gegen 8 Uhr"}},
        {TimeWord::gegen, 13, 0, colloquial, lehrbuch, {"gegen eins", "gegen 1 Uhr"}},
        {TimeWord::gegen, 18, 30, colloquial, alltag, {"gegen halb sieben", "gegen 6:30 Uhr"}},
        {TimeWord::kurzVor, 8, 0, colloquial, lehrbuch, {"kurz vor acht", "kurz vor 8 Uhr"}},
        {TimeWord::kurzNach, 12, 0, colloquial, alltag, {"kurz nach zwölf", "kurz nach 12 Uhr"}},
        {TimeWord::kurzVor, 8, 30, colloquial, alltag, {"kurz vor halb neun", "kurz vor 8:30 Uhr"}},
        {TimeWord::punkt, 8, 0, colloquial, lehrbuch, {"Punkt acht", "Punkt 8 Uhr"}},
        {TimeWord::ab, 9, 0, colloquial, lehrbuch, {"ab neun Uhr", "ab 9 Uhr"}},
        {TimeWord::bis, 12, 30, colloquial, alltag, {"bis halb eins", "bis 12:30 Uhr"}},
        {TimeWord::bis, 18, 45, colloquial, lehrbuch, {"bis Viertel vor sieben", "bis 6:45 Uhr"}},
    };
    for (const AtCase& c : cases) {
        SCOPED_TRACE(c.expected.spoken);
        expectForm(timeAt(c.word, c.hour, c.minute, c.style, c.sprechweise), c.expected);
    }
}

TEST(TimeInUse, SpansNameUhrOnceAtTheirEnd) {
    expectForm(timeSpan(Span::vonBis, 7, 0, 12, 30, colloquial, alltag),
               {"von sieben bis halb eins", "von 7 bis 12:30 Uhr"});
    expectForm(timeSpan(Span::vonBis, 9, 0, 10, 30, colloquial, lehrbuch),
               {"von neun bis halb elf", "von 9 bis 10:30 Uhr"});
    expectForm(timeSpan(Span::zwischenUnd, 20, 0, 21, 0, colloquial, lehrbuch),
               {"zwischen acht und neun Uhr", "zwischen 8 und 9 Uhr"});
    expectForm(timeSpan(Span::vonBis, 14, 15, 15, 45, colloquial, suedOst),
               {"von viertel drei bis dreiviertel vier", "von 2:15 bis 3:45 Uhr"});
    expectForm(timeSpan(Span::vonBis, 9, 0, 17, 30, official, lehrbuch),
               {"von neun Uhr bis siebzehn Uhr dreißig", "von 9:00 bis 17:30 Uhr"});
}

TEST(TimeInUse, DayPartsWithTheTime) {
    expectForm(timeWithDayPart(DayPartPlace::after, 20, 0, lehrbuch), {"um acht Uhr abends", "um 8 Uhr abends"});
    expectForm(timeWithDayPart(DayPartPlace::before, 7, 0, lehrbuch), {"morgens um sieben", "morgens um 7 Uhr"});
    expectForm(timeWithDayPart(DayPartPlace::today, 20, 0, alltag), {"heute Abend um acht", "heute Abend um 8 Uhr"});
    expectForm(timeWithDayPart(DayPartPlace::after, 15, 30, alltag),
               {"um halb vier nachmittags", "um 3:30 Uhr nachmittags"});
    expectForm(timeWithDayPart(DayPartPlace::today, 10, 45, suedOst),
               {"heute Vormittag um dreiviertel elf", "heute Vormittag um 10:45 Uhr"});
    expectForm(timeWithDayPart(DayPartPlace::before, 2, 0, lehrbuch), {"nachts um zwei", "nachts um 2 Uhr"});
    expectForm(timeWithDayPart(DayPartPlace::today, 0, 0, lehrbuch), {"heute Nacht um zwölf", "heute Nacht um 12 Uhr"});
}

struct DurationCaseRow {
    int minutes;
    std::string accusative;  // "Es dauert ..."
    std::string dative;      // "vor ..."
    std::string written;
};

TEST(TimeInUse, DurationsFromOneMinuteToFourHours) {
    const std::vector<DurationCaseRow> rows = {
        {1, "eine Minute", "einer Minute", "1 Min."},
        {2, "zwei Minuten", "zwei Minuten", "2 Min."},
        {10, "zehn Minuten", "zehn Minuten", "10 Min."},
        {15, "eine Viertelstunde", "einer Viertelstunde", "15 Min."},
        {20, "zwanzig Minuten", "zwanzig Minuten", "20 Min."},
        {30, "eine halbe Stunde", "einer halben Stunde", "30 Min."},
        {45, "eine Dreiviertelstunde", "einer Dreiviertelstunde", "45 Min."},
        {59, "neunundfünfzig Minuten", "neunundfünfzig Minuten", "59 Min."},
        {60, "eine Stunde", "einer Stunde", "1 Std."},
        {61, "eine Stunde und eine Minute", "einer Stunde und einer Minute", "1 Std. 1 Min."},
        {75, "eine Stunde und fünfzehn Minuten", "einer Stunde und fünfzehn Minuten", "1 Std. 15 Min."},
        {90, "anderthalb Stunden", "anderthalb Stunden", "1 Std. 30 Min."},
        {120, "zwei Stunden", "zwei Stunden", "2 Std."},
        {130, "zwei Stunden und zehn Minuten", "zwei Stunden und zehn Minuten", "2 Std. 10 Min."},
        {150, "zweieinhalb Stunden", "zweieinhalb Stunden", "2 Std. 30 Min."},
        {210, "dreieinhalb Stunden", "dreieinhalb Stunden", "3 Std. 30 Min."},
        {239, "drei Stunden und neunundfünfzig Minuten", "drei Stunden und neunundfünfzig Minuten", "3 Std. 59 Min."},
        {240, "vier Stunden", "vier Stunden", "4 Std."},
    };
    for (const DurationCaseRow& row : rows) {
        SCOPED_TRACE(row.minutes);
        EXPECT_EQ(cp437ToUtf8(spokenDuration(row.minutes)), row.accusative);
        EXPECT_EQ(cp437ToUtf8(spokenDuration(row.minutes, DurationCase::dative)), row.dative);
        EXPECT_EQ(cp437ToUtf8(writtenDuration(row.minutes)), row.written);
    }
    EXPECT_EQ(spokenDuration(90, DurationCase::accusative, OneAndAHalf::eineinhalb), "eineinhalb Stunden");
}

TEST(TimeInUse, TimesFromNowAndDelaysTakeTheDative) {
    expectForm(inDuration(20), {"in zwanzig Minuten", "in 20 Min."});
    expectForm(inDuration(15), {"in einer Viertelstunde", "in 15 Min."});
    expectForm(durationAgo(15), {"vor einer Viertelstunde", "vor 15 Min."});
    expectForm(durationAgo(60), {"vor einer Stunde", "vor 1 Std."});
    expectForm(delay(20), {"zwanzig Minuten Verspätung", "20 Min. Verspätung"});
    expectForm(delay(60), {"eine Stunde Verspätung", "1 Std. Verspätung"});
    expectForm(withDelay(60), {"mit einer Stunde Verspätung", "mit 1 Std. Verspätung"});
    expectForm(withDelay(30), {"mit einer halben Stunde Verspätung", "mit 30 Min. Verspätung"});
}

}  // namespace
}  // namespace quendolin::testing
