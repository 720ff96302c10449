// SPDX-License-Identifier: GPL-3.0-or-later
// quendolin: the suite in a window, or headless from a script.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/device.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/window/sdl_host.h"
#include "io/quoted_text.h"
#include "menu/main_menu.h"
#include "record/record_file.h"
#include "scoring/progress_screen.h"
#include "io/whole_file.h"
#include "worksheet/progress_report.h"
#include "worksheet/worksheet.h"

namespace {

using namespace quendolin;

constexpr const char* usage =
    "Usage: quendolin [--mute] [--record FILE | --no-record]\n"
    "       quendolin --headless --script FILE --out DIR [--start \"YYYY-MM-DD HH:MM:SS.hh\"]\n"
    "                 [--speech-wav] [--record FILE]\n"
    "       quendolin --record FILE --progress-report --out FILE.pdf|FILE.csv [--all]\n"
    "       quendolin --worksheet KIND --out FILE.pdf|- [--level 0-5]\n"
    "                 [--clock 12|24] [--form lehrbuch|alltag|sued-ost] [--count N]\n"
    "                 [--class N] [--seed S] [--paper a4|letter] [--years FROM-TO]\n"
    "                 [--times H:MM,...] [--face dial|hour-hand|digital]\n"
    "\n"
    "Quendolin teaches English speakers to tell the time, read dates and use metric\n"
    "measures in German: a cuckoo clock, a perpetual calendar and a conversion table.\n"
    "\n"
    "  --mute      play no sound (the suite keeps its timing)\n"
    "  --headless  run without a window on a virtual clock, driven by a script\n"
    "  --script    the script: one command a line (wait S, key NAME..., type TEXT,\n"
    "              click X Y, tap X Y, drag X1 Y1 X2 Y2 [SECONDS], shot NAME, end;\n"
    "              X 0-639 and Y 0-349 on the screen)\n"
    "  --out       folder for the shots (NAME.png), tones.tsv, speech.tsv and\n"
    "              announced.tsv (what a screen reader is told)\n"
    "  --start     the virtual clock's start, in the years 1583 to 9999 (default: now)\n"
    "  --speech-wav  also write what is said as speech-N.wav\n"
    "  --record    the learner's record of games and answers (SQLite); the window\n"
    "              keeps it in $XDG_DATA_HOME/quendolin/record.sqlite3 by default,\n"
    "              headless runs keep none unless given one\n"
    "  --no-record keep no record\n"
    "  --progress-report  write the record's progress for a teacher: a PDF page\n"
    "              (each game's last results as a chart, the weakest kinds, the\n"
    "              last games) or a CSV file with one line per answer\n"
    "  --all       the PDF lists every kind and every game, on as many pages as\n"
    "              they take (the CSV lists every answer anyway)\n"
    "  --worksheet print a worksheet with its answer key to a PDF file (- for\n"
    "              standard output). KIND is read-clock (faces to write in words),\n"
    "              draw-hands (times in words to draw on empty faces), write-time\n"
    "              (digits to words and words to digits), mixed (all of these),\n"
    "              match (faces, digits and sentences to join), choose (a face\n"
    "              and three sentences to tick),\n"
    "              dates (dates to write out), dates-in-use (dates in digits to\n"
    "              write in words after am, vom ... bis zum or den), time-in-use\n"
    "              (times after um, ab, bis in digits and words, durations in\n"
    "              words), calendar (a month with questions to answer from it)\n"
    "              or measures (tables to convert)\n"
    "  --level     the games' level for the times: 0 every hour at one minute,\n"
    "              1 whole hours, 2 half, 3 quarter hours, 4 every five minutes\n"
    "              (default), 5 every minute\n"
    "  --clock     12 or 24 (default): the hours as the games' clock asks them\n"
    "  --form      the everyday sentence as the textbook says it (lehrbuch, the\n"
    "              default), as heard all over Germany (alltag) or in the south\n"
    "              and east (sued-ost)\n"
    "  --count     exercises on a sheet: default 12, at most 24, 48 dates or 12\n"
    "              calendar questions\n"
    "  --class     a class set of N different sheets (Blatt 1 ... N, at most 40)\n"
    "              with one key for all\n"
    "  --seed      the same seed gives the same sheet (default: one is picked\n"
    "              and printed on the key's footer)\n"
    "  --paper     a4 (default) or letter\n"
    "  --years     the years of dates, dates-in-use and calendar: FROM-TO within\n"
    "              1583-9999\n"
    "              (default 1900-2100)\n"
    "  --times     a clock sheet's own times in order, such as 9:30,10:15,17:45\n"
    "              (at most 24; instead of --level and --count; not for\n"
    "              time-in-use)\n"
    "  --face      the faces to read: dial (default), hour-hand (the hour hand\n"
    "              alone, whole and half hours) or digital (seven segments)\n"
    "  --help      show this text\n";

struct Options {
    bool headless = false;
    bool mute = false;
    bool speechWav = false;
    std::optional<std::string> script;
    std::optional<std::string> out;
    std::optional<std::string> start;
    std::optional<std::string> record;
    bool noRecord = false;
    bool progressReport = false;
    bool allGames = false;
};

int fail(const std::string& message, int status) {
    std::cerr << "quendolin: " << message << "\n";
    return status;
}

// A name from the command line inside a message, made safe to print.
std::string shown(const std::string& text) { return quotedText(text, 256); }

// The record at path, or none with the line that says why.
std::unique_ptr<RecordFile> openRecord(const std::filesystem::path& path) {
    RecordOpening opening =
        RecordFile::open(path, [](const std::string& line) { std::cerr << "quendolin: " << line << "\n"; });
    if (!opening.file) std::cerr << "quendolin: " << opening.refusal << "\n";
    return std::move(opening.file);
}

// Runs the suite to its end and gives the status the process ends with; a
// host that ends it from outside is an end too.
int runSuite(Device& device) {
    try {
        runMainMenu(device);
    } catch (const SuiteEnded& ended) {
        device.speaker.stop();
        return ended.exitStatus;
    }
    return 0;
}

// The script's bytes, reading at most one past the size a script may have so
// that a larger one (or an endless device) is refused without being held.
std::optional<std::string> readScript(const std::string& path, std::string& why) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    std::array<char, 65536> buffer{};
    while (text.size() <= maxScriptBytes) {
        const ssize_t count = ::read(file, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {  // a folder shows here: it opens, but cannot be read
            why = std::strerror(errno);
            ::close(file);
            return std::nullopt;
        }
        if (count == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(file);
    return text;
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
    std::string why;
    const auto text = readScript(*options.script, why);
    if (!text) return fail("cannot read the script " + shown(*options.script) + ": " + why, 2);
    auto parsed = parseScript(*text);
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        const std::string line = error->line > 0 ? ":" + std::to_string(error->line) : "";
        return fail(shown(*options.script) + line + ": " + error->message, 2);
    }
    CivilTime start = localNow();
    if (options.start) {
        const auto given = parseStartTime(*options.start);
        if (!given)
            return fail("--start wants a time \"YYYY-MM-DD HH:MM:SS\" or \"YYYY-MM-DD HH:MM:SS.hh\" in the years " +
                            std::to_string(firstStartYear) + " to " + std::to_string(lastStartYear) + ", not " +
                            shown(*options.start),
                        2);
        start = *given;
    }
    std::error_code error;
    std::filesystem::create_directories(*options.out, error);
    // A name taken by a file (or a link to one) makes no folder and reports no error.
    if (!error && !std::filesystem::is_directory(*options.out)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) return fail("cannot make the output folder " + shown(*options.out) + ": " + error.message(), 1);
    try {
        HeadlessHost host(std::move(std::get<Script>(parsed)), start, *options.out, options.speechWav);
        // A run keeps a record only where it is told to, so runs stay alike.
        const auto record = options.record ? openRecord(*options.record) : nullptr;
        host.keepRecordIn(record.get());
        Device device(host);
        host.attach(device.display);
        const int status = runSuite(device);
        host.finish();
        return status;
    } catch (const HostFailure& failure) {
        return fail(failure.what(), 1);
    }
}

// The record's progress as a PDF page or CSV lines, by the name's ending.
int runProgressReport(const Options& options) {
    if (!options.record || !options.out) return fail("--progress-report needs --record FILE and --out FILE.pdf|FILE.csv", 2);
    if (options.headless || options.script || options.start || options.speechWav || options.noRecord || options.mute)
        return fail("--progress-report takes --record and --out only (see --help)", 2);
    const std::filesystem::path out = *options.out;
    const bool pdf = out.extension() == ".pdf";
    if (!pdf && out.extension() != ".csv") return fail("--out of --progress-report must end in .pdf or .csv, not " + shown(*options.out), 2);
    if (!std::filesystem::exists(*options.record)) return fail("there is no record " + shown(*options.record), 1);
    RecordOpening opening =
        RecordFile::openToRead(*options.record, [](const std::string& line) { std::cerr << "quendolin: " << line << "\n"; });
    if (!opening.file) return fail(opening.refusal, 1);
    try {
        if (pdf) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            ::localtime_r(&now, &local);
            const CivilTime today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0, 0};
            writeWholeFile(out, progressPdf(progressReportOf(*opening.file, options.allGames, today)));
        } else {
            writeWholeFile(out, progressCsv(opening.file->answers()));
        }
    } catch (const std::runtime_error& failure) {
        return fail(failure.what(), 1);
    }
    return 0;
}

