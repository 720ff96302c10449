// SPDX-License-Identifier: GPL-3.0-or-later
#include "legend.h"

#include <array>
#include <cctype>
#include <optional>

#include "cp437.h"

namespace quendolin {

namespace {

struct KeyName {
    std::string_view name;
    KeyPress key;
};

constexpr std::array keyNames = {
    KeyName{"f10", KeyPress::extended(scan::f10)}, KeyName{"f1", KeyPress::extended(scan::f1)},
    KeyName{"f2", KeyPress::extended(scan::f2)},   KeyName{"f3", KeyPress::extended(scan::f3)},
    KeyName{"f4", KeyPress::extended(scan::f4)},   KeyName{"f5", KeyPress::extended(scan::f5)},
    KeyName{"f6", KeyPress::extended(scan::f6)},   KeyName{"f7", KeyPress::extended(scan::f7)},
    KeyName{"f8", KeyPress::extended(scan::f8)},   KeyName{"f9", KeyPress::extended(scan::f9)},
    KeyName{"{ESC}", KeyPress::character(chars::escape)}, KeyName{"(ESC)", KeyPress::character(chars::escape)},
    KeyName{"ESC", KeyPress::character(chars::escape)},   KeyName{"Esc", KeyPress::character(chars::escape)},
    KeyName{"←┘"_cp, KeyPress::character(chars::enter)}, KeyName{"Enter", KeyPress::character(chars::enter)},
    KeyName{"+", KeyPress::character('+')},        KeyName{"-", KeyPress::character('-')},
    KeyName{"w", KeyPress::character('w')},
    KeyName{"↑"_cp, KeyPress::extended(scan::up)},  KeyName{"↓"_cp, KeyPress::extended(scan::down)},
    KeyName{"PgUp", KeyPress::extended(scan::pageUp)}, KeyName{"PgDn", KeyPress::extended(scan::pageDown)},
};

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A key's name standing at `at` as a word of its own; +, - and w only before "=".
std::optional<KeyName> keyNameAt(std::string_view text, std::size_t at) {
    if (at > 0 && text[at - 1] != ' ') return std::nullopt;
    for (const KeyName& k : keyNames) {
        if (text.substr(at, k.name.size()) != k.name) continue;
        const std::size_t after = at + k.name.size();
        if (after < text.size() && isWordCharacter(text[after]) && isWordCharacter(k.name.back())) continue;
        if (k.name == "+" || k.name == "-" || k.name == "w") {
            const std::size_t next = text.find_first_not_of(' ', after);
            if (next == std::string_view::npos || text[next] != '=') continue;
        }
        return k;
    }
    return std::nullopt;
}

}  // namespace

std::vector<HitArea> legendAreas(int row, int column, std::string_view text, int cellPixels) {
    std::vector<HitArea> areas;
    KeyPress key{};  // none outside an entry
    std::size_t first = 0, last = 0;
    bool equalsSeen = false;
    std::size_t nameEnd = 0;  // the last cell of the entry's key name
    const auto close = [&] {
        if (!key.isNone())
            areas.push_back(cellArea(row, column + static_cast<int>(first), static_cast<int>(last - first + 1), key, cellPixels));
        key = {};
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            const std::size_t next = text.find_first_not_of(' ', i);
            if (next == std::string_view::npos) break;
            // A key's name alone goes on to its text across the blanks, unless
            // another key's name follows them.
            if (next - i >= 2 && text[next] != '=' && (last > nameEnd || keyNameAt(text, next))) close();
            i = next;
            continue;
        }
        if (const auto name = keyNameAt(text, i); name && (key.isNone() || equalsSeen)) {
            close();
            key = name->key;
            first = i;
            equalsSeen = false;
            last = i + name->name.size() - 1;
            nameEnd = last;
            i += name->name.size();
            continue;
        }
        if (text[i] == '=') equalsSeen = true;
        last = i;
        ++i;
    }
    close();
    return areas;
}

}  // namespace quendolin
