// SPDX-License-Identifier: GPL-3.0-or-later
// The browser host's key mapping: the window host's codes from KeyboardEvent
// fields, and which keys the browser must not act on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/keyboard.h"
#include "host/web/web_keys.h"

namespace quendolin {
namespace {

using Kind = HostKey::Kind;

struct Case {
    const char* what;
    BrowserKeyEvent event;
    std::optional<HostKey> key;
    bool cancelDefault;
};

const HostKey f1{Kind::extended, scan::f1};

TEST(WebKeys, GivesTheWindowHostsCodes) {
    const Case cases[] = {
        {"F1", {"F1", "F1"}, f1, true},
        {"F5 would reload", {"F5", "F5"}, HostKey{Kind::extended, scan::f5}, true},
        {"F10 would open the menu", {"F10", "F10"}, HostKey{Kind::extended, scan::f10}, true},
        {"F11 is the browser's full screen", {"F11", "F11"}, std::nullopt, false},
        {"F12 reaches both", {"F12", "F12"}, HostKey{Kind::extended, scan::f12}, false},
        {"Up", {"ArrowUp", "ArrowUp"}, HostKey{Kind::extended, scan::up}, true},
        {"Down", {"ArrowDown", "Numpad2"}, HostKey{Kind::extended, scan::down}, true},
        {"Page Up", {"PageUp", "PageUp"}, HostKey{Kind::extended, scan::pageUp}, true},
        {"Page Down", {"PageDown", "PageDown"}, HostKey{Kind::extended, scan::pageDown}, true},
        {"Home", {"Home", "Home"}, HostKey{Kind::extended, scan::home}, true},
        {"End", {"End", "End"}, HostKey{Kind::extended, scan::end}, true},
        {"Enter", {"Enter", "Enter"}, HostKey{Kind::character, chars::enter}, true},
        {"keypad Enter", {"Enter", "NumpadEnter"}, HostKey{Kind::character, chars::enter}, true},
        {"Esc", {"Escape", "Escape"}, HostKey{Kind::character, chars::escape}, true},
        {"Backspace would go back", {"Backspace", "Backspace"}, HostKey{Kind::character, chars::backspace}, true},
        {"Tab moves the focus to the page's buttons", {"Tab", "Tab"}, std::nullopt, false},
        {"Shift alone", {"Shift", "ShiftLeft"}, HostKey{Kind::modifierOnly, 0}, true},
        {"Ctrl alone", {"Control", "ControlRight", true}, HostKey{Kind::modifierOnly, 0}, true},
        {"Alt alone", {"Alt", "AltLeft", false, true}, HostKey{Kind::modifierOnly, 0}, true},
        {"AltGr alone", {"AltGraph", "AltRight"}, HostKey{Kind::modifierOnly, 0}, true},
        {"s is case-sensitive", {"s", "KeyS"}, HostKey{Kind::character, 's'}, true},
        {"S", {"S", "KeyS"}, HostKey{Kind::character, 'S'}, true},
        {"blank", {" ", "Space"}, HostKey{Kind::character, chars::space}, true},
        {"plus", {"+", "NumpadAdd"}, HostKey{Kind::character, '+'}, true},
        {"ä", {"\xC3\xA4", "Quote"}, HostKey{Kind::character, 0x84}, true},
        {"Ä", {"\xC3\x84", "Quote"}, HostKey{Kind::character, 142}, true},
        {"Ö", {"\xC3\x96", "Semicolon"}, HostKey{Kind::character, 153}, true},
        {"Ü", {"\xC3\x9C", "BracketLeft"}, HostKey{Kind::character, 154}, true},
        {"ß", {"\xC3\x9F", "Minus"}, HostKey{Kind::character, 0xE1}, true},
        {"a letter code page 437 lacks", {"\xE2\x82\xAC", "KeyE"}, std::nullopt, false},
        {"a dead key waits for its letter", {"Dead", "Equal"}, std::nullopt, false},
        {"Alt+U", {"u", "KeyU", false, true}, HostKey{Kind::extended, scan::altU}, true},
        {"Alt+O", {"o", "KeyO", false, true}, HostKey{Kind::extended, scan::altO}, true},
        {"Alt+Shift+A", {"A", "KeyA", false, true}, HostKey{Kind::extended, scan::altA}, true},
        {"Alt+S typing another letter (Option on a Mac)", {"\xC3\x9F", "KeyS", false, true},
         HostKey{Kind::extended, scan::altS}, true},
        {"Alt+digit", {"1", "Digit1", false, true}, std::nullopt, false},
        {"Ctrl+A", {"a", "KeyA", true}, HostKey{Kind::character, 1}, false},
        {"Ctrl+Z", {"z", "KeyZ", true}, HostKey{Kind::character, 26}, false},
        {"AltGr as Ctrl+Alt types its character", {"@", "KeyQ", true, true}, HostKey{Kind::character, '@'}, true},
        {"the system key", {"Meta", "MetaLeft", false, false, true}, std::nullopt, false},
        {"system shortcuts", {"c", "KeyC", false, false, true}, std::nullopt, false},
        {"unknown keys", {"Unidentified", ""}, std::nullopt, false},
        {"media keys", {"AudioVolumeUp", "AudioVolumeUp"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BrowserKeyAction action = mapBrowserKey(c.event);
        ASSERT_EQ(action.key.has_value(), c.key.has_value());
        if (c.key) {
            EXPECT_EQ(action.key->kind, c.key->kind);
            EXPECT_EQ(int{action.key->code}, int{c.key->code});
        }
        EXPECT_EQ(action.cancelDefault, c.cancelDefault);
        EXPECT_FALSE(action.toggleFullScreen);
    }
}

TEST(WebKeys, AltEnterSwitchesFullScreenOnly) {
    const BrowserKeyAction action = mapBrowserKey({"Enter", "Enter", false, true});
    EXPECT_TRUE(action.toggleFullScreen);
    EXPECT_FALSE(action.key.has_value());
    EXPECT_TRUE(action.cancelDefault);
}

}  // namespace
}  // namespace quendolin
