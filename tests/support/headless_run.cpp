// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/headless_run.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <stb_image.h>

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace quendolin::testing {

namespace {

// The folders of the runs made so far: at the end of the test that made them
// a passing test's go, a failing test's stay and are named. Runs made
// outside any test go or stay with the whole program.
class RunFolders : public ::testing::EmptyTestEventListener {
public:
    void add(std::filesystem::path folder) {
        const std::lock_guard lock(mutex_);
        folders_.push_back(std::move(folder));
    }

private:
    void OnTestEnd(const ::testing::TestInfo& test) override { settle(test.result()->Failed()); }
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override { settle(unit.Failed()); }

    void settle(bool failed) {
        const std::lock_guard lock(mutex_);
        for (const std::filesystem::path& folder : folders_) {
            if (failed) {
                std::cout << "the failing test's run is kept in " << folder.string() << std::endl;
            } else {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
        folders_.clear();
    }

    std::mutex mutex_;
    std::vector<std::filesystem::path> folders_;
};

// Listening from before the first test; gtest owns the listener.
RunFolders& runFolders() {
    static RunFolders* const folders = [] {
        auto* listener = new RunFolders;
        ::testing::UnitTest::GetInstance()->listeners().Append(listener);
        return listener;
    }();
    return *folders;
}
[[maybe_unused]] const RunFolders& listening = runFolders();

}  // namespace

CommandRun runCommand(const std::string& commandLine) {
    CommandRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

HeadlessRun runHeadless(const std::string& script, const std::string& start,
                        const std::string& extraArguments) {
    static std::atomic<int> counter{0};
    HeadlessRun run;
    run.directory = std::filesystem::temp_directory_path() /
                    ("quendolin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(run.directory);
    std::filesystem::create_directories(run.directory);
    runFolders().add(run.directory);
    const auto scriptFile = run.directory / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string commandLine = std::string("'") + QUENDOLIN_BINARY + "' --headless --script '" +
                                scriptFile.string() + "' --out '" + (run.directory / "out").string() +
                                "' --start '" + start + "' " + extraArguments + " 2>&1";
    const CommandRun command = runCommand(commandLine);
    run.exitStatus = command.exitStatus;
    run.output = command.output;
    run.directory /= "out";
    return run;
}

Shot loadShot(const std::filesystem::path& file) {
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    if (data == nullptr) return {};
    shot.rgb.resize(static_cast<std::size_t>(shot.width * shot.height));
    for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
        shot.rgb[i] = (std::uint32_t{data[3 * i]} << 16) | (std::uint32_t{data[3 * i + 1]} << 8) | data[3 * i + 2];
    }
    stbi_image_free(data);
    return shot;
}

std::string shotText(const Shot& shot, int row, int column, int length, std::uint32_t paper) {
    if (shot.empty()) return {};
    return readCells([&](int x, int y) { return shot.at(x, y) != paper; }, row, column, length);
}

std::string shotTextModeText(const Shot& shot, int row, int column, int length, std::uint32_t paper) {
    if (shot.empty()) return {};
    // Sample the left pixel of each doubled pair.
    return readCells([&](int x, int y) {
        const int cellColumn = x / 8;
        const int bit = x % 8;
        return shot.at(cellColumn * 16 + 2 * bit, y) != paper;
    }, row, column, length);
}

std::vector<ToneRow> readTones(const std::filesystem::path& directory) {
    std::vector<ToneRow> rows;
    std::ifstream in(directory / "tones.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        // Days a long wait passed over: the sounds of the day before, again.
        double from = 0, to = 0, apart = 0;
        long times = 1;
        if (std::sscanf(line.c_str(), "# the sounds from %lf to %lf repeat %ld times, each %lf s after the last", &from,
                        &to, &times, &apart) == 4 ||
            std::sscanf(line.c_str(), "# the sounds from %lf to %lf repeat once, each %lf s after the last", &from, &to,
                        &apart) == 3) {
            std::vector<ToneRow> day;
            for (const ToneRow& row : rows) {
                if (row.start >= from && row.start < to) day.push_back(row);
            }
            for (long time = 1; time <= times; ++time) {
                for (ToneRow row : day) {
                    row.start += static_cast<double>(time) * apart;
                    rows.push_back(row);
                }
            }
            continue;
        }
        std::istringstream fields(line);
        ToneRow row{};
        fields >> row.start >> row.kind >> row.hz >> row.sound >> row.silence;
        if (fields) rows.push_back(row);
    }
    return rows;
}

std::vector<SpeechRow> readSpeech(const std::filesystem::path& directory) {
    std::ifstream in(directory / "speech.tsv");
    std::vector<SpeechRow> rows;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "start\tseconds\ttext");
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string start, seconds, text;
        std::getline(fields, start, '\t');
        std::getline(fields, seconds, '\t');
        std::getline(fields, text);
        rows.push_back({std::stod(start), std::stod(seconds), text});
    }
    return rows;
}

std::vector<AnnouncedRow> readAnnounced(const std::filesystem::path& directory) {
    std::ifstream in(directory / "announced.tsv");
    std::vector<AnnouncedRow> rows;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "start\tlang\ttext");
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string start, lang, text;
        std::getline(fields, start, '\t');
        std::getline(fields, lang, '\t');
        std::getline(fields, text);
        rows.push_back({std::stod(start), lang, text});
    }
    return rows;
}

}  // namespace quendolin::testing
