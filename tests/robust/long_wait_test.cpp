// SPDX-License-Identifier: GPL-3.0-or-later
// A long virtual wait costs what a day costs: a year on the clock screen
// takes no more work, memory or table than two days would, and its
// tones.tsv still tells every cuckoo call of the year.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/program_run.h"
#include "support/record_folder.h"

namespace quendolin::robust {
namespace {

namespace fs = std::filesystem;
using quendolin::testing::Finished;
using quendolin::testing::ToneRow;

constexpr double day = 24.0 * 3600;

struct LongWait {
    Finished finished;
    std::uintmax_t tableBytes = 0;
    std::vector<ToneRow> tones;
};

// The clock screen from 10:16:03 on, left alone for `days` days.
LongWait onTheClockFor(long days) {
    const fs::path folder = quendolin::testing::freshFolder("long-wait");
    fs::create_directories(folder / "home");
    std::ofstream(folder / "script.txt") << "wait 3\nkey Enter\nwait " << static_cast<long>(days * day)
                                          << "\nshot clock\n";
    LongWait wait;
    wait.finished = quendolin::testing::runProgram(
        {QUENDOLIN_BINARY, "--headless", "--script", (folder / "script.txt").string(), "--out",
         (folder / "out").string(), "--start", "2026-12-20 10:16:00.00"},
        folder / "home");
    wait.tableBytes = fs::exists(folder / "out" / "tones.tsv") ? fs::file_size(folder / "out" / "tones.tsv") : 0;
    wait.tones = quendolin::testing::readTones(folder / "out");
    fs::remove_all(folder);
    return wait;
}

// The cuckoo's calls (each begins with its high note) from `from` for a day.
long callsInTheDayFrom(const std::vector<ToneRow>& tones, double from) {
    long calls = 0;
    for (const ToneRow& tone : tones) calls += tone.kind == "note" && tone.hz == 1175 && tone.start >= from && tone.start < from + day;
    return calls;
}

TEST(LongWait, AYearOnTheClockCostsNoMoreThanTwoDays) {
    const LongWait days = onTheClockFor(2);
    const LongWait year = onTheClockFor(365);
    ASSERT_EQ(days.finished.status, 0) << days.finished.output;
    ASSERT_EQ(year.finished.status, 0) << year.finished.output;
    // A year's table is a day's rows, the line for the days passed over and
    // most of a day's rows again.
    EXPECT_LE(year.tableBytes, days.tableBytes + days.tableBytes / 10) << "tones.tsv of a year against two days'";
    EXPECT_LT(year.finished.peakKilobytes - days.finished.peakKilobytes, 8 * 1024)
        << "peak memory " << days.finished.peakKilobytes << " KB for two days, " << year.finished.peakKilobytes
        << " KB for a year";
    // The work done: CPU seconds, which a loaded machine stretches for both alike.
    EXPECT_LT(year.finished.cpuSeconds, 2.0 * days.finished.cpuSeconds + 0.5)
        << days.finished.cpuSeconds << " s for two days, " << year.finished.cpuSeconds << " s for a year";
    // On the hour as many calls as the hour (1 to 12, twice a day), one, two
    // and three at the quarters: 300 a day, every day of the year.
    for (long d = 0; d < 365; ++d) {
        ASSERT_EQ(callsInTheDayFrom(year.tones, 3.0 + static_cast<double>(d) * day), 300) << "day " << d;
    }
    EXPECT_EQ(callsInTheDayFrom(days.tones, 3.0 + day), 300);
}

}  // namespace
}  // namespace quendolin::robust
