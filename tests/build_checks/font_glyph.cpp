// SPDX-License-Identifier: GPL-3.0-or-later
// The same text with a character the font has compiles: the check beside it
// fails for the missing glyph, not for anything else in the file.
#include "device/cp437.h"

namespace quendolin {
constexpr std::string_view price = "2,50 DM ½"_cp;
}  // namespace quendolin
