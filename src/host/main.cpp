// quendolin: the suite in a window, or headless from a script.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "host/headless_host.h"
#include "host/script.h"
#include "host/sdl_host.h"
#include "shell/device/device.h"
#include "shell/menu/main_menu.h"

namespace {

using namespace quendolin;

constexpr const char* usage =
    "Usage: quendolin [--mute]\n"
    "       quendolin --headless --script FILE --out DIR [--start \"YYYY-MM-DD HH:MM:SS.hh\"]\n"
    "                 [--speech-wav]\n"
    "\n"
    "Quendolin teaches English speakers to tell the time, read dates and use metric\n"
    "measures in German: a cuckoo clock, a perpetual calendar and a conversion table.\n"
    "\n"
    "  --mute      play no sound (the suite keeps its timing)\n"
    "  --headless  run without a window on a virtual clock, driven by a script\n"
    "  --script    the script: one command a line (wait S, key NAME..., type TEXT,\n"
    "              shot NAME, end)\n"
    "  --out       folder for the shots (NAME.png), tones.tsv and speech.tsv\n"
    "  --start     the virtual clock's start (default: now)\n"
    "  --speech-wav  also write what is said as speech-N.wav\n"
    "  --help      show this text\n";

struct Options {
    bool headless = false;
    bool mute = false;
    bool speechWav = false;
    std::optional<std::string> script;
    std::optional<std::string> out;
    std::optional<std::string> start;
};

int fail(const std::string& message, int status) {
    std::cerr << "quendolin: " << message << "\n";
    return status;
}

// Runs the suite to its end; a host that ends it from outside is an end too.
void runSuite(Device& device) {
    try {
        runMainMenu(device);
    } catch (const SuiteEnded&) {
        device.speaker.stop();
    }
}

CivilTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            std::min(local.tm_sec, 59), 0};
}

int runHeadless(const Options& options) {
    if (!options.script) return fail("--headless needs --script FILE (see --help)", 2);
    if (!options.out) return fail("--headless needs --out DIR (see --help)", 2);
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) return fail("cannot read the script " + *options.script, 2);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseScript(text.str());
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        return fail(*options.script + ":" + std::to_string(error->line) + ": " + error->message, 2);
    }
    CivilTime start = localNow();
    if (options.start) {
        const auto given = parseStartTime(*options.start);
        if (!given) return fail("--start wants \"YYYY-MM-DD HH:MM:SS.hh\", not \"" + *options.start + "\"", 2);
        start = *given;
    }
    std::error_code error;
    std::filesystem::create_directories(*options.out, error);
    if (error || !std::filesystem::is_directory(*options.out)) {
        return fail("cannot make the output folder " + *options.out, 1);
    }
    try {
        HeadlessHost host(std::move(std::get<Script>(parsed)), start, *options.out, options.speechWav);
        Device device(host);
        host.attach(device.display);
        runSuite(device);
        host.finish();
    } catch (const HostFailure& failure) {
        return fail(failure.what(), 1);
    }
    return 0;
}

int runWindow(const Options& options) {
    try {
        SdlHost host({options.mute});
        Device device(host);
        runSuite(device);
    } catch (const HostFailure& failure) {
        return fail(failure.what(), 1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::optional<std::string>& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--speech-wav") {
            options.speechWav = true;
        } else if (arg == "--script" || arg == "--out" || arg == "--start") {
            auto& target = arg == "--script" ? options.script : arg == "--out" ? options.out : options.start;
            if (!value(target)) return fail(arg + " needs a value (see --help)", 2);
        } else {
            return fail("unknown option '" + arg + "' (see --help)", 2);
        }
    }
    if (!options.headless && (options.script || options.out || options.start || options.speechWav)) {
        return fail("--script, --out, --start and --speech-wav belong to --headless (see --help)", 2);
    }
    return options.headless ? runHeadless(options) : runWindow(options);
}