int runWindow(const Options& options) {
    // Where the record is kept is said before the window opens, so a home
    // that gives it no place is told even where no window can open.
    std::optional<std::filesystem::path> path;
    if (options.record) {
        path = *options.record;
    } else if (!options.noRecord) {
        DefaultRecordPath place = defaultRecordPath();
        if (!place.path) std::cerr << "quendolin: " << place.missing << "\n";
        path = std::move(place.path);
    }
    try {
        SdlHost host({options.mute});
        std::unique_ptr<RecordFile> record;
        if (path) {
            host.keepRecordIn([&record, path] {
                record = openRecord(*path);
                return record.get();
            });
        }
        Device device(host);
        return runSuite(device);
    } catch (const HostFailure& failure) {
        return fail(failure.what(), 1);
    }
}

bool hasArgument(int argc, char** argv, std::string_view wanted) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == wanted) return true;
    }
    return false;
}

int run(int argc, char** argv) {
    if (hasArgument(argc, argv, "--worksheet") && !hasArgument(argc, argv, "--help") && !hasArgument(argc, argv, "-h")) {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return runWorksheetCommand(arguments);
    }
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
        } else if (arg == "--progress-report") {
            options.progressReport = true;
        } else if (arg == "--all") {
            options.allGames = true;
        } else if (arg == "--no-record") {
            options.noRecord = true;
        } else if (arg == "--script" || arg == "--out" || arg == "--start" || arg == "--record") {
            auto& target = arg == "--script" ? options.script
                           : arg == "--out"  ? options.out
                           : arg == "--record" ? options.record
                                               : options.start;
            if (!value(target)) return fail(arg + " needs a value (see --help)", 2);
        } else {
            return fail("unknown option " + shown(arg) + " (see --help)", 2);
        }
    }
    if (options.progressReport) return runProgressReport(options);
    if (options.allGames) return fail("--all belongs to --progress-report (see --help)", 2);
    if (!options.headless && (options.script || options.out || options.start || options.speechWav)) {
        return fail("--script, --out, --start and --speech-wav belong to --headless (see --help)", 2);
    }
    if (options.record && options.noRecord) return fail("--record and --no-record exclude each other (see --help)", 2);
    if (options.record && options.record->empty()) return fail("--record needs a file name (see --help)", 2);
    return options.headless ? runHeadless(options) : runWindow(options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Nothing that needs memory of its own: there may be none.
        std::fputs("quendolin: out of memory\n", stderr);
        return 1;
    }
}
