// SPDX-License-Identifier: GPL-3.0-or-later
// The record file: what it keeps, how older records migrate, how files it
// cannot use are left alone, and what a full disk does.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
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
        FinishedGame quiz = game;
        quiz.game = "quiz";
        quiz.sprechweise = "alltag";
        quiz.practice = "weak";
        quiz.letterPercent = 97;
        opening.file->gameFinished(quiz);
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
    ASSERT_EQ(games.size(), 2U);
    EXPECT_EQ(games[0].mode, "heard");
    EXPECT_EQ(games[0].percent, 90);
    EXPECT_TRUE(games[0].completed);
    EXPECT_EQ(std::tie(games[0].sprechweise, games[0].practice, games[0].letterPercent),
              std::make_tuple(std::string(), std::string("random"), std::optional<int>()));
    EXPECT_EQ(std::tie(games[1].sprechweise, games[1].practice, games[1].letterPercent),
              std::make_tuple(std::string("alltag"), std::string("weak"), std::optional<int>(97)));
    EXPECT_EQ(count(again.file->handle(), "SELECT count(*) FROM games WHERE sprechweise IS NULL"), 1)
        << "no Sprechweise is kept as none";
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
        ASSERT_EQ(answers.size(), version == 4 ? 3U : 2U);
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
        EXPECT_EQ(games[0].letterPercent, 96);
        if (version == 2) {
            EXPECT_EQ(games[1].percent, 67) << "2 of 3, rounded";
            EXPECT_EQ(
                count(opening.file->handle(), "SELECT letter_percent IS NULL FROM games WHERE game = 'set-the-clock'"),
                1);
        }
        EXPECT_EQ(opening.file->setting("quiz.level"), "4");
        // The tables made again keep the clock's columns and their index,
        // and have none of a date game's.
        EXPECT_EQ(std::tie(answers[0].level, answers[0].clockHours, answers[0].askedHour, answers[0].askedMinute),
                  std::make_tuple(std::optional(3), std::optional(24), std::optional(17), std::optional(45)));
        EXPECT_EQ(answers[0].seconds, 4.5);
        EXPECT_EQ(std::tie(answers[0].round, answers[0].askedDate, games[0].round), std::make_tuple("", "", ""));
        EXPECT_EQ(games[0].clockHours, 12);
        if (version == 4) {
            EXPECT_EQ(std::tie(answers[2].game, answers[2].round, answers[2].askedDate, answers[2].level),
                      std::make_tuple("find-the-day", "day", "2026-12-03", std::optional<int>()));
        }
        // The sums of the answers so far, which the progress screen reads.
        std::vector<std::tuple<std::string, long long, long long>> totals;
        for (const KindTotal& total : opening.file->kindTotals({})) totals.emplace_back(total.kind, total.asked, total.right);
        auto expected = std::vector<std::tuple<std::string, long long, long long>>{{"minutes-after", 1, 0}, {"quarter-to", 1, 1}};
        if (version == 4) expected.insert(expected.begin(), {"meet-am", 1, 1});
        EXPECT_EQ(totals, expected);
        const auto days = opening.file->daySeconds({"quiz"}, 0);
        ASSERT_EQ(days.size(), 1U);
        EXPECT_EQ(days[0].day, 20807) << "2026-12-20";
        EXPECT_DOUBLE_EQ(days[0].seconds, 21.25);
        EXPECT_EQ(count(opening.file->handle(), "SELECT count(*) FROM sqlite_schema WHERE name = 'answers_by_game'"), 1);
        // Newer tables work on the migrated file, and an answer of a game
        // that asks dates leaves the clock's columns empty.
        opening.file->keepPracticeBox("quiz", {"quarter-to", 3, 40});
        opening.file->answerJudged(sampleAnswer(7));
        RecordedAnswer dated = sampleAnswer(8);
        dated.game = "find-the-day";
        dated.level = dated.clockHours = dated.askedHour = dated.askedMinute = std::nullopt;
        dated.round = "weekday";
        dated.askedDate = "1990-10-03";
        opening.file->answerJudged(dated);
        EXPECT_EQ(opening.file->practiceBoxes("quiz").size(), 1U);
        EXPECT_EQ(opening.file->answerCount("quiz"), 2);
        EXPECT_EQ(count(opening.file->handle(),
                        "SELECT count(*) FROM answers WHERE game = 'find-the-day' AND level IS NULL"
                        " AND asked_hour IS NULL AND asked_date = '1990-10-03'"),
                  1);
    }
}

