// The headless host with an output folder it cannot write: one clear line,
// status 1, and no file left half-written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/headless_run.h"

namespace quendolin::robust {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs the program with its script in `dir` and --out `out`.
Outcome runInto(const fs::path& dir, const fs::path& out, const std::string& script) {
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = std::string("'") + QUENDOLIN_BINARY + "' --headless --script '" +
                                scriptFile.string() + "' --out '" + out.string() +
                                "' --start '2026-12-20 10:15:00.00' 2>&1";
    const quendolin::testing::CommandRun run = quendolin::testing::runCommand(command);
    return {run.exitStatus, run.output};
}

fs::path freshFolder() {
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() / ("quendolin-host-faults-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Partial files left in `out`.
std::string leftovers(const fs::path& out) {
    std::string found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".part")) found += name + " ";
    }
    return found;
}

TEST(HostFaults, HeadlessOutputThatCannotBeWritten) {
    const std::string script = "wait 1\nshot menu\nwait 1\nshot second\n";
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> prepare;  // returns --out
        const char* names;                                 // in the one line of error
        const char* absent;                                // in the output folder, must not be there
    };
    const Case cases[] = {
        {"an output folder inside a file",
         [](const fs::path& dir) {
             std::ofstream(dir / "file") << "x";
             return dir / "file" / "out";
         },
         "output folder", "."},
        {"a folder where a shot should go",
         [](const fs::path& dir) {
             fs::create_directories(dir / "out" / "second.png");
             return dir / "out";
         },
         "second.png", "tones.tsv"},
        {"a folder where the tones should go",
         [](const fs::path& dir) {
             fs::create_directories(dir / "out" / "tones.tsv");
             return dir / "out";
         },
         "tones.tsv", ".tones.tsv.part"},
        // A full disk: the shot's bytes go nowhere.
        {"a full disk under a shot",
         [](const fs::path& dir) {
             fs::create_directories(dir / "out");
             fs::create_symlink("/dev/full", dir / "out" / ".menu.png.part");
             return dir / "out";
         },
         "menu.png", "menu.png"},
        {"a full disk under the tones",
         [](const fs::path& dir) {
             fs::create_directories(dir / "out");
             fs::create_symlink("/dev/full", dir / "out" / ".tones.tsv.part");
             return dir / "out";
         },
         "tones.tsv", "tones.tsv"},
    };
    for (const Case& c : cases) {
        const fs::path dir = freshFolder();
        const fs::path out = c.prepare(dir);
        const Outcome outcome = runInto(dir, out, script);
        EXPECT_EQ(outcome.status, 1) << c.what << ": " << outcome.output;
        EXPECT_TRUE(outcome.output.starts_with("quendolin: ")) << c.what << ": " << outcome.output;
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1)
            << c.what << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.names), std::string::npos) << c.what << ": " << outcome.output;
        EXPECT_FALSE(fs::exists(fs::symlink_status(out / c.absent))) << c.what << ": " << c.absent << " is there";
        EXPECT_EQ(leftovers(out), "") << c.what;
        // What was written before the fault is whole.
        if (fs::exists(out / "menu.png") && !fs::is_symlink(out / "menu.png")) {
            EXPECT_FALSE(testing::loadShot(out / "menu.png").empty()) << c.what;
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace quendolin::robust
