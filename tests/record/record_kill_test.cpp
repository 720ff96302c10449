// SPDX-License-Identifier: GPL-3.0-or-later
// A headless game with a record, killed with SIGKILL at random moments: the
// record stays whole and holds every answer judged before the kill (and
// perhaps the one being written as it came). A first start killed while it
// makes the record leaves nothing that keeps the next start from its record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "device/device.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "menu/main_menu.h"
#include "record/record_file.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

// Passes everything on, tells the pipe of each answer once it is committed,
// and goes on only when the test says so (or has stopped listening): the
// game is never more than one answer ahead of the test, however a loaded
// machine shares its time between the two.
class AcknowledgingStore final : public ForwardingStore {
public:
    AcknowledgingStore(RecordFile& file, int pipe, int goOn) : ForwardingStore(file), pipe_(pipe), goOn_(goOn) {}
    void answerJudged(const RecordedAnswer& answer) override {
        ForwardingStore::answerJudged(answer);
        const char judged = 'a';
        if (::write(pipe_, &judged, 1) != 1) ::_exit(4);
        char go;
        while (::read(goOn_, &go, 1) < 0 && errno == EINTR) {
        }
    }

private:
    int pipe_;
    int goOn_;
};

// "Stell die Uhr!" at every five minutes on the 12-hour clock, each question
// answered at once with the hands at twelve.
std::string gameScript() {
    std::string script = "key Enter\nwait 5\nkey F8\nwait 1\n";
    for (const char* key : {"x", "x", "x", "x", "Enter", "x", "Enter"}) script += std::string("key ") + key + "\nwait 0.2\n";
    for (int q = 0; q < 20; ++q) script += "key Enter\nwait 1\nkey x\nwait 2\n";
    return script + "key x\nwait 2\nend\n";
}

// The test's ends of a game's two pipes: answers committed, and going on.
struct GamePipes {
    int answers = -1;
    int goOn = -1;
};

// Runs the game in a child with the record; returns its pid and the pipes.
pid_t startGame(const std::filesystem::path& record, const std::filesystem::path& out, GamePipes& pipes) {
    int ends[2];
    int go[2];
    if (::pipe(ends) != 0 || ::pipe(go) != 0) return -1;
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(ends[1]);
        ::close(go[0]);
        pipes = {ends[0], go[1]};
        return child;
    }
    ::close(ends[0]);
    ::close(go[1]);
    {
        RecordOpening opening = RecordFile::open(record);
        if (!opening.file) ::_exit(3);
        AcknowledgingStore store(*opening.file, ends[1], go[0]);
        HeadlessHost host(std::get<Script>(parseScript(gameScript())), {2026, 12, 20, 10, 15, 0, 0}, out);
        host.keepRecordIn(&store);
        Device device(host);
        host.attach(device.display);
        try {
            runMainMenu(device);
        } catch (const SuiteEnded&) {
        }
    }
    ::_exit(0);
}

