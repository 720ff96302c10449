#include "clock/clock_program.h"

namespace quendolin {

// The clock program is still to come: the menu starts over at once.
void runClock(Device&, int&) {}

}  // namespace quendolin
