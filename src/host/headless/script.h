// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host's script: timed key presses, shots and the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/host.h"

namespace quendolin {

struct ScriptCommand {
    enum class Kind { key, pointer, shot, end };
    Kind kind = Kind::key;
    double atSeconds = 0.0;  // virtual seconds from the start of the run
    HostKey key{};
    std::string shotName;
    PointerEvent pointer{};
};

struct Script {
    std::vector<ScriptCommand> commands;  // in order; always ends with `end`
};

// What a script may hold: enough for any session, little enough that reading
// it stays within memory and its line numbers within an int.
inline constexpr std::size_t maxScriptBytes = 16 * 1024 * 1024;
inline constexpr std::size_t maxScriptEvents = 1'000'000;  // key presses and shots
inline constexpr double maxWaitSeconds = 365.0 * 24 * 3600;
inline constexpr std::size_t maxWaitCharacters = 40;
// A drag without a duration lasts this long, its moves this far apart.
inline constexpr double defaultDragSeconds = 0.5;
inline constexpr double dragStepSeconds = 0.05;

struct ScriptError {
    int line = 0;  // 0: the file as a whole
    std::string message;
};

std::variant<Script, ScriptError> parseScript(std::string_view text);
// A key name of the script (Enter, F5, Alt+U, ä …) as a key press.
std::variant<HostKey, std::string> parseKeyName(std::string_view name);
}  // namespace quendolin
