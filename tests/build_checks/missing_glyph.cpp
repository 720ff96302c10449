// SPDX-License-Identifier: GPL-3.0-or-later
// A text with a character the font lacks (the euro sign) must not compile.
#include "device/cp437.h"

namespace quendolin {
constexpr std::string_view price = "2,50 €"_cp;
}  // namespace quendolin
