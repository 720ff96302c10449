// SPDX-License-Identifier: GPL-3.0-or-later
// What the progress screen and the teacher's report cost as the record grows:
//   quendolin_progress_bench make N FILE      a record of N answers (100 a day, a game each 20)
//   quendolin_progress_bench screen FILE [rows]  opens it and reads the screen's figures once
//                                             (from every row with `rows`)
//   quendolin_progress_bench time FILE RUNS   medians: opening, the screen's figures from the
//                                             record's sums, and from every row as read before
//   quendolin_progress_bench report FILE OUT.pdf [all]   the report: its pages and time
// (built with --target quendolin_progress_bench; bench/progress.sh runs it).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "record/record_file.h"
#include "scoring/progress_screen.h"
#include "worksheet/progress_report.h"

namespace {

using namespace quendolin;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

CivilTime today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12, 0, 0, 0};
}

// The record as the suite read it before it summed anything: every answer
// and game, each figure worked out from them.
class EveryRow final : public ForwardingStore {
public:
    explicit EveryRow(RecordFile& file) : ForwardingStore(file) {}
    std::vector<FinishedGame> lastGames(std::string_view game, int count) override {
        return RecordStore::lastGames(game, count);
    }
    std::vector<KindTotal> kindTotals(const std::vector<std::string_view>& games) override {
        return RecordStore::kindTotals(games);
    }
    std::vector<DaySeconds> daySeconds(const std::vector<std::string_view>& games, long long fromDay) override {
        return RecordStore::daySeconds(games, fromDay);
    }
};

RecordOpening opened(const char* path) {
    RecordOpening opening = RecordFile::open(path);
    if (!opening.file) {
        std::fprintf(stderr, "quendolin_progress_bench: %s\n", opening.refusal.c_str());
        std::exit(1);
    }
    return opening;
}

