// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/headless/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "device/cp437.h"
#include "device/keyboard.h"
#include "io/quoted_text.h"

namespace quendolin {

namespace {

struct NamedKey {
    std::string_view name;
    HostKey key;
};

constexpr HostKey character(std::uint8_t code) { return {HostKey::Kind::character, code}; }
constexpr HostKey extended(std::uint8_t code) { return {HostKey::Kind::extended, code}; }

constexpr std::array namedKeys = {
    NamedKey{"Enter", character(chars::enter)},   NamedKey{"Esc", character(chars::escape)},
    NamedKey{"Space", character(chars::space)},   NamedKey{"Tab", character(chars::tab)},
    NamedKey{"Backspace", character(chars::backspace)},
    NamedKey{"F1", extended(scan::f1)},           NamedKey{"F2", extended(scan::f2)},
    NamedKey{"F3", extended(scan::f3)},           NamedKey{"F4", extended(scan::f4)},
    NamedKey{"F5", extended(scan::f5)},           NamedKey{"F6", extended(scan::f6)},
    NamedKey{"F7", extended(scan::f7)},           NamedKey{"F8", extended(scan::f8)},
    NamedKey{"F9", extended(scan::f9)},           NamedKey{"F10", extended(scan::f10)},
    NamedKey{"F11", extended(scan::f11)},         NamedKey{"F12", extended(scan::f12)},
    NamedKey{"Up", extended(scan::up)},           NamedKey{"Down", extended(scan::down)},
    NamedKey{"Left", extended(scan::left)},       NamedKey{"Right", extended(scan::right)},
    NamedKey{"PgUp", extended(scan::pageUp)},     NamedKey{"PgDn", extended(scan::pageDown)},
    NamedKey{"Home", extended(scan::home)},       NamedKey{"End", extended(scan::end)},
    NamedKey{"Shift", HostKey{HostKey::Kind::modifierOnly, 0}},
};

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool isLetter(std::string_view text) {
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

// A plain decimal number >= 0 such as 2, 0.25, .5 or 15.200000000000001;
// no sign, no exponent, no blanks.
bool isPlainDecimal(std::string_view text) {
    bool digits = false;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else {
            return false;
        }
    }
    return digits;
}

std::optional<std::string> parseWait(std::string_view text, double& seconds) {
    if (text.size() > maxWaitCharacters || !isPlainDecimal(text))
        return "wait needs a plain decimal of at most " + std::to_string(maxWaitCharacters) + " characters, not " +
               quotedText(text);
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size() || !(seconds <= maxWaitSeconds))
        return "wait lasts at most " + std::to_string(static_cast<long>(maxWaitSeconds)) + " seconds (365 days), not " +
               quotedText(text);
    return std::nullopt;
}

// Screen coordinates: whole numbers from 0 to 639 across and 0 to 349 down.
std::optional<std::string> parsePoint(std::string_view x, std::string_view y, int& px, int& py) {
    const auto number = [](std::string_view text, int limit, int& value) {
        if (text.empty() || text.size() > 3) return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc{} && end == text.data() + text.size() && value >= 0 && value < limit;
    };
    const bool xFits = number(x, screenWidth, px);
    if (xFits && number(y, screenHeight, py)) return std::nullopt;
    // Only the faulty one is quoted, and briefly, so the message stays one line.
    return "a point is X from 0 to " + std::to_string(screenWidth - 1) + " and Y from 0 to " +
           std::to_string(screenHeight - 1) + " in whole pixels; " + (xFits ? "Y" : "X") + " is not " +
           quotedText(xFits ? y : x, 12);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(" \t");
        found.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : trim(text.substr(end));
    }
    return found;
}

}  // namespace

std::variant<HostKey, std::string> parseKeyName(std::string_view name) {
    for (const NamedKey& named : namedKeys) {
        if (named.name == name) return named.key;
    }
    if (name.starts_with("Alt+") && isLetter(name.substr(4))) {
        return extended(altLetterScanCode(name[4]));
    }
    if (name.starts_with("Ctrl+") && isLetter(name.substr(5))) {
        const int lower = std::tolower(static_cast<unsigned char>(name[5]));
        return character(static_cast<std::uint8_t>(lower - 'a' + 1));
    }
    const auto decoded = decodeUtf8(name);
    if (!decoded) return std::string("key name is not valid UTF-8");
    if (decoded->size() == 1) {
        if (const auto code = unicodeToCp437((*decoded)[0])) return character(*code);
        return "character " + quotedText(name) + " has no code page 437 form";
    }
    return "unknown key name " + quotedText(name);
}

