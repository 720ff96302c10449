// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_keys.h"

#include <cstdint>

#include "device/cp437.h"
#include "device/keyboard.h"

namespace quendolin {

bool fullScreenKey(const SDL_Keysym& key) {
    return (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) || key.sym == SDLK_F11;
}

bool keyDown(const SDL_Keysym& key, KeySink& sink) {
    const SDL_Keycode code = key.sym;
    const bool alt = (key.mod & KMOD_LALT) && !(key.mod & KMOD_MODE);
    const bool ctrl = (key.mod & KMOD_CTRL) && !(key.mod & KMOD_RALT);
    auto extended = [&](std::uint8_t scanCode) {
        sink.keyDown({HostKey::Kind::extended, scanCode});
        return true;
    };
    auto character = [&](std::uint8_t c) {
        sink.keyDown({HostKey::Kind::character, c});
        return true;
    };
    switch (code) {
    case SDLK_F1: return extended(scan::f1);
    case SDLK_F2: return extended(scan::f2);
    case SDLK_F3: return extended(scan::f3);
    case SDLK_F4: return extended(scan::f4);
    case SDLK_F5: return extended(scan::f5);
    case SDLK_F6: return extended(scan::f6);
    case SDLK_F7: return extended(scan::f7);
    case SDLK_F8: return extended(scan::f8);
    case SDLK_F9: return extended(scan::f9);
    case SDLK_F10: return extended(scan::f10);
    case SDLK_F12: return extended(scan::f12);
    case SDLK_UP: return extended(scan::up);
    case SDLK_DOWN: return extended(scan::down);
    case SDLK_LEFT: return extended(scan::left);
    case SDLK_RIGHT: return extended(scan::right);
    case SDLK_PAGEUP: return extended(scan::pageUp);
    case SDLK_PAGEDOWN: return extended(scan::pageDown);
    case SDLK_HOME: return extended(scan::home);
    case SDLK_END: return extended(scan::end);
    case SDLK_INSERT: return extended(scan::insert);
    case SDLK_DELETE: return extended(scan::del);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return character(chars::enter);
    case SDLK_ESCAPE: return character(chars::escape);
    case SDLK_BACKSPACE: return character(chars::backspace);
    case SDLK_TAB: return character(chars::tab);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
        sink.keyDown({HostKey::Kind::modifierOnly, 0});
        return true;
    default:
        break;
    }
    if (code >= SDLK_a && code <= SDLK_z) {
        const char letter = static_cast<char>('a' + (code - SDLK_a));
        if (alt) return extended(altLetterScanCode(letter));
        if (ctrl) return character(static_cast<std::uint8_t>(code - SDLK_a + 1));
    }
    return false;
}

bool textTyped(const char* utf8, KeySink& sink) {
    const SDL_Keymod mods = SDL_GetModState();
    // Alt and Ctrl combinations arrive as key presses of their own.
    if ((mods & (KMOD_LALT | KMOD_CTRL)) && !(mods & KMOD_MODE)) return false;
    const auto text = decodeUtf8(utf8);
    if (!text) return false;
    bool any = false;
    for (char32_t c : *text) {
        if (const auto code = unicodeToCp437(c)) {
            sink.keyDown({HostKey::Kind::character, *code});
            any = true;
        }
    }
    return any;
}

}  // namespace quendolin
