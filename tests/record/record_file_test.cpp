// SPDX-License-Identifier: GPL-3.0-or-later
// The record file: what it keeps, how older records migrate, how files it
// cannot use are left alone, and what a full disk does.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "record/record_file.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

RecordedAnswer sampleAnswer(int minute, std::string wrongInput = {}) {
    RecordedAnswer answer;
    answer.at = {2026, 12, 20, 10, 15, minute % 60, 0};
    answer.game = "quiz";
    answer.mode = "typing";
    answer.level = 4;
    answer.clockHours = 12;
    answer.askedHour = 9;
    answer.askedMinute = minute % 60;
    answer.timeKind = "minutes-after";
    answer.answer = "Es ist neun Uhr zwanzig. zwanzig Minuten nach neun.";
    answer.right = minute % 2 == 0;
    answer.wrongCount = static_cast<int>(wrongInput.size());
    answer.wrongInput = std::move(wrongInput);
    answer.seconds = 2.5;
    return answer;
}

long long count(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

TEST(RecordFile, KeepsAnswersGamesAndSettingsInAWalFileOfTheLatestVersion) {
    RecordFolder folder;
    const auto path = folder.path / "sub" / "record.sqlite3";
    {
        RecordOpening opening = RecordFile::open(path);
        ASSERT_TRUE(opening.file) << opening.refusal;
        opening.file->answerJudged(sampleAnswer(20, "x\xC3\xBC"));
        FinishedGame game;
        game.game = "set-the-clock";
        game.mode = "heard";
        game.rightCount = 18;
        game.wrongCount = 2;
        game.percent = 90;
        game.grade = 2;
        game.completed = true;
        opening.file->gameFinished(game);
        opening.file->keepSetting("sound", "silent");
        opening.file->keepSetting("sound", "calling");
        EXPECT_EQ(count(opening.file->handle(), "PRAGMA user_version"), latestRecordVersion());
        EXPECT_EQ(opening.file->answerCount("quiz"), 1);
        EXPECT_EQ(opening.file->answerCount("set-the-clock"), 0);
    }
    RecordOpening again = RecordFile::open(path);
    ASSERT_TRUE(again.file) << again.refusal;
    const auto answers = again.file->answers();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].wrongInput, "x\xC3\xBC");
    EXPECT_EQ(answers[0].at.minute, 15);
    EXPECT_EQ(answers[0].askedMinute, 20);
    const auto games = again.file->games();
    ASSERT_EQ(games.size(), 1U);
    EXPECT_EQ(games[0].mode, "heard");
    EXPECT_EQ(games[0].percent, 90);
    EXPECT_TRUE(games[0].completed);
    EXPECT_EQ(again.file->setting("sound"), "calling");
    EXPECT_EQ(again.file->setting("nothing"), std::nullopt);
    sqlite3* db = again.file->handle();
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
}