// Reads acknowledgements until `wanted` have come or the pipe closes; with
// a going-on pipe, lets the game go on after each one.
int readAcknowledgements(int readEnd, int wanted, int goOn = -1) {
    int count = 0;
    char judged;
    while (count < wanted) {
        const ssize_t n = ::read(readEnd, &judged, 1);
        if (n == 1) {
            ++count;
            const char go = 'g';
            if (goOn >= 0 && ::write(goOn, &go, 1) != 1) goOn = -1;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return count;
}

// The rest of a game's acknowledgements, to its end or its kill.
int acknowledged(GamePipes& pipes, int before, bool goingOn) {
    const int count = before + readAcknowledgements(pipes.answers, 1 << 30, goingOn ? pipes.goOn : -1);
    ::close(pipes.answers);
    if (pipes.goOn >= 0) ::close(pipes.goOn);
    pipes = {};
    return count;
}

std::string integrity(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    std::string result = sqlite3_step(check) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "no answer";
    sqlite3_finalize(check);
    return result;
}

TEST(RecordKill, TwoHundredKillsLeaveAWholeRecordWithEveryJudgedAnswer) {
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    // A game killed meanwhile must not end the test with its going-on pipe.
    ::signal(SIGPIPE, SIG_IGN);
    // One whole run first: how long a game takes here, and that it records.
    GamePipes pipes;
    pid_t child = startGame(record, folder.path / "out", pipes);
    ASSERT_GT(child, 0);
    readAcknowledgements(pipes.answers, 1, pipes.goOn);
    const auto firstAnswer = std::chrono::steady_clock::now();
    const int whole = acknowledged(pipes, 1, true);
    const auto answerTime = (std::chrono::steady_clock::now() - firstAnswer) / 19;
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(whole, 20);
    long long rows = 20;

    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A kill comes after a random number of answers, somewhere in the next
    // one: the game is let go on after the last of them and killed within
    // the time an answer takes.
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(answerTime * 1.5).count();
    std::uniform_int_distribution<long long> moment(0, longest);
    std::uniform_int_distribution<int> answersFirst(0, 20);
    int killedMidGame = 0;
    std::set<int> judgedCounts;
    for (int kill = 0; kill < 200; ++kill) {
        child = startGame(record, folder.path / "out", pipes);
        ASSERT_GT(child, 0);
        const int waited = readAcknowledgements(pipes.answers, answersFirst(random), pipes.goOn);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        const int judged = acknowledged(pipes, waited, false);
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && judged > 0 && judged < 20) ++killedMidGame;
        judgedCounts.insert(judged);
        RecordOpening opening = RecordFile::open(record);
        ASSERT_TRUE(opening.file) << "after kill " << kill << ": " << opening.refusal;
        ASSERT_EQ(integrity(opening.file->handle()), "ok") << "after kill " << kill;
        const long long now = opening.file->answerCount("set-the-clock");
        ASSERT_GE(now - rows, judged) << "after kill " << kill;
        ASSERT_LE(now - rows, judged + 1) << "after kill " << kill;
        rows = now;
    }
    std::printf("kills: 200, of them in the middle of a game %d; %zu different numbers of answers judged before a kill\n",
                killedMidGame, judgedCounts.size());
    // The moments must fall all through the games for the test to mean anything.
    EXPECT_GE(killedMidGame, 50);
    EXPECT_GE(judgedCounts.size(), 10U);
}

// The real program's first start with a record, from its exec to its end.
pid_t startFirstStart(const std::filesystem::path& script, const std::filesystem::path& out,
                      const std::filesystem::path& record) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(QUENDOLIN_BINARY, QUENDOLIN_BINARY, "--headless", "--script", script.c_str(), "--out", out.c_str(),
                "--record", record.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// At least three hundred first starts killed in their first moments, all through the
// time a start takes to make its record: each next start gets a record, and
// nothing a killed one left stays beside it.
TEST(RecordKill, AFirstStartKilledWhileItMakesTheRecordLeavesNothingThatKeepsTheRecordAway) {
    RecordFolder folder;
    const auto script = folder.path / "script.txt";
    std::ofstream(script) << "end\n";
    const auto place = folder.path / "home";
    const auto record = place / "record.sqlite3";
    // How long a first start takes here, to its end, as the median of five
    // after one that warms the caches up.
    std::vector<std::chrono::steady_clock::duration> takes;
    for (int run = 0; run < 6; ++run) {
        std::filesystem::remove_all(place);
        const auto begun = std::chrono::steady_clock::now();
        const pid_t child = startFirstStart(script, folder.path / "out", record);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (run > 0) takes.push_back(std::chrono::steady_clock::now() - begun);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(std::filesystem::is_regular_file(record));
    }
    std::sort(takes.begin(), takes.end());
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(takes[2]).count();

    const unsigned seed = static_cast<unsigned>(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, longest);
    // On a machine whose load changes while the test runs, a start may take
    // longer or shorter than the median measured above, and the moments then
    // miss one side of the making: the kills go on, over twice the span,
    // until each outcome has been seen often enough (or 1,200 kills in all).
    std::uniform_int_distribution<long long> widerMoment(0, 2 * longest);
    int killed = 0;
    int leftNothing = 0;
    int leftPartial = 0;
    int leftRecord = 0;
    int madeAfresh = 0;
    const auto seenEnough = [&] { return leftNothing >= 10 && leftPartial >= 10 && leftRecord >= 10; };
    int kills = 0;
    for (int kill = 0; kill < 300 || (kill < 1200 && !seenEnough()); ++kill, ++kills) {
        std::filesystem::remove_all(place);
        const pid_t child = startFirstStart(script, folder.path / "out", record);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(kill < 300 ? moment(random) : widerMoment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killed += WIFSIGNALED(status) ? 1 : 0;
        std::error_code error;
        bool partial = false;
        for (const auto& entry : std::filesystem::directory_iterator(place, error))
            partial = partial || entry.path().filename().string().ends_with(".part");
        leftPartial += partial ? 1 : 0;
        leftRecord += std::filesystem::exists(record) ? 1 : 0;
        leftNothing += !partial && !std::filesystem::exists(record) ? 1 : 0;
        std::vector<std::string> notices;
        {
            RecordOpening opening = RecordFile::open(record, [&](const std::string& line) { notices.push_back(line); });
            ASSERT_TRUE(opening.file) << "after kill " << kill << ": " << opening.refusal;
            ASSERT_EQ(integrity(opening.file->handle()), "ok") << "after kill " << kill;
            opening.file->answerJudged(RecordedAnswer{});
        }
        madeAfresh += notices.empty() ? 0 : 1;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(place)) names.push_back(entry.path().filename());
        ASSERT_EQ(names, std::vector<std::string>{"record.sqlite3"}) << "after kill " << kill;
    }
    std::printf("first starts killed: %d of %d by the signal (the rest had ended); left nothing %d, a partial file %d,"
                " a record %d; made afresh %d\n",
                killed, kills, leftNothing, leftPartial, leftRecord, madeAfresh);
    // The moments must fall before, in and after the making of the record for the test to mean anything.
    EXPECT_GE(leftNothing, 10);
    EXPECT_GE(leftPartial, 10);
    EXPECT_GE(leftRecord, 10);
}

}  // namespace
}  // namespace quendolin::testing
