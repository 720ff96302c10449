// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's keys and typed text as the suite's key presses.
#pragma once

#include <SDL.h>

#include "device/host.h"

namespace quendolin {

// Alt+Enter and F11, which the window keeps for itself.
bool fullScreenKey(const SDL_Keysym& key);
// Hands the key to `sink` when it is one of the suite's; returns whether it
// was. Letters and signs arrive as typed text instead.
bool keyDown(const SDL_Keysym& key, KeySink& sink);
// Hands every character of the UTF-8 text the font has to `sink`; returns
// whether there was one.
bool textTyped(const char* utf8, KeySink& sink);

}  // namespace quendolin
