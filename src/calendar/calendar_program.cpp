#include "calendar/calendar_program.h"

namespace quendolin {

// The calendar program is still to come: the menu starts over at once.
void runCalendar(Device&) {}

}  // namespace quendolin
