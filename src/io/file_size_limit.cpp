// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_size_limit.h"

#include <pthread.h>
#include <time.h>

namespace quendolin {

FileSizeSignalBlocked::FileSizeSignalBlocked() {
    sigemptyset(&signal_);
    sigaddset(&signal_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
}

FileSizeSignalBlocked::~FileSizeSignalBlocked() {
    if (!sigismember(&previous_, SIGXFSZ)) {
        sigset_t pending;
        sigemptyset(&pending);
        const timespec noWait{};
        while (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) &&
               sigtimedwait(&signal_, nullptr, &noWait) == SIGXFSZ) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool fileSizeLimitReached() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

}  // namespace quendolin
