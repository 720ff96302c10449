// SPDX-License-Identifier: GPL-3.0-or-later
// The storms' checks of the clock and its games.
#pragma once

#include <string>

namespace quendolin::robust {

enum class RunningGame { none, setTheClock, quiz };
RunningGame runningGame();

// What the checks remember from one call to the next.
struct ClockMemory {
    bool hour24Allowed = false;
    const void* lastGame = nullptr;
    int lastDone = 0;       // questions finished in the running game
    long questionsDone = 0;  // in all games so far
};

// The running clock's state and time, and a running game's counters, in
// range; an empty text when they are, else what is wrong. `gameStarted`
// tells whether a game began since the last call.
std::string checkClockAndGames(ClockMemory& memory, double secondsSinceMidnight, bool& gameStarted);

}  // namespace quendolin::robust
