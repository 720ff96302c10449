// SPDX-License-Identifier: GPL-3.0-or-later
// The month sheet as it lands on the pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/month_sheet.h"
#include "device/device.h"
#include "support/screen_text.h"
#include "support/test_host.h"

namespace quendolin::testing {
namespace {

constexpr int blue = 1;
constexpr int lightCyan = 11;

struct SheetFixture : ::testing::Test {
    TestHost host;
    Device device{host};
    Display& display = device.display;

    // The weeks from Sonntag unless told: the layout the sheet was first drawn in.
    void draw(const char* date, StepDirection direction = StepDirection::forward,
              FirstWeekday first = FirstWeekday::sonntag) {
        display.setGraphicsMode();
        drawMonthSheet(device, date, true, direction, first);
    }
    std::string text(int row, int column, int length) const {
        return readGraphicsText(display, 0, row, column, length);
    }
    // The two characters of day text in week row g, column j: white digits,
    // or light cyan ones for the chosen day.
    std::string dayAt(int week, int column) const {
        return readCells(
            [&](int x, int y) {
                const int colour = display.pixel(0, x, y);
                return colour == 15 || colour == lightCyan;
            },
            8 + 3 * (week - 1), 11 * column - 1, 2);
    }
    bool isPattern(int x, int y) const {
        const int colour = display.pixel(0, x, y);
        return colour == 7 || colour == 15;
    }
    int countColour(int colour) const {
        int count = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) count += display.pixel(0, x, y) == colour;
        return count;
    }
};

TEST_F(SheetFixture, January2000StartsSaturdayAndNeedsSixRows) {
    draw("01-01-2000");
    EXPECT_EQ(firstColumnOf("01-01-2000", FirstWeekday::sonntag), 7);
    EXPECT_EQ(dayAt(1, 7), " 1");
    EXPECT_EQ(dayAt(2, 1), " 2");
    EXPECT_EQ(dayAt(6, 1), "30");
    EXPECT_EQ(dayAt(6, 2), "31");
    EXPECT_EQ(text(3, 35, 12), "Januar 2000 ");
    EXPECT_EQ(text(23, 41, 24), "Der Wievielte ist heute?");
    EXPECT_EQ(text(24, 39, 29), " Samstag, der 1. Januar 2000 ");
    EXPECT_EQ(text(1, 1, 16), "f1 Hilfe  f2 Dat");
    EXPECT_EQ(text(1, 76, 5), "+ Esc");
    // The chosen day's cell and its weekday's header cell are blue; the
    // digits stay light cyan, the other header cells black.
    EXPECT_EQ(display.pixel(0, 543, 88), blue);
    EXPECT_EQ(display.pixel(0, 543, 52), blue);
    EXPECT_EQ(display.pixel(0, 15, 52), 0);
    // The empty cells before the 1st and after the 31st are background
    // pattern; row 6 has its two cells only.
    EXPECT_TRUE(isPattern(15, 88));
    EXPECT_TRUE(isPattern(500, 100));
    EXPECT_EQ(display.pixel(0, 98, 300), lightCyan);
    EXPECT_EQ(display.pixel(0, 186, 300), lightCyan);
    EXPECT_TRUE(isPattern(200, 300));
    EXPECT_EQ(display.pixel(0, 198, 320), 14) << "question panel";
}

// Weekday names by column, each read from the first ten of its cell's eleven text columns,
// on a sheet that highlights no header cell (a 31st of February).
std::vector<std::string> headerNames(const Display& display) {
    std::vector<std::string> names;
    for (int column = 1; column <= 7; ++column) {
        std::string name = readGraphicsText(display, 0, 5, 3 + 11 * (column - 1), 10);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

TEST_F(SheetFixture, TheSundayWeekKeepsItsHeaderLetterForLetter) {
    draw("02-31-1993");
    EXPECT_EQ(text(5, 3, 74), "  Sonntag    Montag    Dienstag   Mittwoch  Donnerstag  Freitag    Samstag");
}

// A German week: Montag in column 1, Sonntag in 7; each name stands in its
// cell where the Sunday week has it (Sonntag two blanks in, Donnerstag none).
TEST_F(SheetFixture, AWeekFromMontagPutsEveryDayUnderItsName) {
    draw("02-31-1993", StepDirection::forward, FirstWeekday::montag);
    EXPECT_EQ(headerNames(display), (std::vector<std::string>{"Montag", "Dienstag", "Mittwoch", "Donnerstag",
                                                              "Freitag", "Samstag", "Sonntag"}));
    EXPECT_EQ(text(5, 69, 9), "  Sonntag");
    EXPECT_EQ(text(5, 36, 10), "Donnerstag");
    // 1 February 1993 was a Monday: the month fills four whole weeks.
    EXPECT_EQ(dayAt(1, 1), " 1");
    EXPECT_EQ(dayAt(4, 7), "28");

    // 1 January 2000, a Saturday, in column 6; the 31st, a Monday, alone in week row 6.
    draw("01-01-2000", StepDirection::forward, FirstWeekday::montag);
    EXPECT_EQ(firstColumnOf("01-01-2000", FirstWeekday::montag), 6);
    EXPECT_EQ(dayAt(1, 6), " 1");
    EXPECT_EQ(dayAt(1, 7), " 2");
    EXPECT_EQ(dayAt(2, 1), " 3");
    EXPECT_EQ(dayAt(5, 7), "30");
    EXPECT_EQ(dayAt(6, 1), "31");
    EXPECT_EQ(display.pixel(0, 88 * 6 - 73, 52), blue) << "Samstag's header cell";
    EXPECT_EQ(display.pixel(0, 88 * 6 - 73, 88), blue) << "the 1st's cell";
    EXPECT_TRUE(isPattern(88 * 2 - 73, 42 * 5 + 88)) << "no cell beside the 31st";
    EXPECT_EQ(text(24, 40, 27), "Samstag, der 1. Januar 2000");

    // Every weekday in its column: 3 to 9 January 2000 run from Montag to Sonntag.
    for (int day = 3; day <= 9; ++day) {
        const int k = weekdayOf(dayNumber("01-0" + std::to_string(day) + "-2000"));
        EXPECT_EQ(weekdayColumn(k, FirstWeekday::montag), day - 2) << day;
        EXPECT_EQ(weekdayColumn(k, FirstWeekday::sonntag), day == 9 ? 1 : day - 1) << day;
    }
}

TEST_F(SheetFixture, ShownOnPageZeroWithAnIdenticalCopyOnPageOne) {
    draw("03-01-1992");
    EXPECT_EQ(display.shownPage(), 0);
    EXPECT_EQ(display.drawPage(), 0);
    EXPECT_EQ(display.foreground(), 15);
    for (int y = 0; y < screenHeight; y += 3)
        for (int x = 0; x < screenWidth; x += 3) ASSERT_EQ(display.pixel(0, x, y), display.pixel(1, x, y));
    EXPECT_EQ(dayAt(1, 1), " 1") << "March 1992 begins on Sunday";
    EXPECT_EQ(text(3, 36, 10), "M\x84rz 1992 ");
}

TEST_F(SheetFixture, FebruaryHeadingCentresWithTheEvenColumn) {
    draw("02-29-1992");
    EXPECT_EQ(text(3, 34, 13), "Februar 1992 ");
    EXPECT_EQ(dayAt(5, 7), "29");
    // The 29th is a Saturday: its cell and "Samstag" go blue.
    EXPECT_EQ(display.pixel(0, 88 * 7 - 73, 52), blue);
    EXPECT_EQ(display.pixel(0, 88 * 7 - 73, 42 * 4 + 88), blue);
    EXPECT_EQ(text(24, 38, 30), "Samstag, der 29. Februar 1992 ");
}

TEST_F(SheetFixture, ADayPastTheMonthsEndHighlightsNothing) {
    draw("02-31-1993");
    EXPECT_EQ(countColour(blue), 0);
    EXPECT_EQ(text(24, 38, 30), "Mittwoch, der 31. Februar 1993");
    EXPECT_EQ(dayAt(4, 7), "27");
    EXPECT_EQ(dayAt(5, 1), "28");
    EXPECT_TRUE(isPattern(88 * 2 - 73, 42 * 4 + 88)) << "no cell for a 29th";
}

TEST_F(SheetFixture, SentenceDropsTheDaysLeadingZeroAndTheDirectionSignShows) {
    draw("08-05-2027", StepDirection::backward);
    EXPECT_EQ(answerSentence("08-05-2027"), "Donnerstag, der 5. August 2027");
    EXPECT_EQ(answerSentence("08-10-2027"), "Dienstag, der 10. August 2027");
    EXPECT_EQ(text(24, 37, 32), " Donnerstag, der 5. August 2027 ");
    EXPECT_EQ(text(1, 76, 1), "-");
}

TEST_F(SheetFixture, AYearBefore1583EndsTheSuiteWithItsMessage) {
    display.setGraphicsMode();
    EXPECT_THROW(drawMonthSheet(device, "06-15-1582", true, StepDirection::forward, FirstWeekday::montag), SuiteEnded);
    EXPECT_EQ(readGraphicsText(display, display.shownPage(), 1, 1, 22), "Year is less than 1583");
    EXPECT_LT(host.monotonicSeconds(), 10.0) << "ended by the message, not by the test's time limit";
}

}  // namespace
}  // namespace quendolin::testing
