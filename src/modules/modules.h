// SPDX-License-Identifier: GPL-3.0-or-later
// The suite's own shared modules: the German voice (eSpeak NG) and the
// worksheet writer (cairo). The program loads each on its first use from its
// package's library folder, so the window opens without those libraries and a
// run that never speaks or prints never loads them.
#pragma once

#include <string>

namespace quendolin {

// The address of `entry` in the module `name` (a file name such as
// "quendolin-speech.so"), loading the module on first use; nullptr with the
// reason in `why` when the module or its entry is not there.
void* moduleEntry(const char* name, const char* entry, std::string& why);

}  // namespace quendolin