std::variant<Script, ScriptError> parseScript(std::string_view text) {
    Script script;
    if (text.size() > maxScriptBytes)
        return ScriptError{0, "a script holds at most " + std::to_string(maxScriptBytes / (1024 * 1024)) + " MiB (" +
                                  std::to_string(maxScriptBytes) + " bytes); this one is larger"};
    // Editors on some systems begin a UTF-8 file with a byte-order mark; it
    // belongs to no command.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    double at = 0.0;
    int lineNumber = 0;  // the size limit keeps it far from the end of an int
    bool ended = false;
    // Commands after `end` are checked but never run.
    auto add = [&](ScriptCommand command) {
        if (ended) return true;
        if (script.commands.size() >= maxScriptEvents) return false;
        script.commands.push_back(std::move(command));
        return true;
    };
    const std::string tooMany =
        "a script holds at most " + std::to_string(maxScriptEvents) + " key presses and shots; this line passes that";
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view stripped = trim(line);
        if (stripped.empty() || stripped.front() == '#') continue;
        const std::size_t space = stripped.find_first_of(" \t");
        const std::string_view command = stripped.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : trim(stripped.substr(space + 1));
        auto fail = [lineNumber](std::string message) {
            return ScriptError{lineNumber, std::move(message)};
        };
        if (command == "wait") {
            double seconds = 0.0;
            if (auto message = parseWait(rest, seconds)) return fail(std::move(*message));
            at += seconds;
        } else if (command == "key") {
            if (rest.empty()) return fail("key needs at least one key name");
            std::string_view names = rest;
            while (!names.empty()) {
                const std::size_t end = names.find_first_of(" \t");
                const std::string_view name = names.substr(0, end);
                names = end == std::string_view::npos ? std::string_view{} : trim(names.substr(end));
                auto key = parseKeyName(name);
                if (auto* message = std::get_if<std::string>(&key)) return fail(*message);
                if (!add({ScriptCommand::Kind::key, at, std::get<HostKey>(key), {}})) return fail(tooMany);
            }
        } else if (command == "type") {
            // Everything after "type " counts, blanks included.
            const std::string_view typed = line.substr(line.find("type") + 4);
            const std::string_view body = typed.empty() ? typed : typed.substr(1);
            const auto decoded = decodeUtf8(body);
            if (!decoded) return fail("type text is not valid UTF-8");
            if (decoded->empty()) return fail("type needs some text");
            for (char32_t c : *decoded) {
                const auto code = unicodeToCp437(c);
                if (!code) return fail("a typed character has no code page 437 form");
                if (!add({ScriptCommand::Kind::key, at, character(*code), {}})) return fail(tooMany);
            }
        } else if (command == "click" || command == "tap") {
            const auto args = words(rest);
            if (args.size() != 2) return fail(std::string(command) + " needs X Y");
            int x = 0, y = 0;
            if (auto message = parsePoint(args[0], args[1], x, y)) return fail(std::move(*message));
            for (auto action : {PointerEvent::Action::press, PointerEvent::Action::release}) {
                if (!add({ScriptCommand::Kind::pointer, at, {}, {}, {action, x, y}})) return fail(tooMany);
            }
        } else if (command == "move") {
            // The pointer over a point, nothing pressed (a mouse moving).
            const auto args = words(rest);
            if (args.size() != 2) return fail("move needs X Y");
            int x = 0, y = 0;
            if (auto message = parsePoint(args[0], args[1], x, y)) return fail(std::move(*message));
            if (!add({ScriptCommand::Kind::pointer, at, {}, {}, {PointerEvent::Action::move, x, y}})) return fail(tooMany);
        } else if (command == "drag") {
            const auto args = words(rest);
            if (args.size() != 4 && args.size() != 5) return fail("drag needs X1 Y1 X2 Y2 and may have SECONDS");
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (auto message = parsePoint(args[0], args[1], x1, y1)) return fail(std::move(*message));
            if (auto message = parsePoint(args[2], args[3], x2, y2)) return fail(std::move(*message));
            double seconds = defaultDragSeconds;
            if (args.size() == 5) {
                if (auto message = parseWait(args[4], seconds)) return fail("drag: " + std::move(*message));
            }
            // The press, a move every step on the straight line, the release;
            // the next command comes when the finger is lifted.
            const int steps = std::max(1, static_cast<int>(std::min(seconds / dragStepSeconds, 1000.0)));
            if (!add({ScriptCommand::Kind::pointer, at, {}, {}, {PointerEvent::Action::press, x1, y1}}))
                return fail(tooMany);
            for (int step = 1; step <= steps; ++step) {
                const double part = static_cast<double>(step) / steps;
                const PointerEvent move{PointerEvent::Action::move, static_cast<int>(std::lround(x1 + (x2 - x1) * part)),
                                        static_cast<int>(std::lround(y1 + (y2 - y1) * part))};
                if (!add({ScriptCommand::Kind::pointer, at + seconds * part, {}, {}, move})) return fail(tooMany);
            }
            at += seconds;
            if (!add({ScriptCommand::Kind::pointer, at, {}, {}, {PointerEvent::Action::release, x2, y2}}))
                return fail(tooMany);
        } else if (command == "shot") {
            bool valid = !rest.empty() && rest.size() <= 100 && rest != "." && rest != "..";
            for (char c : rest) {
                valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.');
            }
            if (!valid)
                return fail("shot needs a name of letters, digits, '-', '_' and '.', not " + quotedText(rest));
            if (!add({ScriptCommand::Kind::shot, at, {}, std::string(rest)})) return fail(tooMany);
        } else if (command == "end") {
            if (!rest.empty()) return fail("end takes nothing after it");
            if (!ended) script.commands.push_back({ScriptCommand::Kind::end, at, {}, {}});
            ended = true;
        } else {
            return fail("unknown command " + quotedText(command));
        }
    }
    if (!ended) script.commands.push_back({ScriptCommand::Kind::end, at, {}, {}});
    return script;
}

}  // namespace quendolin
