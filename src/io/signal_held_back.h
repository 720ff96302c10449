// SPDX-License-Identifier: GPL-3.0-or-later
// A signal that a write raises instead of failing, held back in this thread.
#pragma once

#include <signal.h>

namespace quendolin {

// While it lives, a write of this thread that would raise `signal` (SIGPIPE
// for a pipe whose reader has gone, SIGXFSZ past the file size limit) fails
// with its error (EPIPE, EFBIG) instead of ending the process; a signal that
// write raised is taken back before the thread's old mask returns.
class SignalHeldBack {
public:
    explicit SignalHeldBack(int signal);
    ~SignalHeldBack();
    SignalHeldBack(const SignalHeldBack&) = delete;
    SignalHeldBack& operator=(const SignalHeldBack&) = delete;

private:
    int signal_;
    sigset_t held_{};
    sigset_t previous_{};
};

// Whether a write under the outermost guard of `signal` raised it: it waits,
// held back, until that guard ends.
bool heldBackSignalRaised(int signal);

}  // namespace quendolin
