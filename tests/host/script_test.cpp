// Reading headless scripts: what each command gives and how faults are named.
#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "host/script.h"
#include "shell/device/keyboard.h"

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
    const Script s = parsed("# a comment\n\nwait 1.5\nkey Enter F5 Alt+U Ctrl+a \xC3\xA4 S Shift\nwait .25\n"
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
    };
    for (const Case& c : cases) {
        auto result = parseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.text;
        const auto& error = std::get<ScriptError>(result);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.words), std::string::npos) << c.text << ": " << error.message;
    }
}

TEST(Script, StartTimesAndTheCalendarAcrossMidnight) {
    EXPECT_TRUE(parseStartTime("2026-12-20 10:15:00.00"));
    EXPECT_TRUE(parseStartTime("2026-12-20 10:15:00"));
    for (const char* bad : {"2026-12-20", "2026-02-30 10:00:00", "2026-12-20 24:00:00", "2026-12-20 10:15:00.5",
                            "x2026-12-20 10:15:00", "2026-12-20 10:15:00.00 "})
        EXPECT_FALSE(parseStartTime(bad)) << bad;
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
