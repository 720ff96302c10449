// SPDX-License-Identifier: GPL-3.0-or-later
// Browser key presses as the suite's keys: the same codes the window host
// gives, from a KeyboardEvent's key, code and modifier flags.
#pragma once

#include <optional>
#include <string_view>

#include "device/host.h"

namespace quendolin {

// The fields of a keydown event that decide what the suite receives.
struct BrowserKeyEvent {
    std::string_view key;   // KeyboardEvent.key: "F1", "ArrowUp", "a", "ä", " "
    std::string_view code;  // KeyboardEvent.code: the physical key, "KeyA"
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

struct BrowserKeyAction {
    std::optional<HostKey> key;     // what the suite receives, if anything
    bool cancelDefault = false;     // keep the browser from acting on it
    bool toggleFullScreen = false;  // Alt+Enter, as in the window
};

BrowserKeyAction mapBrowserKey(const BrowserKeyEvent& event);

}  // namespace quendolin
