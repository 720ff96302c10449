// SPDX-License-Identifier: GPL-3.0-or-later
// Any file as a headless script: either a valid script or one clear line of
// error, never anything in between.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "host/headless/script.h"

namespace {

using namespace quendolin;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "script fuzz: %s\n", what);
    std::abort();
}

// One line a terminal shows as it is: printable code, no control characters,
// and not so long that it stops being one line to read.
bool clearLine(std::string_view message) {
    if (message.empty() || message.size() > 200) return false;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool validShotName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        if (!fine) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseScript(text);
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        std::size_t lines = 1;
        for (const char c : text) lines += c == '\n';
        // Line 0 stands for the file as a whole, which only its size can fault.
        const int firstLine = text.size() > maxScriptBytes ? 0 : 1;
        if (error->line < firstLine || static_cast<std::size_t>(error->line) > lines)
            broken("an error on no line of the file");
        if (!clearLine(error->message)) broken("an error message that is not one clear line");
        return 0;
    }
    const Script& script = std::get<Script>(parsed);
    if (script.commands.empty() || script.commands.back().kind != ScriptCommand::Kind::end)
        broken("a script that does not end with end");
    double at = 0.0;
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const ScriptCommand& command = script.commands[i];
        if (!std::isfinite(command.atSeconds) || command.atSeconds < at) broken("a command back in time");
        at = command.atSeconds;
        if (command.kind == ScriptCommand::Kind::end && i + 1 != script.commands.size())
            broken("a command after end");
        if (command.kind == ScriptCommand::Kind::shot && !validShotName(command.shotName))
            broken("a shot whose name is no file name");
        if (command.kind == ScriptCommand::Kind::key && command.key.kind != HostKey::Kind::modifierOnly &&
            command.key.code == 0)
            broken("a key without a code");
        if (command.kind == ScriptCommand::Kind::pointer &&
            (command.pointer.x < 0 || command.pointer.x > 639 || command.pointer.y < 0 || command.pointer.y > 349))
            broken("a pointer event off the screen");
    }
    return 0;
}
