// The perpetual calendar program.
#pragma once

namespace quendolin {

struct Device;

void runCalendar(Device& device);

}  // namespace quendolin
