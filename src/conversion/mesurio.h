// The American/metric conversion table program.
#pragma once

namespace quendolin {

struct Device;

void runMesurio(Device& device);

}  // namespace quendolin
