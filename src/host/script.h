// The headless host's script: timed key presses, shots and the end.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/device/host.h"

namespace quendolin {

struct ScriptCommand {
    enum class Kind { key, shot, end };
    Kind kind = Kind::key;
    double atSeconds = 0.0;  // virtual seconds from the start of the run
    HostKey key{};
    std::string shotName;
};

struct Script {
    std::vector<ScriptCommand> commands;  // in order; always ends with `end`
};

struct ScriptError {
    int line = 0;
    std::string message;
};

std::variant<Script, ScriptError> parseScript(std::string_view text);
// A key name of the script (Enter, F5, Alt+U, ä …) as a key press.
std::variant<HostKey, std::string> parseKeyName(std::string_view name);

}  // namespace quendolin
