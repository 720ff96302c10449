// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_keys.h"

#include <array>
#include <cstdint>

#include "device/cp437.h"
#include "device/keyboard.h"

namespace quendolin {

namespace {

struct NamedKey {
    std::string_view name;
    HostKey key;
};

constexpr HostKey extended(std::uint8_t scanCode) { return {HostKey::Kind::extended, scanCode}; }
constexpr HostKey character(std::uint8_t code) { return {HostKey::Kind::character, code}; }
constexpr HostKey modifier() { return {HostKey::Kind::modifierOnly, 0}; }

// Named keys (KeyboardEvent.key values) the suite receives whatever the
// modifiers; F11 is left to the browser, which uses it for its own full
// screen, and Tab, which takes the focus to the page's buttons (no program
// of the suite asks for it).
constexpr std::array<NamedKey, 28> namedKeys = {{
    {"F1", extended(scan::f1)},           {"F2", extended(scan::f2)},
    {"F3", extended(scan::f3)},           {"F4", extended(scan::f4)},
    {"F5", extended(scan::f5)},           {"F6", extended(scan::f6)},
    {"F7", extended(scan::f7)},           {"F8", extended(scan::f8)},
    {"F9", extended(scan::f9)},           {"F10", extended(scan::f10)},
    {"F12", extended(scan::f12)},         {"ArrowUp", extended(scan::up)},
    {"ArrowDown", extended(scan::down)},  {"ArrowLeft", extended(scan::left)},
    {"ArrowRight", extended(scan::right)}, {"PageUp", extended(scan::pageUp)},
    {"PageDown", extended(scan::pageDown)}, {"Home", extended(scan::home)},
    {"End", extended(scan::end)},         {"Insert", extended(scan::insert)},
    {"Delete", extended(scan::del)},      {"Enter", character(chars::enter)},
    {"Escape", character(chars::escape)}, {"Backspace", character(chars::backspace)},
    {"Shift", modifier()},
    {"Control", modifier()},              {"Alt", modifier()},
    {"AltGraph", modifier()},
}};

// The letter a-z of a key: the one it types, or failing that (Alt on some
// layouts types another character) the one printed on the physical key.
char letterOf(const BrowserKeyEvent& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key") {
        const char c = event.code[3];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    return 0;
}

}  // namespace

BrowserKeyAction mapBrowserKey(const BrowserKeyEvent& event) {
    // Ctrl and Alt together is AltGr on some systems: it types a character.
    const bool altGr = event.ctrl && event.alt;
    const bool alt = event.alt && !altGr;
    const bool ctrl = event.ctrl && !altGr;

    if (event.key == "Enter" && alt) return {std::nullopt, true, true};
    // The system key and its combinations belong to the system.
    if (event.meta || event.key == "Meta" || event.key == "OS") return {};
    for (const NamedKey& named : namedKeys) {
        // F12 still opens the browser's tools.
        if (named.name == event.key) return {named.key, event.key != "F12", false};
    }

    if (alt || ctrl) {
        const char letter = letterOf(event);
        if (letter == 0) return {};
        // Alt+letter would open the browser's menus; Ctrl+letter keeps the
        // browser's own shortcuts (new tab, find...), the suite uses none.
        if (alt) return {extended(altLetterScanCode(letter)), true, false};
        return {character(static_cast<std::uint8_t>(letter - 'a' + 1)), false, false};
    }

    // Everything else is typed text: one character, if code page 437 has it.
    const auto text = decodeUtf8(event.key);
    if (!text || text->size() != 1) return {};
    const auto code = unicodeToCp437((*text)[0]);
    if (!code) return {};
    return {character(*code), true, false};
}

}  // namespace quendolin
