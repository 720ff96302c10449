// SPDX-License-Identifier: GPL-3.0-or-later
// Key storms: the whole suite driven by long random key sequences on a
// virtual clock, with the device layer's and the programs' state checked at
// every wait. Every session of a storm can be written out as a headless
// script that replays it in the real program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendolin::robust {

// Where the suite is when a key is chosen: the programs the menu starts and
// the two games of the clock.
enum class Place : std::uint8_t { menu, clock, calendar, conversion, setTheClock, quiz };
inline constexpr std::size_t placeCount = 6;
const char* placeName(Place place);

struct StormOptions {
    std::uint64_t seed = 1;
    long keys = 10000;  // key presses over all sessions, the Esc presses that end each session included
    // Longest the suite may let virtual time pass without polling the
    // keyboard or waiting in a way that a key ends.
    double answerSeconds = 20.0;
    // Longest a storm may go without a wait of the suite, in real seconds.
    double hangSeconds = 60.0;
    // Where a failing session's script is written (empty: the temporary folder).
    std::string replayFolder;
};

struct StormFigures {
    long keys = 0;  // key presses handed to the suite
    long sessions = 0;
    long quitsInStorm = 0;  // sessions that a storm key ended from the menu
    double virtualSeconds = 0.0;
    double longestUnanswered = 0.0;  // virtual seconds at most without listening to the keyboard
    std::string longestUnansweredAt;
    std::array<long, placeCount> visits{};
    std::array<long, placeCount> keysIn{};
    long gameQuestions = 0;  // questions of both games answered
    void add(const StormFigures& other);
};

// A session as the headless program replays it.
struct SessionScript {
    std::string start;  // for --start
    std::string text;   // for --script
};

struct StormFailure {
    std::uint64_t seed = 0;
    long session = 0;
    std::string message;
    SessionScript script;
    std::string replayFile;  // where the script was written
};

struct StormResult {
    StormFigures figures;
    std::optional<StormFailure> failure;
};

// Runs sessions of the suite until options.keys storm keys have been pressed
// or a check fails.
StormResult runStorm(const StormOptions& options);

// One session on its own, as runStorm plays it, with the picture in view at
// the end of its storm keys (before the Esc presses), for replay checks.
struct SessionRun {
    SessionScript script;
    StormFigures figures;
    std::optional<std::string> failure;
    std::vector<std::uint32_t> shot;  // 0xRRGGBB, empty when the suite ended earlier
};
SessionRun runSession(std::uint64_t seed, long session, long keys, const StormOptions& options);

// Keys per session: sessions vary in length so that some run long.
long sessionKeys(std::uint64_t seed, long session);

}  // namespace quendolin::robust
