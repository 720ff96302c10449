// SPDX-License-Identifier: GPL-3.0-or-later
// Reading headless scripts: what each command gives and how faults are named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/keyboard.h"
#include "device/system_clock.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"

namespace quendolin {
namespace {

Script parsed(const std::string& text) {
    auto result = parseScript(text);
    if (auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<Script>(result);
}

TEST(Script, CommandsAndTheirInstants) {
    const Script s = parsed("# a comment\n\nwait 1.5\nkey Enter F5 Alt+U Ctrl+a ä S Shift\nwait .25\n"
                            "type Es ist\nshot clock-1\n");
    ASSERT_EQ(s.commands.size(), 7u + 6u + 1u + 1u);
    const HostKey expected[] = {
        {HostKey::Kind::character, chars::enter}, {HostKey::Kind::extended, scan::f5},
        {HostKey::Kind::extended, scan::altU},    {HostKey::Kind::character, 1},
        {HostKey::Kind::character, 132},          {HostKey::Kind::character, 'S'},
        {HostKey::Kind::modifierOnly, 0},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(s.commands[i].key.kind, expected[i].kind) << i;
        EXPECT_EQ(s.commands[i].key.code, expected[i].code) << i;
        EXPECT_DOUBLE_EQ(s.commands[i].atSeconds, 1.5);
    }
    std::string typed;
    for (std::size_t i = 7; i < 13; ++i) typed.push_back(static_cast<char>(s.commands[i].key.code));
    EXPECT_EQ(typed, "Es ist");
    EXPECT_DOUBLE_EQ(s.commands[7].atSeconds, 1.75);
    EXPECT_EQ(s.commands[13].kind, ScriptCommand::Kind::shot);
    EXPECT_EQ(s.commands[13].shotName, "clock-1");
    EXPECT_EQ(s.commands.back().kind, ScriptCommand::Kind::end) << "the end of the file ends the run";
}

TEST(Script, PointerLinesPressMoveAndRelease) {
    using Action = PointerEvent::Action;
    const Script script = parsed("click 10 20\nwait 1\ntap 639 349\ndrag 0 0 100 50 0.1\nkey x\ndrag 5 5 6 6\n");
    struct Expected {
        double at;
        Action action;
        int x;
        int y;
    };
    // The drag's moves are 0.05 s apart on the straight line; the next line waits for its end.
    const Expected expected[] = {
        {0, Action::press, 10, 20},      {0, Action::release, 10, 20},   {1, Action::press, 639, 349},
        {1, Action::release, 639, 349},  {1, Action::press, 0, 0},       {1.05, Action::move, 50, 25},
        {1.1, Action::move, 100, 50},    {1.1, Action::release, 100, 50}, {1.1, Action::press, 5, 5},
    };
    ASSERT_GE(script.commands.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScriptCommand& c = script.commands[i + (i >= 8 ? 1 : 0)];
        ASSERT_EQ(c.kind, ScriptCommand::Kind::pointer) << i;
        EXPECT_NEAR(c.atSeconds, expected[i].at, 1e-9) << i;
        EXPECT_EQ(c.pointer.action, expected[i].action) << i;
        EXPECT_EQ(c.pointer.x, expected[i].x) << i;
        EXPECT_EQ(c.pointer.y, expected[i].y) << i;
    }
    EXPECT_EQ(script.commands[8].kind, ScriptCommand::Kind::key) << "key x at the drag's end";
    EXPECT_NEAR(script.commands[8].atSeconds, 1.1, 1e-9);
    // Without a duration a drag lasts half a second: ten moves, the last on its end point.
    const ScriptCommand& release = script.commands[script.commands.size() - 2];
    EXPECT_EQ(release.pointer.action, Action::release);
    EXPECT_NEAR(release.atSeconds, 1.6, 1e-9);
    EXPECT_EQ(script.commands.size(), 9u + 1 + 10 + 1 + 1);

    // A move alone: the pointer over a point with nothing pressed, at that instant.
    const Script moved = parsed("wait 2\nmove 7 8\nkey x\n");
    ASSERT_EQ(moved.commands[0].kind, ScriptCommand::Kind::pointer);
    EXPECT_EQ(moved.commands[0].pointer.action, Action::move);
    EXPECT_EQ(moved.commands[0].pointer.x, 7);
    EXPECT_EQ(moved.commands[0].pointer.y, 8);
    EXPECT_NEAR(moved.commands[1].atSeconds, 2, 1e-9) << "the next line at the same instant";
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    const Script s = parsed("\xEF\xBB\xBFkey Enter\r\nwait 1\r\nshot a\r\n");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].key.code, chars::enter);
    EXPECT_EQ(s.commands[1].shotName, "a");
    // Only at the start: anywhere else it is no part of a command.
    const auto later = parseScript("wait 1\n\xEF\xBB\xBFkey Enter\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(later));
    EXPECT_EQ(std::get<ScriptError>(later).line, 2);
}

TEST(Script, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* words;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command"},
        {"wait -1\n", 1, "wait"},
        {"wait 1e3\n", 1, "wait"},
        {"wait\n", 1, "wait"},
        {"key F13\n", 1, "unknown key"},
        {"key Alt+1\n", 1, "unknown key"},
        {"key\n", 1, "key"},
        {"\n\nkey \xE2\x82\xAC\n", 3, "code page 437"},
        {"shot ../up\n", 1, "shot"},
        {"shot\n", 1, "shot"},
        {"end now\n", 1, "end"},
        {"end\nbogus\n", 2, "unknown command"},
        {"wait 1\nclick 640 10\n", 2, "X from 0 to 639"},
        {"click 10 350\n", 1, "Y from 0 to 349"},
        {"click -1 10\n", 1, "point"},
        {"click 1.5 10\n", 1, "point"},
        {"click 10\n", 1, "click needs X Y"},
        {"tap 1 2 3\n", 1, "tap needs X Y"},
        {"move 1\n", 1, "move needs X Y"},
        {"move 1 350\n", 1, "Y from 0 to 349"},
        {"drag 1 2 3\n", 1, "drag needs"},
        {"drag 1 2 3 4 5 6\n", 1, "drag needs"},
        {"drag 1 2 3 400\n", 1, "Y from 0 to 349"},
        {"drag 1 2 3 4 -1\n", 1, "wait"},
    };
    for (const Case& c : cases) {
        auto result = parseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.text;
        const auto& error = std::get<ScriptError>(result);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.words), std::string::npos) << c.text << ": " << error.message;
    }
}

