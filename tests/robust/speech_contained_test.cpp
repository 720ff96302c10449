// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's voice and modules kept within bounds: broken voice data
// is one line and the run goes on, a run that says nothing loads nothing,
// memory stays flat over thousands of utterances, a run writes only in its
// output folder and talks to no sound server, and a module cut short or of
// another build is refused with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/record_folder.h"

namespace quendolin::robust {
namespace {

namespace fs = std::filesystem;

using quendolin::testing::fileBytes;

fs::path freshFolder() { return quendolin::testing::freshFolder("contained"); }

using quendolin::testing::Finished;

Finished run(const std::vector<std::string>& arguments, const fs::path& home,
             const std::vector<std::string>& settings = {}, unsigned hangSeconds = 0) {
    return quendolin::testing::runProgram(arguments, home, settings, hangSeconds);
}

struct Headless {
    fs::path dir, home, out;
};

// A folder with an empty HOME, the script and an output folder inside.
Headless headless(const std::string& script) {
    Headless h{freshFolder(), {}, {}};
    h.home = h.dir / "home";
    h.out = h.dir / "out";
    fs::create_directories(h.home);
    std::ofstream(h.dir / "script.txt") << script;
    return h;
}

std::vector<std::string> headlessArguments(const Headless& h, const std::string& binary = QUENDOLIN_BINARY) {
    return {binary, "--headless", "--script", (h.dir / "script.txt").string(), "--out", h.out.string(),
            "--start", "2026-12-20 10:16:00.00"};
}

const std::string saysTheTime = "key Enter\nwait 5\nkey F7\nwait 6\nshot clock\n";
// The clock's two sentences for 10:16, from a German primer.
const std::string theTime = "Es ist zehn Uhr sechzehn, oder: sechzehn Minuten nach zehn.";
const std::string noVoiceEnd = "; the suite runs without speech\n";

TEST(SpeechContained, BrokenVoiceDataIsOneLineAndTheRunGoesOn) {
    // eSpeak NG takes HOME's espeak-ng-data before the system's.
    for (const bool speaking : {false, true}) {
        const Headless h = headless(speaking ? saysTheTime : "wait 1\nshot menu\n");
        fs::create_directories(h.home / "espeak-ng-data");
        const Finished finished = run(headlessArguments(h), h.home);
        EXPECT_EQ(finished.status, 0) << finished.output;
        if (speaking) {
            EXPECT_TRUE(finished.output.starts_with("quendolin: no German voice (eSpeak NG cannot read its data: "))
                << finished.output;
            EXPECT_TRUE(finished.output.ends_with(noVoiceEnd)) << finished.output;
            EXPECT_EQ(std::count(finished.output.begin(), finished.output.end(), '\n'), 1) << finished.output;
            EXPECT_EQ(fileBytes(h.out / "speech.tsv"), "start\tseconds\ttext\n5.000\t0.000\t" + theTime + "\n");
            EXPECT_TRUE(fs::exists(h.out / "clock.png"));
        } else {
            // Nothing was said: the voice was never looked for.
            EXPECT_EQ(finished.output, "");
            EXPECT_EQ(fileBytes(h.out / "speech.tsv"), "start\tseconds\ttext\n");
            EXPECT_TRUE(fs::exists(h.out / "menu.png"));
        }
        fs::remove_all(h.dir);
    }
}

// The system's voice data, which a test copies and spoils.
fs::path systemVoiceData() {
    for (const fs::path& folder : {fs::path("/usr/lib/x86_64-linux-gnu/espeak-ng-data"),
                                   fs::path("/usr/lib/aarch64-linux-gnu/espeak-ng-data"),
                                   fs::path("/usr/share/espeak-ng-data"), fs::path("/usr/lib/espeak-ng-data")}) {
        if (fs::exists(folder / "phontab")) return folder;
    }
    return {};
}

void cutTo(const fs::path& file, std::uintmax_t bytes) { fs::resize_file(file, bytes); }

void fifoAt(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

TEST(SpeechContained, DamagedVoiceDataIsOurOneLineAndTheRunGoesOnMute) {
    const fs::path system = systemVoiceData();
    if (system.empty()) GTEST_SKIP() << "no espeak-ng-data found";
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& data);
        const char* reason;  // a regular expression; DATA is the data folder
    };
    const Case cases[] = {
        {"phontab cut short", [](const fs::path& d) { cutTo(d / "phontab", 1000); },
         "eSpeak NG cannot read its data: 'DATA/phontab' is cut short or damaged \\(1000 bytes\\)"},
        {"phonindex cut short", [](const fs::path& d) { cutTo(d / "phonindex", 1000); },
         "eSpeak NG cannot read its data: 'DATA/phonindex' is cut short \\(1000 bytes\\)"},
        {"phondata cut in half", [](const fs::path& d) { cutTo(d / "phondata", fs::file_size(d / "phondata") / 2); },
         "eSpeak NG cannot read its data: 'DATA/phondata' is cut short \\([0-9]+ bytes\\)"},
        {"de_dict missing", [](const fs::path& d) { fs::remove(d / "de_dict"); },
         "eSpeak NG cannot read its data: 'DATA/de_dict' is missing"},
        {"de_dict a FIFO", [](const fs::path& d) { fifoAt(d / "de_dict"); },
         "eSpeak NG cannot read its data: 'DATA/de_dict' is a FIFO, not a regular file"},
        {"the German voice's file a FIFO", [](const fs::path& d) { fifoAt(d / "lang" / "gmw" / "de"); },
         "eSpeak NG cannot read its data: 'DATA/lang/gmw/de' is a FIFO, not a regular file"},
        // What the checks cannot see: the library's complaints, and a crash
        // in its own process (under the sanitizers their report is the complaint).
        {"intonations cut short", [](const fs::path& d) { cutTo(d / "intonations", 100); },
         "eSpeak NG finds its data in 'DATA' damaged: .+"},
        {"phondata cut short, its list of contents gone",
         [](const fs::path& d) {
             fs::remove(d / "phondata-manifest");
             cutTo(d / "phondata", 1000);
         },
         "eSpeak NG (stopped on its data in 'DATA' \\(Segmentation fault\\)|finds its data in 'DATA' damaged: .+)"},
    };
    // The clock's sentences, said twice: the second after the voice was lost.
    const std::string script = saysTheTime + "key F7\nwait 6\nshot again\n";
    for (const Case& c : cases) {
        const Headless h = headless(script);
        const fs::path data = h.home / "espeak-ng-data";
        fs::copy(system, data, fs::copy_options::recursive);
        c.spoil(data);
        // A FIFO used to hold the voice in its open for ever.
        const Finished finished = run(headlessArguments(h), h.home, {}, 120);
        EXPECT_EQ(finished.status, 0) << c.what << ": " << finished.output;
        const std::string reason = std::regex_replace(std::string(c.reason), std::regex("DATA"), data.string());
        EXPECT_TRUE(std::regex_match(finished.output,
                                     std::regex("quendolin: no German voice \\(" + reason + "\\)" + noVoiceEnd)))
            << c.what << ": " << finished.output;
        EXPECT_EQ(fileBytes(h.out / "speech.tsv"),
                  "start\tseconds\ttext\n5.000\t0.000\t" + theTime + "\n11.000\t0.000\t" + theTime + "\n")
            << c.what;
        EXPECT_TRUE(fs::exists(h.out / "again.png")) << c.what;
        fs::remove_all(h.dir);
    }
}

TEST(SpeechContained, MemoryStaysFlatOverThousandsOfUtterances) {
    const auto presses = [](int count) {
        std::string script = "key Enter\nwait 5\n";
        for (int i = 0; i < count; ++i) script += "key F7\nwait 0.01\n";
        return script + "wait 6\n";
    };
    long peak[2] = {};
    const int counts[2] = {10, 4000};
    for (int i = 0; i < 2; ++i) {
        const Headless h = headless(presses(counts[i]));
        const Finished finished = run(headlessArguments(h), h.home);
        EXPECT_EQ(finished.status, 0) << finished.output;
        peak[i] = finished.peakKilobytes;
        // Every utterance is listed, each cut short by the next but the last.
        std::ifstream table(h.out / "speech.tsv");
        int rows = 0;
        for (std::string line; std::getline(table, line);) ++rows;
        EXPECT_EQ(rows, counts[i] + 1);
        fs::remove_all(h.dir);
    }
    EXPECT_LT(peak[1] - peak[0], 20 * 1024) << "peak memory " << peak[0] << " KB with 10 utterances, " << peak[1]
                                            << " KB with 4000";
}

// The paths in the quoted strings of one line of strace's log.
std::vector<std::string> quotedPaths(const std::string& line) {
    std::vector<std::string> paths;
    static const std::regex quoted("\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted); it != std::sregex_iterator(); ++it)
        paths.push_back((*it)[1]);
    return paths;
}

TEST(SpeechContained, AHeadlessRunWritesOnlyInItsOutputFolderAndOpensNoSocket) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const Headless h = headless(saysTheTime);
    const fs::path log = h.dir / "trace.log";
    std::vector<std::string> arguments = {"/usr/bin/env", "strace", "-f", "-qq", "-o", log.string(), "-e",
                                          "trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,"
                                          "unlinkat,link,linkat,symlink,symlinkat,socket,connect,memfd_create"};
    for (const std::string& a : headlessArguments(h)) arguments.push_back(a);
    // The leak checker cannot work under a tracer; the sanitizers' other checks still do.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string untraced =
        std::string("ASAN_OPTIONS=") + (sanitizerOptions != nullptr ? sanitizerOptions : "") + ":detect_leaks=0";
    const Finished finished = run(arguments, h.home, {untraced});
    ASSERT_EQ(finished.status, 0) << finished.output;
    const std::string inOut = h.out.string();
    std::ifstream trace(log);
    int lines = 0;
    for (std::string line; std::getline(trace, line);) {
        ++lines;
        if (line.find("socket(") != std::string::npos || line.find("connect(") != std::string::npos ||
            line.find("memfd_create(") != std::string::npos) {
            ADD_FAILURE() << "talks to something outside: " << line;
            continue;
        }
        const bool opening = line.find("open") != std::string::npos || line.find("creat(") != std::string::npos;
        if (opening && line.find("O_WRONLY") == std::string::npos && line.find("O_RDWR") == std::string::npos &&
            line.find("O_CREAT") == std::string::npos)
            continue;  // reading the libraries and the voice's data
        for (const std::string& path : quotedPaths(line)) {
            EXPECT_TRUE(path.starts_with(inOut)) << "writes outside --out: " << line;
        }
    }
    EXPECT_GT(lines, 10) << "strace logged nothing";
    EXPECT_TRUE(fs::is_empty(h.home)) << "something made itself at home in HOME";
    EXPECT_NE(fileBytes(h.out / "speech.tsv").find(theTime), std::string::npos);
    fs::remove_all(h.dir);
}

// What needs a module: F7's voice, a worksheet, a progress report.
enum class ModuleUse { voice, worksheet, progressReport };

TEST(ModulesChecked, AModuleCutShortOfAnotherBuildOrNoFileIsRefusedWithOneLine) {
    // The program finds its modules beside its own file: a copy of both.
    const fs::path build = fs::path(QUENDOLIN_BINARY).parent_path().parent_path();
    const auto fifo = [](const fs::path& file) {
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    };
    struct Case {
        const char* what;
        const char* module;
        ModuleUse use;
        void (*spoil)(const fs::path& file);
        const char* reason;  // a regular expression
    };
    const Case cases[] = {
        {"the voice cut in half", "quendolin-speech.so", ModuleUse::voice,
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
         "quendolin-speech\\.so is cut short \\([0-9]+ bytes\\)"},
        {"the voice cut to its last byte", "quendolin-speech.so", ModuleUse::voice,
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); },
         "quendolin-speech\\.so is cut short \\([0-9]+ bytes\\)"},
        {"the voice cut to a few bytes", "quendolin-speech.so", ModuleUse::voice,
         [](const fs::path& file) { fs::resize_file(file, 10); },
         "quendolin-speech\\.so is not a library of this machine"},
        {"the voice of another build", "quendolin-speech.so", ModuleUse::voice,
         [](const fs::path& file) {
             std::string bytes = fileBytes(file);
             std::smatch stamp;
             ASSERT_TRUE(std::regex_search(bytes, stamp, std::regex("quendolin [0-9.]+ [0-9a-f]{16}")));
             char& digit = bytes[static_cast<std::size_t>(stamp.position(0) + stamp.length(0) - 1)];
             digit = digit == '0' ? '1' : '0';
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         },
         "quendolin-speech\\.so belongs to another build of quendolin"},
        {"the voice a FIFO", "quendolin-speech.so", ModuleUse::voice, fifo,
         "quendolin-speech\\.so is a FIFO, not a regular file"},
        {"the voice a folder", "quendolin-speech.so", ModuleUse::voice,
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         "quendolin-speech\\.so is a folder, not a regular file"},
        {"the worksheet writer cut in half", "quendolin-worksheet.so", ModuleUse::worksheet,
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
         "quendolin-worksheet\\.so is cut short \\([0-9]+ bytes\\)"},
        {"the worksheet writer a FIFO", "quendolin-worksheet.so", ModuleUse::worksheet, fifo,
         "quendolin-worksheet\\.so is a FIFO, not a regular file"},
        {"the progress report's writer a FIFO", "quendolin-worksheet.so", ModuleUse::progressReport, fifo,
         "quendolin-worksheet\\.so is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        const Headless h = headless(saysTheTime);
        fs::copy(build / "bin", h.dir / "bin", fs::copy_options::recursive);
        fs::copy(build / "lib", h.dir / "lib", fs::copy_options::recursive);
        const fs::path module = h.dir / "lib" / "quendolin" / "modules" / c.module;
        ASSERT_TRUE(fs::exists(module)) << module;
        c.spoil(module);
        const std::string binary = (h.dir / "bin" / "quendolin").string();
        const fs::path pdf = h.dir / "out.pdf";
        const fs::path record = h.dir / "record.sqlite3";
        fs::copy_file(fs::path(QUENDOLIN_SOURCE_DIR) / "tests/record/fixtures/record-v1.sqlite3", record);
        // A FIFO used to hold the program in its open for ever.
        constexpr unsigned hangSeconds = 120;
        const Finished finished =
            c.use == ModuleUse::voice ? run(headlessArguments(h, binary), h.home, {}, hangSeconds)
            : c.use == ModuleUse::worksheet
                ? run({binary, "--worksheet", "dates", "--seed", "1", "--out", pdf.string()}, h.home, {}, hangSeconds)
                : run({binary, "--record", record.string(), "--progress-report", "--out", pdf.string()}, h.home, {},
                      hangSeconds);
        const std::string line =
            c.use == ModuleUse::voice
                ? "quendolin: no German voice \\(" + std::string(c.reason) + "\\); the suite runs without speech\n"
            : c.use == ModuleUse::worksheet
                ? "quendolin: cannot draw the worksheet without its writer \\(" + std::string(c.reason) + "\\)\n"
                : "quendolin: cannot draw the progress report without its writer \\(" + std::string(c.reason) +
                      "\\)\n";
        EXPECT_TRUE(std::regex_match(finished.output, std::regex(line))) << c.what << ": " << finished.output;
        if (c.use == ModuleUse::voice) {
            EXPECT_EQ(finished.status, 0) << c.what;
            EXPECT_EQ(fileBytes(h.out / "speech.tsv"), "start\tseconds\ttext\n5.000\t0.000\t" + theTime + "\n");
        } else {
            EXPECT_EQ(finished.status, 1) << c.what;
            EXPECT_FALSE(fs::exists(pdf)) << c.what;
        }
        fs::remove_all(h.dir);
    }
}

}  // namespace
}  // namespace quendolin::robust
