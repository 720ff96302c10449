// SPDX-License-Identifier: GPL-3.0-or-later
// Short key storms through the whole suite, and a check that a storm's
// script replays the same in the real headless program.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/screen/frame_render.h"
#include "robust/storm.h"
#include "support/headless_run.h"

namespace quendolin::robust {
namespace {

// Under the sanitizers every key costs some hundred times more: the storms
// are shorter there and still reach every program.
constexpr long fixedSeedKeys = QUENDOLIN_SANITIZED ? 1250 : 10000;
constexpr long keysPerSeed = QUENDOLIN_SANITIZED ? 150 : 600;

std::string lastLines(const std::string& text, int count) {
    std::size_t at = text.size() - 1;  // the script ends with a line break
    for (int i = 0; i < count; ++i) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos || at == 0) return text;
    }
    return text.substr(at + 1);
}

std::string describe(const StormFailure& failure) {
    std::ostringstream out;
    out << failure.message << "\nseed " << failure.seed << ", session " << failure.session
        << "\nreplay: quendolin --headless --script " << failure.replayFile << " --out DIR --start \""
        << failure.script.start << "\"\nthe script ends:\n"
        << lastLines(failure.script.text, 25);
    return out.str();
}

void printFigures(const char* title, const StormFigures& f) {
    std::printf("%s: %ld keys in %ld sessions (%ld ended from the menu), %.0f virtual s; "
                "longest without listening to the keyboard %.2f s (%s)\n",
                title, f.keys, f.sessions, f.quitsInStorm, f.virtualSeconds, f.longestUnanswered,
                f.longestUnansweredAt.c_str());
    std::printf("  %ld questions of the games answered\n", f.gameQuestions);
    for (std::size_t i = 0; i < placeCount; ++i) {
        std::printf("  %-10s %6ld visits %8ld keys\n", placeName(static_cast<Place>(i)), f.visits[i], f.keysIn[i]);
    }
}

TEST(KeyStorm, FixedSeed) {
    StormOptions options;
    options.seed = 1;
    options.keys = fixedSeedKeys;
    const StormResult result = runStorm(options);
    printFigures("seed 1", result.figures);
    ASSERT_FALSE(result.failure) << describe(*result.failure);
}

TEST(KeyStorm, ManySeedsReachEveryProgram) {
    StormFigures all;
    for (std::uint64_t seed = 2; seed <= 21; ++seed) {
        StormOptions options;
        options.seed = seed;
        options.keys = keysPerSeed;
        const StormResult result = runStorm(options);
        all.add(result.figures);
        ASSERT_FALSE(result.failure) << describe(*result.failure);
    }
    printFigures("seeds 2-21", all);
    // The weights must keep sending the storms into every program, and keep
    // them there for a good share of their keys.
    for (std::size_t i = 1; i < placeCount; ++i) {
        EXPECT_GE(all.visits[i], all.sessions / 4) << placeName(static_cast<Place>(i));
        EXPECT_GE(all.keysIn[i], all.keys / 20) << placeName(static_cast<Place>(i));
    }
    EXPECT_GE(all.gameQuestions, all.visits[static_cast<std::size_t>(Place::setTheClock)]);
}

// The script a storm writes down is what the real program plays: the same
// keys at the same instants from the same start give the same picture.
TEST(KeyStorm, ScriptReplaysInTheHeadlessProgram) {
    int replayed = 0;
    for (long session = 0; session < 12 && replayed < 2; ++session) {
        const SessionRun run = runSession(7, session, 400, StormOptions{});
        ASSERT_FALSE(run.failure) << *run.failure;
        if (run.shot.empty()) continue;  // the storm itself left the suite
        const testing::HeadlessRun replay = testing::runHeadless(run.script.text, run.script.start);
        ASSERT_EQ(replay.exitStatus, 0) << replay.output;
        const testing::Shot shot = testing::loadShot(replay.directory / "storm.png");
        ASSERT_EQ(shot.rgb.size(), run.shot.size()) << "session " << session;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shot.rgb.size(); ++i) differing += shot.rgb[i] != run.shot[i];
        EXPECT_EQ(differing, 0u) << "session " << session << " from " << run.script.start;
        ++replayed;
    }
    EXPECT_EQ(replayed, 2);
}

}  // namespace
}  // namespace quendolin::robust