TEST(Script, WaitsArePlainDecimalsUpToAYear) {
    struct Case {
        std::string text;
        double seconds;  // < 0: refused
    };
    const std::string forty = "1." + std::string(38, '5');
    const Case cases[] = {
        {"2", 2.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"0", 0.0},
        {"15.200000000000001", 15.200000000000001},
        {"1.00000000000", 1.0},
        {forty, 1.5555555555555556},
        {"31536000", 365.0 * 24 * 3600},
        {"0031536000.000", 365.0 * 24 * 3600},
        {forty + "5", -1},  // 41 characters
        {"31536000.01", -1},
        {"999999999999", -1},
        {"-1", -1},
        {"+1", -1},
        {"1e3", -1},
        {"0x10", -1},
        {"1.2.3", -1},
        {".", -1},
        {"inf", -1},
        {"nan", -1},
        {"1,5", -1},
    };
    for (const Case& c : cases) {
        const auto result = parseScript("wait " + c.text + "\nkey x\n");
        if (c.seconds < 0) {
            ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.text;
            const auto& error = std::get<ScriptError>(result);
            EXPECT_EQ(error.line, 1) << c.text;
            EXPECT_NE(error.message.find("wait"), std::string::npos) << c.text << ": " << error.message;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << c.text << ": " << std::get<ScriptError>(result).message;
        EXPECT_DOUBLE_EQ(std::get<Script>(result).commands.front().atSeconds, c.seconds) << c.text;
    }
    // A refusal above the limit names the limit, one below it the form.
    EXPECT_NE(std::get<ScriptError>(parseScript("wait 999999999999\n")).message.find("31536000"), std::string::npos);
    EXPECT_NE(std::get<ScriptError>(parseScript("wait 1e3\n")).message.find("decimal"), std::string::npos);
}

TEST(Script, SizeAndLengthHaveLimits) {
    // A script of the largest size is read; one byte more is refused as a whole.
    const std::string comment = "#" + std::string(maxScriptBytes - 2, 'x') + "\n";
    ASSERT_EQ(comment.size(), maxScriptBytes);
    EXPECT_TRUE(std::holds_alternative<Script>(parseScript(comment)));
    const auto larger = parseScript(comment + "\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(larger));
    EXPECT_EQ(std::get<ScriptError>(larger).line, 0);
    EXPECT_NE(std::get<ScriptError>(larger).message.find("16 MiB"), std::string::npos);

    // As many key presses and shots as the limit allows, then one too many.
    const std::string most = "type " + std::string(maxScriptEvents - 1, 'a') + "\nshot last\n";
    const auto full = parseScript(most);
    ASSERT_TRUE(std::holds_alternative<Script>(full));
    EXPECT_EQ(std::get<Script>(full).commands.size(), maxScriptEvents + 1) << "and the end";
    const auto over = parseScript(most + "\n# a comment\nkey Enter\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(over));
    EXPECT_EQ(std::get<ScriptError>(over).line, 5);
    EXPECT_NE(std::get<ScriptError>(over).message.find("1000000 key presses and shots"), std::string::npos);
    // Lines after the end are checked, but they hold nothing to run.
    EXPECT_TRUE(std::holds_alternative<Script>(parseScript(most + "end\nkey Enter\n")));
}

TEST(Script, StartTimesAndTheCalendarAcrossMidnight) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2026-12-20 10:15:00.00", true},
        {"2026-12-20 10:15:00", true},
        {"1583-01-01 00:00:00.00", true},
        {"9999-12-31 23:59:59.99", true},
        {"2024-02-29 12:00:00", true},
        {"2026-12-20", false},
        {"2026-02-30 10:00:00", false},
        {"2023-02-29 10:00:00", false},
        {"2026-12-20 24:00:00", false},
        {"2026-12-20 10:60:00", false},
        {"2026-12-20 10:15:60", false},
        {"2026-13-20 10:15:00", false},
        {"2026-00-20 10:15:00", false},
        {"2026-12-00 10:15:00", false},
        {"2026-12-20 10:15:00.5", false},
        {"2026-12-20 10:15:00.", false},
        {"x2026-12-20 10:15:00", false},
        {"2026-12-20 10:15:00.00 ", false},
        {"2026-12-20 10:15:00\n", false},
        {"2000-01-01 -1:00:00", false},
        {"2000-01-01 +1:00:00", false},
        {"2000-01-01  1:00:00", false},
        {"2000-1-01 01:00:00.0", false},
        {"2000-01-01T01:00:00", false},
        {"2000-01-01 01:00:00,00", false},
        {"1582-12-31 23:59:59", false},
        {"1500-06-01 09:00:00.00", false},
        {"0000-01-01 00:00:00", false},
        {"10000-01-01 00:00:00", false},
        {"+999-01-01 00:00:00", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseStartTime(c.text).has_value(), c.valid) << c.text;
    const auto start = parseStartTime("2026-12-20 10:15:07.42");
    ASSERT_TRUE(start);
    EXPECT_EQ(std::vector<int>({start->year, start->month, start->day, start->hour, start->minute, start->second,
                                start->hundredths}),
              std::vector<int>({2026, 12, 20, 10, 15, 7, 42}));
    const CivilTime t = addHundredths({1999, 12, 31, 23, 59, 59, 99}, 1);
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    const CivilTime leap = addHundredths({2024, 2, 28, 12, 0, 0, 0}, 24LL * 3600 * 100);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

}  // namespace
}  // namespace quendolin
