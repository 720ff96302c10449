// SPDX-License-Identifier: GPL-3.0-or-later
// Mesurio's screen, keys, rate dialog and help, run on the test host.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "conversion/mesurio.h"
#include "conversion/mesurio_screen.h"
#include "device/device.h"
#include "german/number_words.h"
#include "support/test_host.h"

namespace quendolin::testing {
namespace {

constexpr HostKey enterKey{HostKey::Kind::character, chars::enter};
constexpr HostKey escKey{HostKey::Kind::character, chars::escape};
constexpr HostKey spaceKey{HostKey::Kind::character, chars::space};
constexpr HostKey upKey{HostKey::Kind::extended, scan::up};
constexpr HostKey downKey{HostKey::Kind::extended, scan::down};
constexpr HostKey pgUpKey{HostKey::Kind::extended, scan::pageUp};
constexpr HostKey pgDnKey{HostKey::Kind::extended, scan::pageDown};
constexpr HostKey f1Key{HostKey::Kind::extended, scan::f1};
constexpr HostKey f2Key{HostKey::Kind::extended, scan::f2};
constexpr HostKey f10Key{HostKey::Kind::extended, scan::f10};

std::vector<HostKey> repeated(HostKey key, int times) { return std::vector<HostKey>(static_cast<std::size_t>(times), key); }

std::vector<HostKey> joined(std::initializer_list<std::vector<HostKey>> parts) {
    std::vector<HostKey> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// Mesurio run with a list of keys, one every tenth of a second; the run ends
// a second after the last key, in whatever state Mesurio is then.
struct MesurioRun {
    explicit MesurioRun(const std::vector<HostKey>& keys)
        : host({2000, 1, 1, 10, 15, 0, 0}, 1.0 + 0.1 * static_cast<double>(keys.size())) {
        device.display.setGraphicsMode();
        for (std::size_t i = 0; i < keys.size(); ++i) host.pressAt(0.1 * static_cast<double>(i + 1), keys[i]);
        try {
            runMesurio(device, state);
            returned = true;
        } catch (const SuiteEnded&) {
        }
    }

    std::string text(int page, int row, int column, int length) const {
        std::string result;
        for (int c = column; c < column + length; ++c) {
            result += static_cast<char>(device.display.cell(page, row, c).character);
        }
        return result;
    }
    TextCell cell(int page, int row, int column) const { return device.display.cell(page, row, column); }

    TestHost host;
    Device device{host};
    MesurioState state;
    bool returned = false;
};

// A corner, `width` double lines, a corner or junction.
std::string doubleLine(char left, int width, char right) {
    std::string line(1, left);
    line.append(static_cast<std::size_t>(width), '\xCD').push_back(right);
    return line;
}

std::vector<TextCell> pageCells(const MesurioRun& run, int page) {
    const auto cells = run.device.display.pageCells(page);
    return {cells.begin(), cells.end()};
}

TEST(Mesurio, TemperatureTableOpensAtFreezing) {
    const MesurioRun run({enterKey});
    ASSERT_FALSE(run.returned);
    EXPECT_EQ(run.device.display.mode(), ScreenMode::text);
    EXPECT_EQ(run.text(0, 1, 16, 25), "  degrees     Grad       ");
    std::string topEdge = doubleLine('\xC9', 12, '\xCB');
    topEdge.append(10, '\xCD').push_back('\xBB');
    EXPECT_EQ(run.text(0, 2, 16, 25), topEdge);
    // The first row carries the unit labels, one blank after each number.
    EXPECT_EQ(run.text(0, 3, 16, 25), "\xBA 32 degrees \xBA 0 Grad   \xBA");
    EXPECT_EQ(run.text(0, 4, 17, 12), " 33         ");
    EXPECT_EQ(run.text(0, 22, 16, 25), "\xBA 51         \xBA 11       \xBA");
    EXPECT_EQ(run.text(0, 25, 17, 23), "C = 5/9 * (F - 32)     ");
    const TextCell highlighted = run.cell(0, 3, 20);
    EXPECT_EQ(highlighted.foreground, 15);
    EXPECT_EQ(highlighted.background, 4);
    const TextCell plain = run.cell(0, 4, 18);
    EXPECT_EQ(plain.foreground, 0);
    EXPECT_EQ(plain.background, 7);
    const TextCell divider = run.cell(0, 3, 29);
    EXPECT_EQ(divider.foreground, 4);
    EXPECT_EQ(divider.background, 7);
    EXPECT_EQ(run.text(0, 2, 3, 7), "Mesurio");
    EXPECT_EQ(run.text(0, 18, 3, 8), "\x18   PgUp");
    EXPECT_EQ(run.text(0, 23, 2, 10), "f10  base ");
}

using enum Category;
constexpr ConversionDirection american = ConversionDirection::fromAmerican;
constexpr ConversionDirection metric = ConversionDirection::fromMetric;

struct TableCase {
    const char* what;
    std::vector<HostKey> keys;
    Category category;
    ConversionDirection direction;
    int offset;
    int cursor;
};

TEST(Mesurio, ScrollingAndPagingStayInsideTheTable) {
    const TableCase cases[] = {
        {"up on the first row of distance", {downKey, enterKey, upKey}, distance, american, -1, 1},
        {"page up on the first page of distance", {downKey, enterKey, pgUpKey}, distance, american, -1, 1},
        {"down keeps moving the page past row 20", joined({{downKey, enterKey}, repeated(downKey, 25)}), distance, american, 5, 20},
        {"page down keeps the highlighted row", joined({{downKey, downKey, enterKey, downKey, pgDnKey}}), height, american, 19, 2},
        {"page down to the end of height", joined({{downKey, downKey, enterKey}, repeated(pgDnKey, 6)}), height, american, 100, 20},
        {"down at the end of liquid measure",
         joined({repeated(downKey, 4), {enterKey}, repeated(pgDnKey, 5), {downKey}}), liquidMeasure, american, 80, 20},
        {"page up to the coldest temperature", joined({{enterKey}, repeated(pgUpKey, 30)}), temperature, american, -460, 1},
        {"page up from the end of height", joined({{downKey, downKey, enterKey}, repeated(pgDnKey, 6), {pgUpKey}}),
         height, american, 80, 20},
        {"f10 reverses weight at its first row",
         joined({repeated(downKey, 3), {enterKey, pgDnKey, downKey, f10Key}}), weight, metric, -1, 1},
        {"up from the top scrolls one row back", joined({{downKey, enterKey, pgDnKey, upKey}}), distance, american, 18, 1},
    };
    for (const TableCase& c : cases) {
        const MesurioRun run(c.keys);
        EXPECT_EQ(run.state.category, c.category) << c.what;
        EXPECT_EQ(run.state.direction, c.direction) << c.what;
        EXPECT_EQ(run.state.tableOffset, c.offset) << c.what;
        EXPECT_EQ(run.state.tableCursor, c.cursor) << c.what;
        // The screen follows: the first row shows base offset + 1.
        const bool baseOnLeft = c.direction == american;
        const int base = c.offset + 1;
        std::string expected(1, base < 0 ? '-' : ' ');
        expected.append(std::to_string(base < 0 ? -base : base)).push_back(' ');
        EXPECT_EQ(run.text(0, 3, baseOnLeft ? 17 : 30, static_cast<int>(expected.size())), expected) << c.what;
    }
}

TEST(Mesurio, FormulaLineFollowsTheMenu) {
    const struct {
        const char* what;
        std::vector<HostKey> keys;
        const char* line;
    } cases[] = {
        {"weight reversed", {downKey, downKey, downKey, f10Key}, "LB = 2.205 * KG        "},
        {"money", repeated(downKey, 5), "DM = 1.68 * $          "},
        {"money reversed", joined({repeated(downKey, 5), {f10Key}}), "$ =  0.60 * DM         "},
        // A shorter line after a longer one leaves nothing of it behind.
        {"distance after reversed temperature", {f10Key, downKey}, "M  = .621 * KM         "},
        // Leaving a table comes back to its category, still reversed.
        {"back from a table", {f10Key, downKey, enterKey, escKey}, "M  = .621 * KM         "},
    };
    for (const auto& c : cases) {
        const MesurioRun run(c.keys);
        EXPECT_EQ(run.text(0, 25, 17, 23), c.line) << c.what;
    }
}

TEST(Mesurio, MenuHighlightsTheChosenCategoryAndStopsAtTheEnds) {
    const MesurioRun run(joined({repeated(downKey, 8), {upKey}}));
    EXPECT_EQ(run.state.menuChoice, liquidMeasure);
    EXPECT_EQ(run.cell(0, 13, 1).background, 4) << "Liquid Measure chosen";
    EXPECT_EQ(run.cell(0, 15, 1).background, 0);
    EXPECT_EQ(run.cell(0, 5, 1).background, 0);
    const MesurioRun top({upKey, upKey});
    EXPECT_EQ(top.state.menuChoice, temperature);
}

// PgDn turns the menu to the visitor's tables and PgUp back to the first
// six, whose page then is cell for cell the page Mesurio opened with.
TEST(Mesurio, MenuPagesTurnWithPgDnAndPgUp) {
    const MesurioRun opened({});
    const MesurioRun second({pgDnKey, downKey, downKey});
    EXPECT_EQ(second.state.menuChoice, speed);
    EXPECT_EQ(second.text(0, 5, 1, 14), "     Euro     ");
    EXPECT_EQ(second.text(0, 9, 1, 14), "    Speed     ");
    EXPECT_EQ(second.cell(0, 9, 1).background, 4) << "Speed chosen";
    EXPECT_EQ(second.text(0, 15, 1, 14), std::string(14, ' ')) << "nothing of Money is left";
    const MesurioRun back({pgDnKey, downKey, pgUpKey, upKey});
    EXPECT_EQ(back.state.menuChoice, temperature);
    EXPECT_EQ(pageCells(back, 0), pageCells(opened, 0));
    const MesurioRun stays(joined({repeated(downKey, 7)}));
    EXPECT_EQ(stays.state.menuChoice, money) << "Down stays on the first page";
}

// The euro table follows a rate of its own, set with f2 where it is chosen;
// the marks' rate stays as it was, and the key block says which rate f2 sets.
TEST(Mesurio, EuroTableHasARateOfItsOwn) {
    const MesurioRun run(joined({{pgDnKey, enterKey, f2Key}, repeated(upKey, 8), {enterKey}}));
    EXPECT_EQ(run.state.euroRate, 100);
    EXPECT_EQ(run.state.dmRate, startDmRate);
    EXPECT_EQ(run.text(0, 22, 2, 13), "f2   EUR rate");
    EXPECT_EQ(run.text(0, 25, 17, 23), "EUR = 1.00 * $         ");
    EXPECT_EQ(run.text(0, 5, 30, 10), " 2.00     ") << "2 dollars at 1.00";
    const MesurioRun ends(joined({{pgDnKey, f2Key}, repeated(pgDnKey, 10), {enterKey, f2Key}, repeated(pgUpKey, 20)}));
    EXPECT_EQ(ends.state.euroRate, highestEuroRate) << "after going down to " << lowestEuroRate;
    const MesurioRun lowest(joined({{pgDnKey, f2Key}, repeated(pgDnKey, 10)}));
    EXPECT_EQ(lowest.state.euroRate, lowestEuroRate);
    const MesurioRun marks({pgDnKey, pgUpKey, f2Key, upKey, enterKey});
    EXPECT_EQ(marks.state.dmRate, startDmRate + 1);
    EXPECT_EQ(marks.state.euroRate, startEuroRate);
    EXPECT_EQ(marks.text(0, 22, 2, 13), "f2   DM rate ");
}

TEST(Mesurio, EscInTheMenuReturns) {
    const MesurioRun run({downKey, enterKey, escKey, escKey});
    EXPECT_TRUE(run.returned);
}

TEST(Mesurio, RateDialogStepsWithinItsLimits) {
    const struct {
        const char* what;
        std::vector<HostKey> keys;
        int rate;
    } cases[] = {
        {"up", {f2Key, upKey}, 169},
        {"page down", {f2Key, pgDnKey}, 158},
        {"down at 1.00", joined({{f2Key}, repeated(pgDnKey, 7), {downKey}}), 100},
        {"page up at 4.95", joined({{f2Key}, repeated(pgUpKey, 32), repeated(upKey, 7), {pgUpKey}}), 500},
        {"up at 5.00", joined({{f2Key}, repeated(pgUpKey, 40), {upKey}}), 500},
        {"Esc keeps the change", {f2Key, upKey, escKey, f2Key, upKey, enterKey}, 170},
    };
    for (const auto& c : cases) {
        const MesurioRun run(c.keys);
        EXPECT_EQ(run.state.dmRate, c.rate) << c.what;
    }
}

TEST(Mesurio, RateFieldLeavesNoDigitBehind) {
    const MesurioRun before(joined({{f2Key}, repeated(upKey, 31)}));
    EXPECT_EQ(before.text(1, 16, 15, 11), "\xBA\x19 1.99  \x18\xBA");
    EXPECT_EQ(before.device.display.shownPage(), 1);
    const MesurioRun after(joined({{f2Key}, repeated(upKey, 32)}));
    EXPECT_EQ(after.text(1, 16, 15, 11), "\xBA\x19 2.00  \x18\xBA");
    EXPECT_EQ(after.text(1, 15, 15, 11), doubleLine('\xC9', 9, '\xBB'));
}

TEST(Mesurio, NewRateRewritesTheMoneyTable) {
    // Money table, rate 1.68 to 2.00, then the fourth row (3 dollars).
    const MesurioRun run(joined({repeated(downKey, 5), {enterKey, f2Key}, repeated(upKey, 32), {escKey}}));
    EXPECT_EQ(run.device.display.shownPage(), 0);
    EXPECT_EQ(run.text(0, 25, 17, 23), "DM = 2.00 * $          ");
    EXPECT_EQ(run.text(0, 6, 17, 12), "  3.00      ");
    EXPECT_EQ(run.text(0, 6, 30, 10), " 6.00     ");
    EXPECT_EQ(run.text(0, 3, 17, 12), "$ 0.00      ") << "the dollar sign marks the highlighted row";

    const MesurioRun reversed(joined({repeated(downKey, 5), {enterKey, f10Key, f2Key}, repeated(pgDnKey, 7), {enterKey}}));
    EXPECT_EQ(reversed.state.category, money);
    EXPECT_EQ(reversed.state.direction, metric);
    EXPECT_EQ(reversed.text(0, 25, 17, 23), "$ =  1.00 * DM         ");
    EXPECT_EQ(reversed.text(0, 3, 16, 25), "\xBA$ 0.00      \xBA 0.00 DM  \xBA");
    EXPECT_EQ(reversed.text(0, 4, 17, 23), "  1.00      \xBA 1.00     ");
}

// The highlighted row of every table, at every rate from 1.00 to 5.00 for
// money: the frame and the divider stay whole, the number stands from its
// cell's first column on and its label follows it inside the same cell.
TEST(Mesurio, EveryLabelStaysInsideItsCell) {
    Display display;
    display.setTextMode();
    mesurio::drawTableBox(display);
    const auto text = [&](int first, int last) {
        std::string result;
        for (int column = first; column <= last; ++column) {
            result += static_cast<char>(display.cell(0, 3, column).character);
        }
        return result;
    };
    const auto trimmed = [](std::string cellText) { return cellText.substr(0, cellText.find_last_not_of(' ') + 1); };
    for (const CategoryTable& category : categoryTables) {
      for (const ConversionDirection direction : {american, metric}) {
        const Conversion& table = conversionOf(category.category, direction);
        const bool money = category.money != MoneyRate::none;
        const bool euro = category.money == MoneyRate::euro;
        const int firstRate = category.money == MoneyRate::mark ? lowestDmRate : euro ? lowestEuroRate : startDmRate;
        const int lastRate = category.money == MoneyRate::mark ? highestDmRate : euro ? highestEuroRate : startDmRate;
        const int leftFirst = money ? 18 : 17;
        for (int rate = firstRate; rate <= lastRate; ++rate) {
            for (int base = table.lowestBase; base <= table.highestBase; ++base) {
                mesurio::writeTableRow(display, 3, category.category, direction, base, rate, true);
                const RowTexts row = computeRow(category.category, direction, base, rate);
                const std::string where = std::string(category.menuName) + " base " +
                                          std::to_string(base) + " rate " + std::to_string(rate);
                ASSERT_EQ(text(16, 16) + text(29, 29) + text(40, 40), "\xBA\xBA\xBA") << where;
                const std::string left = trimmed(text(leftFirst, 28));
                const std::string right = trimmed(text(30, 39));
                ASSERT_EQ(left.substr(0, row.left.size()), row.left) << where;

                // One of a unit is written in the singular.
                std::string leftLabel(table.leftLabel);
                if (isExactlyOne(row.left)) {
                    for (const auto& [many, one] : {std::pair{"degrees", "degree"}, {"miles", "mile"},
                                                    {"inches", "inch"}, {"lbs.", "lb."}}) {
                        if (leftLabel == many) leftLabel = one;
                    }
                }
                // A blank between the number and its unit, whatever the number's
                // length; a long amount may give up its sign's blank for it.
                const std::string leftUnit = leftLabel.empty() ? "" : " " + leftLabel;
                ASSERT_EQ(left, row.left + leftUnit) << where;
                const std::string rightUnit = table.rightLabel.empty() ? "" : " " + std::string(table.rightLabel);
                const std::string withoutSign = row.right.substr(row.right.front() == ' ' ? 1 : 0);
                ASSERT_TRUE(right == row.right + rightUnit || (money && right == withoutSign + rightUnit))
                    << where << ": " << right;
            }
        }
      }
    }
}

const char* const usageRows[] = {
    "  Notice the six categories along the",  "left-hand side of the screen. High-  ",
    "light the category you wish to use   ",  "and press Enter.  Immediately the box",
    "to the right of the screen will fill ",  "with numbers. Use the up and down    ",
    "arrow keys to highlight the desired  ",  "number and read across the row for   ",
    "its equivalent; f7 says it in German.",  "To change bases, press               ",
    "f10 and read across the row in the   ",  "other direction.  Press ESC to exit  ",
    "to the category menu and ESC again to",  "exit to the main menu.  Pressing PgUp",
    "and PgDn speeds things up. Try it!   ",
};

// On the visitor's page the help has a third page, on their rates; on the
// first six it still ends after two.
TEST(MesurioHelp, VisitorsTablesHaveAThirdPageOnTheirRates) {
    const MesurioRun visitor({pgDnKey, f1Key, spaceKey, spaceKey});
    EXPECT_EQ(visitor.device.display.shownPage(), 1);
    EXPECT_EQ(visitor.text(1, 15, 3, 37), "1 EUR = 1.95583 DM; Money keeps the  ");
    EXPECT_EQ(visitor.text(1, 10, 3, 37), "buys. It starts at 0.92, near the    ");
    const MesurioRun after({pgDnKey, f1Key, spaceKey, spaceKey, spaceKey});
    EXPECT_EQ(after.device.display.shownPage(), 0);
    const MesurioRun first({f1Key, spaceKey, spaceKey});
    EXPECT_EQ(first.device.display.shownPage(), 0);
}

TEST(MesurioHelp, FirstPageFillsItsLines) {
    const MesurioRun run({enterKey, f1Key});
    EXPECT_EQ(run.device.display.shownPage(), 1);
    EXPECT_EQ(run.text(1, 1, 15, 13), "Using Mesurio");
    EXPECT_EQ(run.text(1, 3, 1, 40), doubleLine('\xC9', 38, '\xBB'));
    EXPECT_EQ(run.text(1, 4, 3, 37), " Mesurio is designed to help you make");
    const int lengths[] = {37, 33, 36, 35, 35, 34, 30, 31, 32, 35, 35, 31, 28, 33, 32};
    for (int line = 0; line < 15; ++line) {
        std::string text = run.text(1, 4 + line, 3, 37);
        const std::size_t end = text.find_last_not_of(' ');
        EXPECT_EQ(static_cast<int>(end + 1), lengths[line]) << "row " << 4 + line << ": " << text;
    }
    // Outside the box page 1 is still black.
    EXPECT_EQ(run.text(1, 22, 1, 40), std::string(40, ' '));
}

TEST(MesurioHelp, SecondPageCoversTheFirstAndLeavesTheTableAsItWas) {
    const std::vector<HostKey> keys = {enterKey, downKey, downKey};
    const MesurioRun plain(keys);
    const MesurioRun run(joined({keys, {f1Key, escKey, escKey}}));
    for (int line = 0; line < 15; ++line) {
        EXPECT_EQ(run.text(1, 4 + line, 3, 37), usageRows[line]) << "row " << 4 + line;
    }
    const TextCell high = run.cell(1, 5, 33);
    EXPECT_EQ(high.foreground, 15);
    EXPECT_EQ(high.background, 4);
    const TextCell enter = run.cell(1, 7, 13);
    EXPECT_EQ(enter.foreground, 12);
    EXPECT_EQ(enter.background, 0);
    EXPECT_EQ(run.cell(1, 7, 12).foreground, 15);
    // The keys that turned the pages did nothing else.
    EXPECT_EQ(run.device.display.shownPage(), 0);
    EXPECT_EQ(run.state.tableCursor, 3);
    EXPECT_EQ(pageCells(run, 0), pageCells(plain, 0));
}

TEST(MesurioHelp, AfterTheRateDialogPageOneHoldsTheOldScreen) {
    const MesurioRun run({enterKey, f2Key, escKey, spaceKey, f1Key});
    EXPECT_EQ(run.text(1, 22, 16, 25), run.text(0, 22, 16, 25));
    EXPECT_EQ(run.text(1, 22, 17, 3), " 51");
}

}  // namespace
}  // namespace quendolin::testing
