#include "games/games.h"

namespace quendolin {

// The games are still to come: the clock screen starts over at once.
void runSetTheClockGame(Device&, ClockState&) {}
void runTimeQuiz(Device&, ClockState&) {}

}  // namespace quendolin