// Each earlier version has a fixture made by make_record_fixture; its rows
// survive the migrations, and what later versions add has its defaults.
TEST(RecordFile, ARecordOfEachEarlierVersionMigrates) {
    const std::filesystem::path fixtures = std::filesystem::path(QUENDOLIN_SOURCE_DIR) / "tests/record/fixtures";
    ASSERT_GE(latestRecordVersion(), 2);
    for (int version = 1; version < latestRecordVersion(); ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const auto fixture = fixtures / ("record-v" + std::to_string(version) + ".sqlite3");
        ASSERT_TRUE(std::filesystem::exists(fixture)) << "no fixture for version " << version;
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        std::filesystem::copy_file(fixture, path);
        RecordOpening opening = RecordFile::open(path);
        ASSERT_TRUE(opening.file) << opening.refusal;
        EXPECT_EQ(count(opening.file->handle(), "PRAGMA user_version"), latestRecordVersion());
        const auto answers = opening.file->answers();
        ASSERT_EQ(answers.size(), 2U);
        EXPECT_EQ(answers[0].timeKind, "quarter-to");
        EXPECT_EQ(answers[1].wrongInput, "xq");
        EXPECT_EQ(answers[1].practice, "random");
        // The quiz's share of right keys moves to a column of its own; a game's
        // percent and grade become its report card's: the share of right
        // answers, rounded.
        const auto games = opening.file->games();
        ASSERT_EQ(games.size(), version == 1 ? 1U : 2U);
        EXPECT_EQ(std::make_tuple(games[0].rightCount, games[0].wrongCount, games[0].percent, games[0].grade),
                  std::make_tuple(1, 1, 50, 5));
        EXPECT_EQ(count(opening.file->handle(), "SELECT letter_percent FROM games WHERE game = 'quiz'"), 96);
        if (version == 2) {
            EXPECT_EQ(games[1].percent, 67) << "2 of 3, rounded";
            EXPECT_EQ(
                count(opening.file->handle(), "SELECT letter_percent IS NULL FROM games WHERE game = 'set-the-clock'"),
                1);
        }
        EXPECT_EQ(opening.file->setting("quiz.level"), "4");
        // Newer tables work on the migrated file.
        opening.file->keepPracticeBox("quiz", {"quarter-to", 3, 40});
        opening.file->answerJudged(sampleAnswer(7));
        EXPECT_EQ(opening.file->practiceBoxes("quiz").size(), 1U);
        EXPECT_EQ(opening.file->answerCount("quiz"), 2);
    }
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A record with enough answers to fill several pages.
void writeRecord(const std::filesystem::path& path, int answers) {
    RecordOpening opening = RecordFile::open(path);
    ASSERT_TRUE(opening.file) << opening.refusal;
    for (int i = 0; i < answers; ++i) opening.file->answerJudged(sampleAnswer(i, std::string(40, 'q')));
}

TEST(RecordFile, AFileItCannotUseIsRefusedInOneLineAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](const auto& p) { std::ofstream{p}; }, "is empty"},
        {"random bytes",
         [](const auto& p) {
             std::mt19937 random(30);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             std::ofstream(p, std::ios::binary) << bytes;
         },
         "is not a Quendolin record"},
        {"truncated",
         [](const auto& p) {
             writeRecord(p, 400);
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2 + 100);
         },
         "is damaged"},
        {"newer version",
         [](const auto& p) {
             writeRecord(p, 3);
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(latestRecordVersion() + 1)).c_str(), nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         },
         "was written by a newer Quendolin"},
        {"another program's database",
         [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         "is not a Quendolin record"},
        {"read-only",
         [](const auto& p) {
             writeRecord(p, 3);
             ::chmod(p.c_str(), 0444);
         },
         "cannot be written"},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"a link",
         [](const auto& p) {
             writeRecord(p.string() + ".target", 3);
             std::filesystem::create_symlink(p.filename().string() + ".target", p);
         },
         "is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        c.make(path);
        if (std::string(c.name) == "read-only" && ::access(path.c_str(), W_OK) == 0) continue;  // root writes anyway
        const std::set<std::string> namesBefore = namesIn(folder.path);
        const std::string before = std::filesystem::is_regular_file(path) ? fileBytes(path) : "";
        RecordOpening opening = RecordFile::open(path);
        EXPECT_FALSE(opening.file);
        EXPECT_NE(opening.refusal.find(c.reason), std::string::npos) << opening.refusal;
        EXPECT_EQ(opening.refusal.find('\n'), std::string::npos);
        EXPECT_NE(opening.refusal.find("runs without a record"), std::string::npos);
        EXPECT_EQ(namesIn(folder.path), namesBefore);
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(fileBytes(path), before);
        }
    }
}

TEST(RecordFile, ASecondSuiteIsToldTheRecordIsInUseAndTheFirstKeepsWriting) {
    RecordFolder folder;
    const auto path = folder.path / "record.sqlite3";
    RecordOpening first = RecordFile::open(path);
    ASSERT_TRUE(first.file) << first.refusal;
    first.file->answerJudged(sampleAnswer(1));
    const std::string before = fileBytes(path);
    RecordOpening second = RecordFile::open(path);
    EXPECT_FALSE(second.file);
    EXPECT_NE(second.refusal.find("is in use by another Quendolin"), std::string::npos) << second.refusal;
    EXPECT_EQ(fileBytes(path), before);
    first.file->answerJudged(sampleAnswer(2));
    EXPECT_EQ(first.file->answerCount("quiz"), 2);
}

TEST(RecordFile, AFullDiskKeepsAnswersInMemoryAndWritesThemWhenThereIsRoom) {
    RecordFolder folder;
    const auto path = folder.path / "record.sqlite3";
    std::vector<std::string> notices;
    RecordOpening opening = RecordFile::open(path, [&](const std::string& line) { notices.push_back(line); });
    ASSERT_TRUE(opening.file) << opening.refusal;
    RecordFile& record = *opening.file;
    record.limitGrowth(0);
    for (int i = 0; i < 30; ++i) record.answerJudged(sampleAnswer(i, std::string(300, 'w')));
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find("disk is full"), std::string::npos) << notices[0];
    const std::size_t waiting = record.pendingWrites();
    EXPECT_GT(waiting, 0U);
    record.limitGrowth(1000);
    record.keepSetting("sound", "calling");
    EXPECT_EQ(record.pendingWrites(), 0U);
    EXPECT_EQ(record.answerCount("quiz"), 30);
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_NE(notices[1].find("now written"), std::string::npos) << notices[1];
}

TEST(RecordFile, TheWindowsRecordFollowsXdgDataHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::optional<std::string> path;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/anna", "/data/quendolin/record.sqlite3"},
        {nullptr, "/home/anna", "/home/anna/.local/share/quendolin/record.sqlite3"},
        {"relative", "/home/anna", "/home/anna/.local/share/quendolin/record.sqlite3"},
        {nullptr, nullptr, std::nullopt},
    };
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto dataHome = keep("XDG_DATA_HOME");
    const auto home = keep("HOME");
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.dataHome ? std::optional<std::string>(c.dataHome) : std::nullopt);
        put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        const auto path = defaultRecordPath();
        EXPECT_EQ(path ? std::optional<std::string>(path->string()) : std::nullopt, c.path);
    }
    put("XDG_DATA_HOME", dataHome);
    put("HOME", home);
}

}  // namespace
}  // namespace quendolin::testing