int make(long long count, const char* path) {
    if (std::filesystem::exists(path)) {
        std::fprintf(stderr, "quendolin_progress_bench: %s is there already\n", path);
        return 2;
    }
    RecordOpening opening = opened(path);
    sqlite3* db = opening.file->handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* answer = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO answers (at, game, mode, level, clock_hours, asked_hour, asked_minute, time_kind,"
                       " answer, right, wrong_count, wrong_input, seconds)"
                       " VALUES (datetime(?1, 'unixepoch'), ?2, 'read', 3, 24, 9, 15, ?3, '9:15', ?4, 0, '', ?5)",
                       -1, &answer, nullptr);
    sqlite3_stmt* game = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO games (at, game, mode, level, clock_hours, right_count, wrong_count, percent, grade,"
                       " completed) VALUES (datetime(?1, 'unixepoch'), ?2, 'read', 3, 24, ?3, ?4, ?5, 3, 1)",
                       -1, &game, nullptr);
    const char* games[] = {"set-the-clock", "quiz", "find-the-day"};
    // A hundred answers a day up to now.
    const long long first = static_cast<long long>(std::time(nullptr)) - (count / 100 + 1) * 86400;
    std::srand(7);
    int right = 0;
    for (long long i = 0; i < count; ++i) {
        const char* name = games[(i / 20) % 3];
        const bool isRight = std::rand() % 4 != 0;
        right += isRight ? 1 : 0;
        sqlite3_bind_int64(answer, 1, first + i * 864);
        sqlite3_bind_text(answer, 2, name, -1, SQLITE_STATIC);
        const std::string_view kind = name == games[2] ? dateKindNames[static_cast<std::size_t>(i) % dateKindNames.size()].record
                                                       : timeKindNames[static_cast<std::size_t>(i) % timeKindNames.size()].record;
        sqlite3_bind_text(answer, 3, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        sqlite3_bind_int(answer, 4, isRight ? 1 : 0);
        sqlite3_bind_double(answer, 5, 3.0 + static_cast<double>(i % 7));
        sqlite3_step(answer);
        sqlite3_reset(answer);
        if (i % 20 == 19) {
            sqlite3_bind_int64(game, 1, first + i * 864);
            sqlite3_bind_text(game, 2, name, -1, SQLITE_STATIC);
            sqlite3_bind_int(game, 3, right);
            sqlite3_bind_int(game, 4, 20 - right);
            sqlite3_bind_int(game, 5, answerSharePercent(right, 20 - right));
            sqlite3_step(game);
            sqlite3_reset(game);
            right = 0;
        }
    }
    sqlite3_finalize(answer);
    sqlite3_finalize(game);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
}

int screen(const char* path, bool everyRow) {
    RecordOpening opening = opened(path);
    EveryRow rows(*opening.file);
    const Progress progress =
        everyRow ? progressFrom(rows, ProgressOf::clockGames, today()) : progressFrom(*opening.file, ProgressOf::clockGames, today());
    return progress.kinds.empty() ? 1 : 0;
}

int time(const char* path, int runs) {
    std::vector<double> opening, summed, everyRow;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        { RecordOpening once = opened(path); }
        opening.push_back(millisecondsSince(start));
    }
    RecordOpening record = opened(path);
    EveryRow rows(*record.file);
    // Apart, so that reading every row does not empty the page cache of the sums' few pages.
    const CivilTime day = today();
    Progress fromSums, fromRows;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        fromSums = progressFrom(*record.file, ProgressOf::clockGames, day);
        summed.push_back(millisecondsSince(start));
    }
    // Each of the screen's questions to the record alone.
    std::vector<double> games, kinds, days;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        for (const RecordWord& game : gameWords) record.file->lastGames(game.record, progressGamesShown);
        games.push_back(millisecondsSince(start));
        start = Clock::now();
        record.file->kindTotals({setTheClockName, quizName});
        kinds.push_back(millisecondsSince(start));
        start = Clock::now();
        record.file->daySeconds({setTheClockName, quizName}, daysSince1970(today()) - 7 * weeksOfPractice);
        days.push_back(millisecondsSince(start));
    }
    for (int run = 0; run < std::min(runs, 11); ++run) {
        const auto start = Clock::now();
        fromRows = progressFrom(rows, ProgressOf::clockGames, day);
        everyRow.push_back(millisecondsSince(start));
    }
    if (fromSums.kinds.size() != fromRows.kinds.size() || fromSums.weeks.size() != fromRows.weeks.size()) {
        std::fputs("quendolin_progress_bench: the sums and the rows disagree\n", stderr);
        return 1;
    }
    std::printf("opening %.3f ms, the screen's figures %.3f ms (from every row %.3f ms; the last games %.3f ms,"
                " the kinds %.3f ms, the days %.3f ms), medians of %d (of 11 from every row)\n",
                median(opening), median(summed), median(everyRow), median(games), median(kinds), median(days), runs);
    return 0;
}

int report(const char* path, const char* out, bool all) {
    RecordOpening opening = RecordFile::openToRead(path);
    if (!opening.file) {
        std::fprintf(stderr, "quendolin_progress_bench: %s\n", opening.refusal.c_str());
        return 1;
    }
    const auto start = Clock::now();
    const std::string pdf = progressPdf(progressReportOf(*opening.file, all, today()));
    const double milliseconds = millisecondsSince(start);
    std::ofstream(out, std::ios::binary) << pdf;
    long long pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        pages += pdf.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    }
    std::printf("report%s: %lld pages in %.1f ms\n", all ? " --all" : "", pages, milliseconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4) return make(std::atoll(argv[2]), argv[3]);
    if (mode == "screen" && (argc == 3 || argc == 4)) return screen(argv[2], argc == 4);
    if (mode == "time" && argc == 4) return time(argv[2], std::atoi(argv[3]));
    if (mode == "report" && (argc == 4 || argc == 5)) return report(argv[2], argv[3], argc == 5);
    std::fputs("usage: quendolin_progress_bench make N FILE | screen FILE [rows] | time FILE RUNS | report FILE OUT.pdf [all]\n",
               stderr);
    return 2;
}
