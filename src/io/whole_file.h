// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an output file so that it is either whole or not there at all.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quendolin {

// Writes `bytes` to `target` through a partial file beside it, then renames
// that into place. The partial file is always new, never a link and named
// for this process, so nothing planted in the folder under its name can send
// the bytes elsewhere and two processes writing one folder never meet. A
// target that is there and is not a regular file (a device, a FIFO, a
// socket, a folder, a symbolic link) is refused and left as it is. A
// failure, a full disk or a file size limit included, leaves nothing behind
// and raises HostFailure with one line naming the file and the reason.
void writeWholeFile(const std::filesystem::path& target, std::string_view bytes);

// What stands at a name that is no regular file, in words: "a FIFO", "a
// symbolic link", "a folder" ...
const char* kindOfNode(mode_t mode);

// The partial file's name for `targetName`: ".NAME.PID-SERIAL.part", NAME
// shortened (at a character's start) so that it is no longer than the
// longest name the system allows.
std::string partialFileName(const std::string& targetName, long processId, unsigned serial);

}  // namespace quendolin
