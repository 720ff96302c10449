// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the storms found, each replayed the way it was found.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "clock/clock.h"
#include "conversion/conversion_tables.h"
#include "device/system_clock.h"
#include "host/headless/script.h"
#include "support/headless_run.h"

namespace quendolin::robust {
namespace {

using testing::loadShot;
using testing::runHeadless;
using testing::shotText;

// A clock that runs past the last day a four-digit year can hold used to
// give the calendar the year 0000, and the calendar then ended the suite
// with "Year is less than 1583".
TEST(StormFaults, ClockPastTheYear9999KeepsTheCalendarOnItsLastDay) {
    EXPECT_EQ(SystemClock::formatDate({10000, 1, 1, 0, 0, 2, 0}), "12-31-9999");
    EXPECT_EQ(SystemClock::formatDate({9999, 12, 31, 23, 59, 59, 99}), "12-31-9999");
    const auto run = runHeadless("wait 12\nkey Space\nkey Enter\nwait 10\nshot sheet\n", "9999-12-31 23:59:50.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto sheet = loadShot(run.directory / "sheet.png");
    ASSERT_FALSE(sheet.empty()) << "the suite ended before the sheet was drawn";
    EXPECT_EQ(shotText(sheet, 24, 38, 30), "Freitag, der 31. Dezember 9999");
}

// The fuzzer's find: a script's own bytes went into the error message as
// they were, control characters and all, so one bad file could clear or
// recolour the terminal and a long token made a "line" of any length.
TEST(StormFaults, ScriptErrorsQuoteTheFileSafely) {
    struct Case {
        std::string text;
        std::string shows;
    };
    const Case cases[] = {
        {std::string("key a\0b\n", 8), "'a\\x00b'"},
        {"wait \x1b[2J\n", "'\\x1B[2J'"},
        {"key \xc2\x9b\n", "'\\xC2\\x9B'"},  // a control character of UTF-8's own
        {"type x\nkey \xff\n", "not valid UTF-8"},
        {"key \xe2\x82\xac\n", "character '\xe2\x82\xac' has no code page 437 form"},
        {"jump" + std::string(5000, 'x') + "\n", "'jumpxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.shows;
        const std::string& message = std::get<ScriptError>(parsed).message;
        EXPECT_NE(message.find(c.shows), std::string::npos) << message;
        EXPECT_LT(message.size(), 120u) << message;
        for (const char byte : message) EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << message;
    }
}

// The clock's hand direction and the conversion table's direction were two
// different types of one name, quendolin::Direction: no file could use both,
// and the program held two definitions of one type.
TEST(StormFaults, ClockAndConversionDirectionsMeetInOneFile) {
    int hour = 0;
    stepHour(Direction::backward, hour);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(conversionOf(Category::weight, ConversionDirection::fromMetric).leftHeader, "pounds");
}

}  // namespace
}  // namespace quendolin::robust
