// SPDX-License-Identifier: GPL-3.0-or-later
// The real program headless with --record: the record fills as the games are
// played, a file it cannot use costs one line and nothing else, suites
// started at once leave the record to one, and the progress report only reads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/record_file.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

std::string keys(std::initializer_list<const char*> names, double waitSeconds) {
    std::string script;
    for (const char* name : names) script += std::string("key ") + name + "\nwait " + std::to_string(waitSeconds) + "\n";
    return script;
}

// Three questions of "Stell die Uhr!" at quarter hours on the 24-hour clock,
// answered at once, then Esc and the card; then quiz questions
// of whole hours, the words chosen blind: each entry of the list in turn.
std::string gamesScript() {
    std::string script = "key Enter\nwait 5\nkey F8\nwait 1\n" + keys({"x", "x", "x", "Enter", "x", "x", "Enter"}, 0.2);
    for (int q = 0; q < 3; ++q) script += "key Enter\nwait 1\nkey x\nwait 2\n";
    script += "key Esc\nwait 1\nshot card\nkey x\nwait 3\n";
    script += "key F10\nwait 1\n" + keys({"x", "Enter", "x", "x", "Enter", "x", "x", "Enter"}, 0.2);
    for (int turn = 0; turn < 250; ++turn) script += keys({"Enter", "x"}, 0.15);
    return script + "key Esc\nwait 1\nshot quizcard\nend\n";
}

TEST(RecordHeadless, KeepsEveryJudgedAnswerAndTheFinishedGameWithTheSameScreens) {
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    const HeadlessRun plain = runHeadless(gamesScript());
    const HeadlessRun kept = runHeadless(gamesScript(), "2026-12-20 10:15:00.00", "--record '" + record.string() + "'");
    ASSERT_EQ(kept.exitStatus, 0) << kept.output;
    EXPECT_EQ(kept.output, "");
    for (const char* file : {"card.png", "quizcard.png", "tones.tsv", "speech.tsv"}) {
        EXPECT_EQ(fileBytes(kept.directory / file), fileBytes(plain.directory / file)) << file;
    }
    RecordOpening opening = RecordFile::open(record);
    ASSERT_TRUE(opening.file) << opening.refusal;
    const auto answers = opening.file->answers();
    ASSERT_GE(answers.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].game, "set-the-clock");
        EXPECT_EQ(answers[i].mode, "read");
        EXPECT_EQ(answers[i].level, 3);
        EXPECT_EQ(answers[i].clockHours, 24);
        EXPECT_EQ(answers[i].askedMinute.value_or(1) % 15, 0);
        // The hands stay at twelve: right only for a question of midnight.
        EXPECT_EQ(answers[i].answer, "0:00");
        EXPECT_EQ(answers[i].right, answers[i].askedHour == 0 && answers[i].askedMinute == 0);
        EXPECT_GT(answers[i].seconds, 0.1);
        EXPECT_LT(answers[i].seconds, 3.0);
        EXPECT_EQ(answers[i].at.year, 2026);
    }
    // The quiz's whole hours, chosen with wrong words on the way.
    ASSERT_GT(answers.size(), 3U);
    for (std::size_t i = 3; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].game, "quiz");
        EXPECT_EQ(answers[i].mode, "choosing");
        EXPECT_EQ(answers[i].askedMinute, 0);
        EXPECT_TRUE(answers[i].answer.starts_with("Es ist ")) << answers[i].answer;
        EXPECT_FALSE(answers[i].right);
        EXPECT_GT(answers[i].wrongCount, 0);
        EXPECT_FALSE(answers[i].wrongInput.empty());
    }
    const auto games = opening.file->games();
    ASSERT_GE(games.size(), 1U);
    EXPECT_EQ(games[0].game, "set-the-clock");
    EXPECT_EQ(games[0].rightCount + games[0].wrongCount, 3);
    EXPECT_FALSE(games[0].completed);
    EXPECT_EQ(opening.file->setting("set-the-clock.level"), "3");
    EXPECT_EQ(opening.file->setting("set-the-clock.clock-hours"), "24");
}

