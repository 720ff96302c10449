#include "conversion/mesurio.h"

namespace quendolin {

// The conversion program is still to come: the menu starts over at once.
void runMesurio(Device&) {}

}  // namespace quendolin
