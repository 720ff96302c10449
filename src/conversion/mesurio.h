// SPDX-License-Identifier: GPL-3.0-or-later
// The American/metric conversion table program.
#pragma once

#include "conversion/conversion_tables.h"

namespace quendolin {

struct Device;

// Mesurio's state, alive for the whole run; direction and rate start afresh
// at every visit.
struct MesurioState {
    ConversionDirection direction = ConversionDirection::fromAmerican;
    Category menuChoice = Category::temperature;
    Category category = Category::temperature;  // of the open table, counting in `direction`
    int tableOffset = 31;  // the rows show tableOffset + 1 ... + 20
    int tableCursor = 1;   // highlighted row 1-20
    int dmRate = 168;      // marks per dollar, in hundredths
    int euroRate = 92;     // euros per dollar, in hundredths
};

inline constexpr int startDmRate = 168;
inline constexpr int lowestDmRate = 100;
inline constexpr int highestDmRate = 500;
// Near the European Central Bank's reference rate of 2023 and 2024 (about
// 1.08 dollars to the euro); the learner sets today's with f2.
inline constexpr int startEuroRate = 92;
inline constexpr int lowestEuroRate = 50;
inline constexpr int highestEuroRate = 150;

// The rate a table follows, in hundredths of its money per dollar; any for
// a table without one.
int rateOf(const MesurioState& state, Category category);

// The game Mesurio is handed, on f8; none where it is run alone.
struct MesurioGames {
    void (*measuresGame)(Device&, MesurioState&) = nullptr;
};

// Runs until Esc in the category menu, in the 40x25 text mode.
void runMesurio(Device& device);
void runMesurio(Device& device, const MesurioGames& games);
void runMesurio(Device& device, MesurioState& state, const MesurioGames& games = {});

// The rate dialog over the screen, on page 1, for the marks' rate or, where
// the euro table is chosen, the euro's; changes take effect at once.
void enterRate(Device& device, MesurioState& state, Category category);

// The two help pages on page 1, and a third on the visitor's tables where
// they are in use; page 0 is shown again afterwards.
void showMesurioHelp(Device& device, bool visitorTables = false);

}  // namespace quendolin
