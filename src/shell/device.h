// The machine as the programs see it: screen, keyboard, speaker, clock and
// random generator, all over one host.
#pragma once

#include "host/host.h"
#include "shell/display.h"
#include "shell/keyboard.h"
#include "shell/random.h"
#include "shell/speaker.h"
#include "shell/system_clock.h"

namespace quendolin {

struct Device {
    explicit Device(Host& h) : host(h), keyboard(h, display), speaker(h, keyboard), clock(h) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Host& host;
    Display display;
    Keyboard keyboard;
    Speaker speaker;
    SystemClock clock;
    RandomGenerator random;
};

}  // namespace quendolin
