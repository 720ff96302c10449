// SPDX-License-Identifier: GPL-3.0-or-later
// The machine as the programs see it: screen, keyboard, speaker, clock and
// random generator, all over one host.
#pragma once

#include <optional>

#include "announcer.h"
#include "display.h"
#include "host.h"
#include "keyboard.h"
#include "random.h"
#include "record.h"
#include "sound_setting.h"
#include "speaker.h"
#include "system_clock.h"

namespace quendolin {

struct Device {
    explicit Device(Host& h)
        : host(h), keyboard(h, display), speaker(h, keyboard), announcer(h.screenReader()), clock(h), record(h),
          sound(record) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Tells the host which screen's keys now count; the pointer reaches
    // nothing until the screen adds its areas (a press on the same screen
    // drawn again is kept).
    void screenShown(ScreenKind screen) {
        keyboard.screenShown(screen);
        // Another screen hears its first message even when it repeats the last.
        if (screen != shownKind) announcer.forget();
        shownKind = screen;
        // Any key moves such a page on, and so does a tap anywhere.
        if (screen == ScreenKind::pages) keyboard.addHitArea({0, 0, 639, 349, KeyPress::character(chars::space)});
        host.screenShown(screen);
    }

    Host& host;
    Display display;
    Keyboard keyboard;
    Speaker speaker;
    Announcer announcer;
    std::optional<ScreenKind> shownKind;
    SystemClock clock;
    RandomGenerator random;
    Record record;
    SoundSetting sound;
};

}  // namespace quendolin
