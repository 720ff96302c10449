// SPDX-License-Identifier: GPL-3.0-or-later
// Writing past the file size limit (ulimit -f) as an error to handle rather
// than a signal that ends the process.
#pragma once

#include <signal.h>

namespace quendolin {

// While it lives, a write past the file size limit fails with EFBIG in this
// thread instead of ending the process; a signal that write raised is taken
// back before the old mask returns. Guards nest.
class FileSizeSignalBlocked {
public:
    FileSizeSignalBlocked();
    ~FileSizeSignalBlocked();
    FileSizeSignalBlocked(const FileSizeSignalBlocked&) = delete;
    FileSizeSignalBlocked& operator=(const FileSizeSignalBlocked&) = delete;

private:
    sigset_t signal_{};
    sigset_t previous_{};
};

// Whether a write under the outermost guard went past the file size limit:
// its signal waits, blocked, until that guard ends.
bool fileSizeLimitReached();

}  // namespace quendolin