// Every entry of a folder with its bytes (a folder or a FIFO by its kind):
// to tell that nothing in it was written, folded in, made or taken away.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename()] = entry.is_symlink()        ? "(a link)"
                                            : entry.is_regular_file() ? fileBytes(entry.path())
                                                                      : "(not a file)";
    }
    return contents;
}

// The names and sizes of a folder's entries, for a failure's message.
std::string described(const std::map<std::string, std::string>& contents) {
    std::string text;
    for (const auto& [name, bytes] : contents) text += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    return text;
}

// A record with enough answers to fill several pages.
void writeRecord(const std::filesystem::path& path, int answers) {
    RecordOpening opening = RecordFile::open(path);
    ASSERT_TRUE(opening.file) << opening.refusal;
    for (int i = 0; i < answers; ++i) opening.file->answerJudged(sampleAnswer(i, std::string(40, 'q')));
}

// A record whose suite was killed after `answers` more answers (and `sql`):
// the file and its WAL, never folded in.
void writeKilledRecord(const std::filesystem::path& path, int answers, const std::string& sql = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        RecordOpening opening = RecordFile::open(path);
        if (!opening.file) ::_exit(3);
        for (int i = 0; i < answers; ++i) opening.file->answerJudged(sampleAnswer(i, std::string(300, 'k')));
        if (!sql.empty() && sqlite3_exec(opening.file->handle(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(4);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(std::filesystem::exists(path.string() + "-wal"));
}

// Another program's database, killed while it wrote: the file and its WAL.
void writeOtherProgramsKilledDatabase(const std::filesystem::path& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        const int rc = sqlite3_exec(db,
                                    "PRAGMA journal_mode = WAL; CREATE TABLE notes (text TEXT);"
                                    " INSERT INTO notes VALUES ('mine'), ('also mine')",
                                    nullptr, nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Overwrites the first byte of the page in the middle of the file, which
// no b-tree page may begin with.
void damageMiddlePage(const std::filesystem::path& path) {
    const auto size = std::filesystem::file_size(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
    file.put('\xFF');
}

TEST(RecordFile, AFileItCannotUseIsRefusedInOneLineAndLeftAsItWasWithEverythingBesideIt) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::string newer = "PRAGMA user_version = " + std::to_string(latestRecordVersion() + 1);
    const std::vector<Case> cases = {
        {"random bytes",
         [](const auto& p) {
             std::mt19937 random(30);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeBytes(p, bytes);
         },
         "is not a Quendolin record"},
        {"truncated",
         [](const auto& p) {
             writeRecord(p, 400);
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2 + 100);
         },
         "is damaged"},
        {"newer version",
         [&](const auto& p) {
             writeRecord(p, 3);
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "was written by a newer Quendolin"},
        {"newer version, its last answers in the WAL of a suite that was killed",
         [&](const auto& p) { writeKilledRecord(p, 3, newer); }, "was written by a newer Quendolin"},
        {"damaged, with the WAL of a suite that was killed",
         [](const auto& p) {
             writeRecord(p, 400);
             writeKilledRecord(p, 2);
             damageMiddlePage(p);
         },
         "is damaged"},
        {"another program's database",
         [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         "is not a Quendolin record"},
        {"another program's database with its WAL",
         [](const auto& p) { writeOtherProgramsKilledDatabase(p); }, "is not a Quendolin record"},
        {"a record with another program's WAL beside it",
         [](const auto& p) {
             writeRecord(p, 3);
             const std::filesystem::path other = p.string() + ".other";
             writeOtherProgramsKilledDatabase(other);
             std::filesystem::rename(other.string() + "-wal", p.string() + "-wal");
             std::filesystem::remove(other);
             std::filesystem::remove(other.string() + "-shm");
         },
         "that does not belong to it"},
        {"an older copy put over a record whose suite was killed",
         [](const auto& p) {
             const std::filesystem::path copy = p.string() + ".copy";
             writeRecord(p, 3);
             std::filesystem::copy_file(p, copy);
             writeRecord(p, 30);
             writeKilledRecord(p, 30);
             std::filesystem::copy_file(copy, p, std::filesystem::copy_options::overwrite_existing);
             std::filesystem::remove(copy);
         },
         "that does not belong to it"},
        {"a record with a folder for its WAL",
         [](const auto& p) {
             writeRecord(p, 3);
             std::filesystem::create_directory(p.string() + "-wal");
         },
         "which is not a regular file"},
        {"a record with another program's unfinished rollback journal",
         [](const auto& p) {
             writeRecord(p, 3);
             writeBytes(p.string() + "-journal", std::string("\xD9\xD5\x05\xF9\x20\xA1\x63\xD7", 8) + std::string(504, '\x01'));
         },
         "rollback journal"},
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
         "is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        c.make(path);
        if (std::string(c.name) == "read-only" && ::access(path.c_str(), W_OK) == 0) continue;  // root writes anyway
        const auto before = folderContents(folder.path);
        RecordOpening opening = RecordFile::open(path);
        EXPECT_FALSE(opening.file);
        EXPECT_NE(opening.refusal.find(c.reason), std::string::npos) << opening.refusal;
        EXPECT_EQ(opening.refusal.find('\n'), std::string::npos);
        EXPECT_NE(opening.refusal.find("runs without a record"), std::string::npos) << opening.refusal;
        opening.file.reset();
        const auto after = folderContents(folder.path);
        EXPECT_TRUE(after == before) << "before: " << described(before) << "\nafter: " << described(after);
    }
}

// A WAL a killed suite left is the record's own and is taken in: after
// kills one after another (each suite adding to the WAL of the one before),
// and after a suite whose WAL was folded in and begun again before the kill.
// Opening reads the whole file (quick_check) only on a schedule: a week
// after its last check, or when it does not look as a clean close leaves it
// (the cases above: cut short, a killed suite's WAL). A page damaged in a
// record checked within the week goes unseen at opening; a week on, the
// record is refused.
TEST(RecordFile, TheWholeRecordIsCheckedAWeekAfterItsLastCheck) {
    const long long today = static_cast<long long>(std::time(nullptr)) / 86400;
    struct Case {
        long long checkedDaysAgo;
        bool opens;
    };
    for (const Case c : {Case{0, true}, Case{6, true}, Case{7, false}, Case{-3, false}}) {
        SCOPED_TRACE("checked " + std::to_string(c.checkedDaysAgo) + " days ago");
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        writeRecord(path, 400);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE settings SET value = '" + std::to_string(today - c.checkedDaysAgo) +
                                "' WHERE key = 'record.checked-on'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(db), 1) << "the day of the last check is kept";
        sqlite3_close(db);
        damageMiddlePage(path);
        RecordOpening opening = RecordFile::open(path);
        EXPECT_EQ(opening.file != nullptr, c.opens) << opening.refusal;
        if (!c.opens) {
            EXPECT_NE(opening.refusal.find("is damaged"), std::string::npos) << opening.refusal;
        }
    }
}

TEST(RecordFile, TheWalOfSuitesKilledOneAfterAnotherIsTakenInWhole) {
    RecordFolder folder;
    const auto path = folder.path / "record.sqlite3";
    writeRecord(path, 3);
    writeKilledRecord(path, 4);
    writeKilledRecord(path, 40);
    writeKilledRecord(path, 2);
    // More than SQLite's thousand pages: folded in, and the WAL begun again.
    writeKilledRecord(path, 1500);
    RecordOpening opening = RecordFile::open(path);
    ASSERT_TRUE(opening.file) << opening.refusal;
    EXPECT_EQ(opening.file->answerCount("quiz"), 3 + 4 + 40 + 2 + 1500);
    EXPECT_EQ(count(opening.file->handle(), "SELECT count(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1);
}

// A kill in a first start's first moments (of an earlier version, or of a
// disk that lost what was not yet written) leaves a file without a schema.
TEST(RecordFile, AFileAFirstStartLeftUnfinishedIsMadeAfreshAndTheLineSaysSo) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"empty", [](const auto& p) { writeBytes(p, ""); }},
        {"empty, beside an unfinished WAL",
         [](const auto& p) {
             writeBytes(p, "");
             writeBytes(p.string() + "-wal", std::string(4000, '\x37'));
         }},
        {"a first page without tables, beside an unfinished WAL",
         [](const auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             writeBytes(p.string() + "-wal", std::string(4000, '\x37'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        c.make(path);
        std::vector<std::string> notices;
        {
            RecordOpening opening = RecordFile::open(path, [&](const std::string& line) { notices.push_back(line); });
            ASSERT_TRUE(opening.file) << opening.refusal;
            EXPECT_EQ(count(opening.file->handle(), "PRAGMA user_version"), latestRecordVersion());
            opening.file->answerJudged(sampleAnswer(1));
        }
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_EQ(notices[0].find("the record '" + path.string() + "' was left unfinished"), 0U) << notices[0];
        EXPECT_NE(notices[0].find("made afresh"), std::string::npos) << notices[0];
        EXPECT_EQ(described(folderContents(folder.path)).find("record.sqlite3-"), std::string::npos)
            << described(folderContents(folder.path));
        RecordOpening again = RecordFile::open(path);
        ASSERT_TRUE(again.file) << again.refusal;
        EXPECT_EQ(again.file->answerCount("quiz"), 1);
    }
}

// A home reached through a link still gets its record; the file itself is
// never followed (above).
TEST(RecordFile, FoldersOnTheWayToTheRecordMayBeLinks) {
    RecordFolder folder;
    std::filesystem::create_directories(folder.path / "disk" / "anna");
    std::filesystem::create_directory_symlink("disk", folder.path / "home");
    const auto path = folder.path / "home" / "anna" / ".local" / "share" / "quendolin" / "record.sqlite3";
    writeRecord(path, 3);
    writeRecord(path, 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path / "disk" / "anna" / ".local" / "share" / "quendolin" / "record.sqlite3"));
    RecordOpening opening = RecordFile::open(path);
    ASSERT_TRUE(opening.file) << opening.refusal;
    EXPECT_EQ(opening.file->answerCount("quiz"), 5);
}

// A version's step that fails is rolled back: the file keeps its version,
// its journal mode and every byte, and the line gives SQLite's reason.
TEST(RecordFile, AStepThatFailsLeavesTheRecordAndItsJournalModeAsTheyWere) {
    RecordFolder folder;
    const auto path = folder.path / "record.sqlite3";
    std::filesystem::copy_file(std::filesystem::path(QUENDOLIN_SOURCE_DIR) / "tests/record/fixtures/record-v1.sqlite3", path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; CREATE TABLE practice_boxes (note TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto before = folderContents(folder.path);
    RecordOpening opening = RecordFile::open(path);
    EXPECT_FALSE(opening.file);
    EXPECT_NE(opening.refusal.find("could not be brought to version 2 (table practice_boxes already exists)"), std::string::npos)
        << opening.refusal;
    EXPECT_EQ(opening.refusal.find("not an error"), std::string::npos) << opening.refusal;
    const auto after = folderContents(folder.path);
    EXPECT_TRUE(after == before) << "before: " << described(before) << "\nafter: " << described(after);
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

TEST(RecordFile, ADiskFullToTheEndSaysHowManyAnswersAreLostAndWhereTheRecordIs) {
    RecordFolder folder;
    const auto path = folder.path / "record.sqlite3";
    std::vector<std::string> notices;
    {
        RecordOpening opening = RecordFile::open(path, [&](const std::string& line) { notices.push_back(line); });
        ASSERT_TRUE(opening.file) << opening.refusal;
        opening.file->limitGrowth(0);
        for (int i = 0; i < 30; ++i) opening.file->answerJudged(sampleAnswer(i, std::string(300, 'w')));
        FinishedGame game;
        game.game = "quiz";
        opening.file->gameFinished(game);
        const std::size_t waitingAnswers = opening.file->pendingWrites() - 1;
        ASSERT_GT(waitingAnswers, 1U);
        opening.file.reset();
        ASSERT_EQ(notices.size(), 2U);
        EXPECT_EQ(notices[1], std::to_string(waitingAnswers) + " answers and 1 game result could not be written to the record '" +
                                  path.string() + "' (the disk is full) and are lost");
    }
}

// The lines a child sent through its pipe, one a line, and how it ended.
struct ChildLines {
    int status = -1;
    std::vector<std::string> lines;
};

ChildLines runChild(const std::function<void(const std::function<void(const std::string&)>&)>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const auto say = [&](const std::string& line) {
            const std::string text = line + "\n";
            if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(5);
        };
        body(say);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    ::close(ends[0]);
    ChildLines result;
    ::waitpid(child, &result.status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    return result;
}

// The file size limit (ulimit -f) makes the record's writes fail as a full
// disk does; the signal it raises never ends the suite. Lifted, the waiting
// answers are written; kept to the end, the last line counts what is lost.
TEST(RecordFile, AFileSizeLimitKeepsAnswersInMemoryAndNeverEndsTheSuite) {
    for (const bool lifted : {true, false}) {
        SCOPED_TRACE(lifted ? "lifted" : "kept to the end");
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        writeRecord(path, 3);
        const ChildLines child = runChild([&](const auto& say) {
            RecordOpening opening = RecordFile::open(path, say);
            if (!opening.file) ::_exit(3);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            rlimit low = limit;
            low.rlim_cur = 96 * 1024;
            if (::setrlimit(RLIMIT_FSIZE, &low) != 0) ::_exit(4);
            int written = 0;
            while (opening.file->pendingWrites() == 0 && written < 400) opening.file->answerJudged(sampleAnswer(written++, std::string(300, 'f')));
            say("written " + std::to_string(written) + " waiting " + std::to_string(opening.file->pendingWrites()));
            if (lifted) {
                ::setrlimit(RLIMIT_FSIZE, &limit);
                opening.file->answerJudged(sampleAnswer(written++, "f"));
                say("count " + std::to_string(opening.file->answerCount("quiz")));
            }
        });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0)
            << (WIFSIGNALED(child.status) ? strsignal(WTERMSIG(child.status)) : std::to_string(child.status));
        ASSERT_EQ(child.lines.size(), lifted ? 4U : 3U);
        EXPECT_NE(child.lines[0].find("file size limit"), std::string::npos) << child.lines[0];
        int written = 0;
        int waiting = 0;
        ASSERT_EQ(std::sscanf(child.lines[1].c_str(), "written %d waiting %d", &written, &waiting), 2) << child.lines[1];
        EXPECT_GT(written, 3);
        EXPECT_EQ(waiting, 1);
        RecordOpening opening = RecordFile::open(path);
        ASSERT_TRUE(opening.file) << opening.refusal;
        if (lifted) {
            EXPECT_NE(child.lines[2].find("now written"), std::string::npos) << child.lines[2];
            EXPECT_EQ(child.lines[3], "count " + std::to_string(3 + written + 1));
            EXPECT_EQ(opening.file->answerCount("quiz"), 3 + written + 1);
        } else {
            EXPECT_EQ(child.lines[2], "1 answer could not be written to the record '" + path.string() +
                                          "' (the file size limit was reached) and is lost");
            EXPECT_EQ(opening.file->answerCount("quiz"), 3 + written - 1);
        }
    }
}

// Deleting the record while the suite runs loses nothing: the suite still
// holds it open, makes it again from there at the next write and says so.
TEST(RecordFile, ARecordDeletedWhileTheSuiteRunsIsMadeAgainWithAllItHeld) {
    struct Case {
        const char* name;
        bool withWal;
        const char* newcomer;  // what another takes the place with, if anything
        const char* said;
    };
    const std::vector<Case> cases = {
        {"the file", false, nullptr, "was deleted while the suite ran: it is made again with all it held"},
        {"the file and its WAL", true, nullptr, "was deleted while the suite ran: it is made again with all it held"},
        {"the file, and another took its place", true, "not a record", "another file took its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        std::vector<std::string> notices;
        {
            RecordOpening opening = RecordFile::open(path, [&](const std::string& line) { notices.push_back(line); });
            ASSERT_TRUE(opening.file) << opening.refusal;
            for (int i = 0; i < 3; ++i) opening.file->answerJudged(sampleAnswer(i));
            std::filesystem::remove(path);
            if (c.withWal) std::filesystem::remove(path.string() + "-wal");
            if (c.newcomer) writeBytes(path, c.newcomer);
            for (int i = 3; i < 5; ++i) opening.file->answerJudged(sampleAnswer(i));
            EXPECT_EQ(opening.file->pendingWrites(), 0U);
        }
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_NE(notices[0].find(c.said), std::string::npos) << notices[0];
        const auto kept = c.newcomer ? folder.path / ("record-" + std::to_string(::getpid()) + ".sqlite3") : path;
        EXPECT_NE(notices[0].find("'" + kept.string() + "'"), std::string::npos) << notices[0];
        if (c.newcomer) {
            EXPECT_EQ(fileBytes(path), c.newcomer);
        }
        RecordOpening again = RecordFile::open(kept);
        ASSERT_TRUE(again.file) << again.refusal;
        EXPECT_EQ(again.file->answerCount("quiz"), 5);
    }
}

// The progress report reads a record as it is: an older version stays that
// version, a WAL a killed suite left is read and left, and no byte changes.
TEST(RecordFile, ReadingOnlyTakesTheRecordAsItIsAndChangesNoByte) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        int version;
        std::size_t answers;
    };
    const std::vector<Case> cases = {
        {"a record of version 1",
         [](const auto& p) {
             std::filesystem::copy_file(std::filesystem::path(QUENDOLIN_SOURCE_DIR) / "tests/record/fixtures/record-v1.sqlite3", p);
         },
         1, 2},
        {"a record whose suite was killed",
         [](const auto& p) {
             writeRecord(p, 3);
             writeKilledRecord(p, 4);
         },
         latestRecordVersion(), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFolder folder;
        const auto path = folder.path / "record.sqlite3";
        c.make(path);
        const auto before = folderContents(folder.path);
        {
            RecordOpening opening = RecordFile::openToRead(path);
            ASSERT_TRUE(opening.file) << opening.refusal;
            EXPECT_EQ(opening.file->version(), c.version);
            const auto answers = opening.file->answers();
            ASSERT_EQ(answers.size(), c.answers);
            EXPECT_EQ(answers.back().practice, "random");
            const auto games = opening.file->games();
            ASSERT_EQ(games.size(), c.version == 1 ? 1U : 0U);
            // Version 1 had no share of right letters: none, as it was.
            if (c.version == 1) {
                EXPECT_EQ(games.front().letterPercent, std::nullopt);
            }
        }
        const auto after = folderContents(folder.path);
        EXPECT_TRUE(after == before) << "before: " << described(before) << "\nafter: " << described(after);
    }
    RecordFolder folder;
    const auto empty = folder.path / "record.sqlite3";
    writeBytes(empty, "");
    RecordOpening opening = RecordFile::openToRead(empty);
    EXPECT_FALSE(opening.file);
    EXPECT_NE(opening.refusal.find("holds no answers"), std::string::npos) << opening.refusal;
    EXPECT_EQ(fileBytes(empty), "");
}

// Without a home that is an absolute path there is no place for the record,
// and the line says why and where it would be.
TEST(RecordFile, TheWindowsRecordFollowsXdgDataHomeAndSaysWhenItHasNoPlace) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::optional<std::string> path;
        std::vector<std::string> missing;  // what the line says without a place
    };
    const std::vector<Case> cases = {
        {"/data", "/home/anna", "/data/quendolin/record.sqlite3", {}},
        {"/data", nullptr, "/data/quendolin/record.sqlite3", {}},
        {nullptr, "/home/anna", "/home/anna/.local/share/quendolin/record.sqlite3", {}},
        {"relative", "/home/anna", "/home/anna/.local/share/quendolin/record.sqlite3", {}},
        {nullptr, nullptr, std::nullopt, {"HOME is not set", "runs without a record"}},
        {nullptr, "", std::nullopt, {"HOME is not set", "runs without a record"}},
        {"relative", "anna", std::nullopt,
         {"HOME is 'anna', not an absolute path", "'anna/.local/share/quendolin/record.sqlite3'", "runs without a record"}},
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
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        put("XDG_DATA_HOME", c.dataHome ? std::optional<std::string>(c.dataHome) : std::nullopt);
        put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        const DefaultRecordPath place = defaultRecordPath();
        EXPECT_EQ(place.path ? std::optional<std::string>(place.path->string()) : std::nullopt, c.path);
        EXPECT_EQ(place.missing.empty(), c.missing.empty()) << place.missing;
        for (const std::string& part : c.missing) EXPECT_NE(place.missing.find(part), std::string::npos) << place.missing;
    }
    put("XDG_DATA_HOME", dataHome);
    put("HOME", home);
}

}  // namespace
}  // namespace quendolin::testing
