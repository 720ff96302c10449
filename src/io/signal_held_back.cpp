// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/signal_held_back.h"

#include <pthread.h>
#include <time.h>

namespace quendolin {

SignalHeldBack::SignalHeldBack(int signal) : signal_(signal) {
    sigemptyset(&held_);
    sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &previous_);
}

SignalHeldBack::~SignalHeldBack() {
    // One that was blocked before stays pending for whoever blocked it.
    if (sigismember(&previous_, signal_) != 1) {
        sigset_t pending;
        sigemptyset(&pending);
        const timespec noWait{};
        while (sigpending(&pending) == 0 && sigismember(&pending, signal_) == 1 &&
               sigtimedwait(&held_, nullptr, &noWait) == signal_) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool heldBackSignalRaised(int signal) {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, signal) == 1;
}

}  // namespace quendolin