TEST(RecordHeadless, AFileItCannotUseCostsOneLineAndTheGamesRunAsWithout) {
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    std::ofstream(record, std::ios::binary) << std::string(5000, '\x5A');
    const HeadlessRun plain = runHeadless(gamesScript());
    const HeadlessRun refused = runHeadless(gamesScript(), "2026-12-20 10:15:00.00", "--record '" + record.string() + "'");
    EXPECT_EQ(refused.exitStatus, 0);
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
    EXPECT_NE(refused.output.find("is not a Quendolin record"), std::string::npos) << refused.output;
    EXPECT_EQ(fileBytes(refused.directory / "quizcard.png"), fileBytes(plain.directory / "quizcard.png"));
    EXPECT_EQ(fileBytes(record), std::string(5000, '\x5A'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);

    // In use by a suite that runs already.
    const auto used = folder.path / "used.sqlite3";
    RecordOpening first = RecordFile::open(used);
    ASSERT_TRUE(first.file);
    const HeadlessRun second = runHeadless(gamesScript(), "2026-12-20 10:15:00.00", "--record '" + used.string() + "'");
    EXPECT_EQ(second.exitStatus, 0);
    EXPECT_NE(second.output.find("is in use by another Quendolin"), std::string::npos) << second.output;
    EXPECT_EQ(first.file->answerCount("set-the-clock"), 0);
}

TEST(RecordHeadless, EachPanelOffersPracticeOnALineOfItsOwnAndTheRecordKeepsIt) {
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    std::string script = "key Enter\nwait 5\nkey F8\nwait 1\nshot random\nkey F8\nwait 0.5\nshot weak\n" +
                         keys({"x", "x", "x", "x", "Enter", "x", "Enter"}, 0.2);
    for (int q = 0; q < 4; ++q) script += "key Enter\nwait 1\nkey x\nwait 2\n";
    script += "key Esc\nwait 1\nkey x\nwait 3\nkey F10\nwait 1\nshot quiz\nkey F8\nwait 0.5\nshot quizweak\nend\n";
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:15:00.00", "--record '" + record.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto line = [&](const char* shot) { return shotText(loadShot(run.directory / (std::string(shot) + ".png")), 22, 54, 20); };
    EXPECT_EQ(line("random"), "f8 = \x9A" "ben: Zufall   ");
    EXPECT_EQ(line("weak"), "f8 = \x9A" "ben: Schw\x84" "chen");
    EXPECT_EQ(line("quiz"), "f8 = \x9A" "ben: Zufall   ");
    EXPECT_EQ(line("quizweak"), "f8 = \x9A" "ben: Schw\x84" "chen");
    RecordOpening opening = RecordFile::open(record);
    ASSERT_TRUE(opening.file) << opening.refusal;
    const auto answers = opening.file->answers();
    ASSERT_EQ(answers.size(), 4U);
    for (const RecordedAnswer& answer : answers) EXPECT_EQ(answer.practice, "weak");
    EXPECT_FALSE(opening.file->practiceBoxes("set-the-clock").empty());
    EXPECT_EQ(opening.file->setting("set-the-clock.practice"), "weak");
}

TEST(RecordHeadless, RecordOptionsAreCheckedBeforeTheSuiteStarts) {
    for (const char* arguments : {"--record x.sqlite3 --no-record", "--record ''", "--record"}) {
        const HeadlessRun run = runHeadless("end\n", "2026-12-20 10:15:00.00", arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

// The Sprechweise chosen with f9 comes back at the next start of the suite
// with the same record, and goes with each answer into it; without a record
// every start is the textbook's.
TEST(RecordHeadless, TheSprechweiseOutlastsTheSuiteAndGoesWithEachAnswer) {
    RecordFolder folder;
    const std::string recordOption = "--record '" + (folder.path / "record.sqlite3").string() + "'";
    const std::string start = "2026-12-20 09:25:00.00";
    const HeadlessRun chose = runHeadless("key Enter\nwait 5\nkey F9\nwait 1\nkey Esc\nwait 2\n", start, recordOption);
    ASSERT_EQ(chose.exitStatus, 0) << chose.output;
    const std::string look = "key Enter\nwait 5\nshot clock\n";
    const HeadlessRun again = runHeadless(look, start, recordOption);
    const HeadlessRun unkept = runHeadless(look, start);
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    const auto rows = [](const HeadlessRun& run) {
        const Shot shot = loadShot(run.directory / "clock.png");
        return shotText(shot, 14, 56, 10) + "|" + shotText(shot, 16, 56, 10);
    };
    EXPECT_EQ(rows(again), "f\x81nf vor  |halb zehn.");
    EXPECT_EQ(rows(unkept), "f\x81nfundzwa|nach neun.");

    // One question of "Stell die Uhr!" answered in Alltag.
    const HeadlessRun played = runHeadless(
        "key Enter\nwait 5\nkey F8\nwait 1\n" + keys({"x", "x", "x", "Enter", "x", "x", "Enter"}, 0.2) +
            "key Enter\nwait 1\nkey x\nwait 2\n",
        start, recordOption);
    ASSERT_EQ(played.exitStatus, 0) << played.output;
    RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
    ASSERT_TRUE(opening.file) << opening.refusal;
    EXPECT_EQ(opening.file->setting("sprechweise"), "alltag");
    const auto answers = opening.file->answers();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].sprechweise, "alltag");
}

// "Stell die Uhr!" played `games` times over, each question answered at
// once with the hands at twelve: twenty answers and a card a game.
std::string longGameScript(int games) {
    std::string script = "key Enter\nwait 5\n";
    for (int game = 0; game < games; ++game) {
        script += "key F8\nwait 1\n" + keys({"x", "x", "x", "x", "Enter", "x", "Enter"}, 0.2);
        for (int q = 0; q < 20; ++q) script += "key Enter\nwait 1\nkey x\nwait 2\n";
        script += "key x\nwait 2\n";
    }
    return script + "end\n";
}

// The real program in a child that waits for the start: every child goes at
// the same moment, when the test closes the pipe they all wait on. What the
// child prints (stdout and stderr) comes through a pipe of its own.
struct WaitingSuite {
    pid_t pid = -1;
    int output = -1;
};

WaitingSuite startWaiting(int start, int startWriteEnd, const std::vector<std::string>& arguments) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(startWriteEnd);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        char go;
        while (::read(start, &go, 1) < 0 && errno == EINTR) {
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(QUENDOLIN_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    return {child, output[0]};
}

// Reads a child's output to its end and waits for it: (status, output).
std::pair<int, std::string> finish(const WaitingSuite& suite) {
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(suite.output, buffer, sizeof buffer)) != 0;) {
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    ::close(suite.output);
    int status = 0;
    ::waitpid(suite.pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

long long countOf(const std::filesystem::path& record, const char* sql) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Two, four or eight suites started at once on a record that is not there
// yet: one makes it and keeps it with every answer of its games, each of
// the others says in one line that another Quendolin has it, and nothing
// else is left in the record's folder.
TEST(RecordHeadless, SuitesStartedAtOnceOnANewRecordLeaveItToOneThatLosesNothing) {
    // Long enough that the one who keeps the record still plays when the
    // last of the others has started, however the machine shares its time.
    constexpr int games = 60;
    RecordFolder scratch;
    const auto script = scratch.path / "script.txt";
    std::ofstream(script) << longGameScript(games);
    const std::vector<std::string> runArguments = {QUENDOLIN_BINARY, "--headless", "--script", script.string(),
                                                   "--start", "2026-12-20 10:15:00.00", "--out"};
    // What one suite alone keeps of these games (the cuckoo's calls on the
    // half and full hour take a few keys); each keeper must keep no less.
    const auto alone = scratch.path / "alone.sqlite3";
    {
        int start[2];
        ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
        std::vector<std::string> arguments = runArguments;
        arguments.insert(arguments.end(), {(scratch.path / "out-alone").string(), "--record", alone.string()});
        const WaitingSuite suite = startWaiting(start[0], start[1], arguments);
        ::close(start[0]);
        ::close(start[1]);
        const auto [status, output] = finish(suite);
        ASSERT_EQ(status, 0) << output;
        ASSERT_EQ(output, "");
    }
    const long long answers = countOf(alone, "SELECT count(*) FROM answers");
    const long long finished = countOf(alone, "SELECT count(*) FROM games");
    ASSERT_GE(answers, 20 * (games - 3));
    int round = 0;
    for (const auto& [starts, rounds] : {std::pair{2, 3}, std::pair{4, 8}, std::pair{8, 5}}) {
        for (int r = 0; r < rounds; ++r, ++round) {
            SCOPED_TRACE(std::to_string(starts) + " starts, round " + std::to_string(r));
            RecordFolder folder;
            const auto record = folder.path / "record.sqlite3";
            int start[2];
            ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
            std::vector<WaitingSuite> suites;
            for (int i = 0; i < starts; ++i) {
                std::vector<std::string> arguments = runArguments;
                arguments.insert(arguments.end(), {(scratch.path / ("out-" + std::to_string(round) + "-" + std::to_string(i))).string(),
                                                   "--record", record.string()});
                suites.push_back(startWaiting(start[0], start[1], arguments));
                ASSERT_GT(suites.back().pid, 0);
            }
            ::close(start[0]);
            ::close(start[1]);
            int keepers = 0;
            for (const WaitingSuite& suite : suites) {
                const auto [status, output] = finish(suite);
                EXPECT_EQ(status, 0) << output;
                if (output.empty()) {
                    ++keepers;
                    continue;
                }
                EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
                EXPECT_NE(output.find("is in use by another Quendolin"), std::string::npos) << output;
            }
            EXPECT_EQ(keepers, 1);
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path)) names.push_back(entry.path().filename());
            EXPECT_EQ(names, std::vector<std::string>{"record.sqlite3"});
            EXPECT_EQ(countOf(record, "SELECT count(*) FROM answers"), answers);
            EXPECT_EQ(countOf(record, "SELECT count(*) FROM games"), finished);
        }
    }
}

// Runs the real program with `arguments` in a child, as the user nobody when
// the test runs as root (so that a file's permissions hold), with its
// output: (status, output).
std::pair<int, std::string> runAsAnotherUser(const std::vector<std::string>& arguments) {
    WaitingSuite suite;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return {-1, ""};
    suite.pid = ::fork();
    if (suite.pid == 0) {
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(QUENDOLIN_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    suite.output = output[0];
    return finish(suite);
}

// The progress report reads the record as it is: a version-1 record stays
// version 1, a record it may only read (in a folder it may only read) is
// read, and "in use" is said only while a suite holds the record.
TEST(RecordHeadless, TheProgressReportOnlyReadsAndSaysInUseOnlyWhileASuiteHoldsTheRecord) {
    RecordFolder folder;
    std::filesystem::permissions(folder.path, std::filesystem::perms::all);
    const auto readOnly = folder.path / "read-only";
    const auto out = folder.path / "out";
    std::filesystem::create_directories(readOnly);
    std::filesystem::create_directories(out);
    std::filesystem::permissions(out, std::filesystem::perms::all);
    const auto old = readOnly / "old.sqlite3";
    std::filesystem::copy_file(std::filesystem::path(QUENDOLIN_SOURCE_DIR) / "tests/record/fixtures/record-v1.sqlite3", old);
    const auto killed = readOnly / "killed.sqlite3";
    {
        RecordOpening opening = RecordFile::open(killed);
        ASSERT_TRUE(opening.file) << opening.refusal;
        RecordedAnswer answer;
        answer.game = "quiz";
        answer.mode = "typing";
        answer.timeKind = "full-hour";
        opening.file->answerJudged(answer);
    }
    // A suite killed after one more answer: the answer is in its WAL alone.
    const pid_t child = ::fork();
    if (child == 0) {
        RecordOpening opening = RecordFile::open(killed);
        RecordedAnswer answer;
        answer.game = "quiz";
        answer.mode = "typing";
        answer.timeKind = "half-hour";
        if (opening.file) opening.file->answerJudged(answer);
        ::_exit(opening.file ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string oldBytes = fileBytes(old);
    const std::string killedBytes = fileBytes(killed);
    const std::string killedWal = fileBytes(killed.string() + "-wal");
    for (const auto& file : {old, killed, std::filesystem::path(killed.string() + "-wal")}) ::chmod(file.c_str(), 0444);
    ::chmod(readOnly.c_str(), 0555);
    const auto lines = [](const std::filesystem::path& csv) {
        std::ifstream in(csv);
        std::vector<std::string> rows;
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        return rows;
    };

    const auto [oldStatus, oldOutput] =
        runAsAnotherUser({QUENDOLIN_BINARY, "--record", old.string(), "--progress-report", "--out", (out / "old.csv").string()});
    EXPECT_EQ(oldStatus, 0) << oldOutput;
    EXPECT_EQ(oldOutput, "");
    const auto oldRows = lines(out / "old.csv");
    ASSERT_EQ(oldRows.size(), 3U);
    EXPECT_NE(oldRows[1].find(",Stell die Uhr!,Lesen,3,24,,Zufall,17:45,Viertel vor,17:45,1,"), std::string::npos) << oldRows[1];
    EXPECT_TRUE(fileBytes(old) == oldBytes);

    // The answer in the WAL cannot be read where nothing may be written
    // beside the record: the report says so and is made without it.
    const auto [killedStatus, killedOutput] = runAsAnotherUser(
        {QUENDOLIN_BINARY, "--record", killed.string(), "--progress-report", "--out", (out / "killed.csv").string()});
    EXPECT_EQ(killedStatus, 0) << killedOutput;
    EXPECT_NE(killedOutput.find("are not in the report"), std::string::npos) << killedOutput;
    EXPECT_EQ(lines(out / "killed.csv").size(), 2U);
    EXPECT_TRUE(fileBytes(killed) == killedBytes && fileBytes(killed.string() + "-wal") == killedWal);
    ::chmod(readOnly.c_str(), 0777);

    // Where the folder may be written, the WAL is read too and left as it was.
    const auto [walStatus, walOutput] = runAsAnotherUser(
        {QUENDOLIN_BINARY, "--record", killed.string(), "--progress-report", "--out", (out / "wal.csv").string()});
    EXPECT_EQ(walStatus, 0) << walOutput;
    EXPECT_EQ(walOutput, "");
    EXPECT_EQ(lines(out / "wal.csv").size(), 3U);
    EXPECT_TRUE(fileBytes(killed) == killedBytes && fileBytes(killed.string() + "-wal") == killedWal);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(readOnly)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"killed.sqlite3", "killed.sqlite3-wal", "old.sqlite3"}));

    // A suite that holds the record: in use, and only then.
    const auto held = folder.path / "held.sqlite3";
    int release[2];
    int opened[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(opened), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(release[1]);
        RecordOpening opening = RecordFile::open(held);
        const char done = opening.file ? 'o' : 'x';
        if (::write(opened[1], &done, 1) != 1) ::_exit(4);
        char go;
        while (::read(release[0], &go, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(release[0]);
    char done = 0;
    ASSERT_EQ(::read(opened[0], &done, 1), 1);
    ASSERT_EQ(done, 'o');
    const std::vector<std::string> report = {QUENDOLIN_BINARY, "--record", held.string(), "--progress-report", "--out",
                                             (out / "held.csv").string()};
    const auto [heldStatus, heldOutput] = runAsAnotherUser(report);
    EXPECT_EQ(heldStatus, 1);
    EXPECT_NE(heldOutput.find("is in use by another Quendolin"), std::string::npos) << heldOutput;
    ::close(release[1]);
    ::waitpid(holder, &status, 0);
    const auto [freeStatus, freeOutput] = runAsAnotherUser(report);
    EXPECT_EQ(freeStatus, 0) << freeOutput;
    EXPECT_EQ(freeOutput, "");
}

// The window keeps its record under the home: without a home, or with one
// that is not an absolute path, one line says so (even where no window can
// open) and where the record would be.
TEST(RecordHeadless, AWindowWithoutAHomeSaysItKeepsNoRecordAndWhereItWouldBe) {
    struct Case {
        const char* home;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {nullptr, {"quendolin: HOME is not set, so the record has no place", "runs without a record"}},
        {"anna", {"quendolin: HOME is 'anna', not an absolute path", "'anna/.local/share/quendolin/record.sqlite3'", "runs without a record"}},
        {"/nowhere/anna", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        const std::string home = c.home ? std::string("HOME='") + c.home + "' " : std::string("-u HOME ");
        const CommandRun run = runCommand("env -u XDG_DATA_HOME -u WAYLAND_DISPLAY " + home +
                                          "DISPLAY=:9999 SDL_VIDEODRIVER=x11 '" + QUENDOLIN_BINARY + "' --mute 2>&1");
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        const std::string firstLine = run.output.substr(0, run.output.find('\n'));
        for (const std::string& part : c.said) EXPECT_NE(firstLine.find(part), std::string::npos) << run.output;
        // Then only the line of the display that is not there.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), c.said.empty() ? 1 : 2) << run.output;
    }
}

// s in the menu silences the cuckoo of the whole suite, and the record keeps
// it: the next start's menu, clock, panel and game call silently, until s on
// the clock turns the sound on again for the start after.
TEST(RecordHeadless, TheCuckoosSilenceOutlastsTheSuite) {
    RecordFolder folder;
    const std::string recordOption = "--record '" + (folder.path / "record.sqlite3").string() + "'";
    const std::string start = "2026-12-20 10:15:00.00";
    const auto cuckooNotes = [](const HeadlessRun& run) {
        int notes = 0;
        for (const ToneRow& tone : readTones(run.directory)) notes += tone.kind == "note" && tone.hz == 1175;
        return notes;
    };
    const HeadlessRun silenced = runHeadless("wait 3\nkey s\nwait 3\nend\n", start, recordOption);
    ASSERT_EQ(silenced.exitStatus, 0) << silenced.output;
    EXPECT_EQ(cuckooNotes(silenced), 1) << "only the menu's first call";

    // The clock at a quarter past calls as it opens; Enter calls; the game's
    // panel left, Enter calls again.
    const std::string clockAndPanel =
        "wait 3\nkey Enter\nwait 5\nkey Enter\nwait 4\nkey F8\nwait 1\nkey Esc\nwait 5\nkey Enter\nwait 4\n";
    const HeadlessRun quiet = runHeadless(clockAndPanel + "key s\nwait 1\nend\n", start, recordOption);
    ASSERT_EQ(quiet.exitStatus, 0) << quiet.output;
    EXPECT_EQ(cuckooNotes(quiet), 0);

    const HeadlessRun calling = runHeadless(clockAndPanel + "end\n", start, recordOption);
    ASSERT_EQ(calling.exitStatus, 0) << calling.output;
    EXPECT_EQ(cuckooNotes(calling), 5) << "the menu, the clock's build, Enter, the build after the panel, Enter";
    RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
    ASSERT_TRUE(opening.file) << opening.refusal;
    EXPECT_EQ(opening.file->setting("sound"), "calling");
}

}  // namespace
}  // namespace quendolin::testing
