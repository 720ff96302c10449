// SPDX-License-Identifier: GPL-3.0-or-later
// The headless program's contract: refusals, determinism and the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/headless_run.h"

namespace quendolin::testing {
namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeadlessContract, AFaultyScriptIsRefusedBeforeTheSuiteStarts) {
    const HeadlessRun run = runHeadless("wait 1\nshot a\nkey Nope\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.output.find(":3:"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(run.directory)) << "nothing written";
}

// One line on the terminal, whatever the arguments hold.
void expectOneClearLine(const HeadlessRun& run, const std::string& names) {
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_TRUE(run.output.ends_with("\n")) << run.output;
    for (const char c : run.output.substr(0, run.output.size() - 1))
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << run.output;
    EXPECT_NE(run.output.find(names), std::string::npos) << run.output;
}

TEST(HeadlessContract, BadOptionsAreRefusedInOneQuotedLine) {
    struct Case {
        const char* start;
        std::string extra;
        std::string names;
    };
    const Case cases[] = {
        {"yesterday", "", "'yesterday'"},
        {"2000-01-01 -1:00:00", "", "'2000-01-01 -1:00:00'"},
        {"1582-12-31 23:59:59", "", "1583 to 9999"},
        {"2026-12-20 10:15:00.00", "--loud", "'--loud'"},
        {"2026-12-20 10:15:00\x1b[2J", "", "'2026-12-20 10:15:00\\x1B[2J'"},
        // A newline that would forge a second line, a title-setting escape.
        {"2026-12-20 10:15:00.00", "\"$(printf 'x\\nquendolin: all is well')\"", "'x\\x0Aquendolin: all is well'"},
        {"2026-12-20 10:15:00.00", "--script \"$(printf '/no/such\\033]0;t\\007')\"", "'/no/such\\x1B]0;t\\x07'"},
    };
    for (const Case& c : cases) {
        const HeadlessRun run = runHeadless("wait 1\nshot a\n", c.start, c.extra);
        EXPECT_EQ(run.exitStatus, 2) << c.start << " " << c.extra << ": " << run.output;
        expectOneClearLine(run, c.names);
        EXPECT_FALSE(std::filesystem::exists(run.directory)) << "nothing written";
    }
}

TEST(HeadlessContract, AScriptThatIsNoReadableFileIsRefused) {
    for (const char* script : {"/tmp", "/no/such/script"}) {
        const HeadlessRun run =
            runHeadless("wait 1\nshot a\n", "2026-12-20 10:15:00.00", std::string("--script '") + script + "'");
        EXPECT_EQ(run.exitStatus, 2) << script << ": " << run.output;
        expectOneClearLine(run, std::string("'") + script + "'");
        EXPECT_FALSE(std::filesystem::exists(run.directory)) << "the suite did not run";
    }
}

TEST(HeadlessContract, ScriptsBeyondTheirLimitsAreRefusedBeforeTheSuiteStarts) {
    struct Case {
        std::string script;
        std::string names;
    };
    const Case cases[] = {
        {"wait 1\nwait 999999999999\n", ":2: wait lasts at most 31536000 seconds"},
        {"type " + std::string(16 * 1024 * 1024, 'a') + "\n", ": a script holds at most 16 MiB"},
        {"type " + std::string(1000 * 1000 + 1, 'a') + "\n", ":1: a script holds at most 1000000 key presses and shots"},
    };
    for (const Case& c : cases) {
        const HeadlessRun run = runHeadless(c.script);
        EXPECT_EQ(run.exitStatus, 2) << run.output;
        expectOneClearLine(run, c.names);
        EXPECT_FALSE(std::filesystem::exists(run.directory)) << "nothing written";
    }
}

TEST(HeadlessContract, SameScriptSameBytes) {
    const std::string script = "wait 2.5\nshot a\nkey x\nwait 1.3\nshot b\nkey Enter\nwait 2\nshot c\n";
    const HeadlessRun first = runHeadless(script);
    const HeadlessRun second = runHeadless(script);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    for (const char* file : {"a.png", "b.png", "c.png", "tones.tsv"}) {
        const std::string bytes = fileBytes(first.directory / file);
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes, fileBytes(second.directory / file)) << file;
    }
}

TEST(HeadlessContract, AnOutputFolderThatCannotBeMadeIsOneLineWithItsReason) {
    const std::filesystem::path blocker = std::filesystem::temp_directory_path() / "quendolin-not-a-folder";
    std::ofstream(blocker) << "x";
    // A file where the folder or a folder above it should be.
    for (const std::filesystem::path& out : {blocker / "sub", blocker}) {
        const HeadlessRun run = runHeadless("wait 1\n", "2026-12-20 10:15:00.00", "--out '" + out.string() + "'");
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        EXPECT_EQ(run.output, "quendolin: cannot make the output folder '" + out.string() + "': Not a directory\n");
    }
    std::filesystem::remove(blocker);
}

TEST(HeadlessContract, TheMenuPendulumKeepsSwingingAcrossMidnight) {
    // The pendulum bob sits left (phase 2) or right (phase 4) of the centre.
    const HeadlessRun run = runHeadless("wait 4\nshot a\nwait 0.25\nshot b\nwait 0.25\nshot c\n",
                                        "2026-12-20 23:59:57.50");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot a = loadShot(run.directory / "a.png");
    const Shot b = loadShot(run.directory / "b.png");
    const Shot c = loadShot(run.directory / "c.png");
    auto bobColumns = [](const Shot& shot) {
        int sum = 0, n = 0;
        for (int y = 160; y < 182; ++y)
            for (int x = 125; x < 175; ++x)
                if (shot.at(x, y) == 0xAA5500) sum += x, ++n;
        return n ? sum / n : -1;
    };
    EXPECT_NE(bobColumns(a), bobColumns(b));
    EXPECT_NE(bobColumns(b), bobColumns(c));
}

}  // namespace
}  // namespace quendolin::testing
