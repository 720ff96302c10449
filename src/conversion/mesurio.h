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
};

inline constexpr int startDmRate = 168;
inline constexpr int lowestDmRate = 100;
inline constexpr int highestDmRate = 500;

// Runs until Esc in the category menu, in the 40x25 text mode.
void runMesurio(Device& device);
void runMesurio(Device& device, MesurioState& state);

// The rate dialog over the screen, on page 1; changes take effect at once.
void enterDmRate(Device& device, int& dmRate);

// The two help pages on page 1; page 0 is shown again afterwards.
void showMesurioHelp(Device& device);

}  // namespace quendolin
