// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that it is either whole or not there at all.
#pragma once

#include <string>
#include <string_view>

namespace quendolin {

// Writes the bytes to a new file beside `path` and renames it onto `path`;
// a failure leaves `path` as it was and raises std::runtime_error with one
// line that names the file and the reason.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace quendolin
