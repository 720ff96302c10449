// SPDX-License-Identifier: GPL-3.0-or-later
// The progress screen and its figures, from a record made for the test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "device/cp437.h"
#include "scoring/progress_screen.h"
#include "record/record_file.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

FinishedGame gameOf(const char* game, int percent) {
    FinishedGame finished;
    finished.at = {2026, 12, 20, 10, 0, 0, 0};
    finished.game = game;
    finished.mode = "read";
    finished.rightCount = percent / 5;
    finished.wrongCount = 20 - percent / 5;
    finished.percent = percent;
    return finished;
}

RecordedAnswer answerOf(CivilTime at, const char* kind, bool right, double seconds) {
    RecordedAnswer answer;
    answer.at = at;
    answer.game = "quiz";
    answer.mode = "typing";
    answer.timeKind = kind;
    answer.right = right;
    answer.seconds = seconds;
    return answer;
}

TEST(Progress, IsoWeeksFollowTheirThursday) {
    struct Case {
        CivilTime day;
        int year;
        int week;
    };
    // From a calendar: 2026-12-20 is a Sunday of week 51; 2021-01-03 belongs to 2020's week 53;
    // 2024-12-30 (a Monday) is week 1 of 2025.
    for (const Case& c : {Case{{2026, 12, 20}, 2026, 51}, Case{{2021, 1, 3}, 2020, 53}, Case{{2024, 12, 30}, 2025, 1},
                          Case{{2026, 1, 1}, 2026, 1}, Case{{2027, 1, 4}, 2027, 1}}) {
        const WeekTime week = isoWeekOf(c.day);
        EXPECT_EQ(week.isoYear, c.year) << c.day.year << "-" << c.day.month << "-" << c.day.day;
        EXPECT_EQ(week.isoWeek, c.week) << c.day.year << "-" << c.day.month << "-" << c.day.day;
    }
}

// A store that keeps its rows in memory and sums nothing itself, as the
// page's record does.
class MemoryStore final : public RecordStore {
public:
    void answerJudged(const RecordedAnswer& answer) override { answers_.push_back(answer); }
    void gameFinished(const FinishedGame& game) override { games_.push_back(game); }
    void keepSetting(std::string_view, std::string_view) override {}
    std::optional<std::string> setting(std::string_view) override { return std::nullopt; }
    std::vector<PracticeBox> practiceBoxes(std::string_view) override { return {}; }
    void keepPracticeBox(std::string_view, const PracticeBox&) override {}
    long long answerCount(std::string_view) override { return static_cast<long long>(answers_.size()); }
    std::vector<RecordedAnswer> answers() override { return answers_; }
    std::vector<FinishedGame> games() override { return games_; }

private:
    std::vector<RecordedAnswer> answers_;
    std::vector<FinishedGame> games_;
};

// The same figures from the record's sums, from a record of the version
// before them (summed from its answers), and from a store that sums nothing.
TEST(Progress, FiguresKeepTheLastTwentyGamesTheWeeksAndTheWeakestKindFirst) {
    std::vector<FinishedGame> games;
    // Games of 24 answers, i right, kept with the share of right letters
    // where the card now shows the share of right answers.
    for (int i = 0; i < 25; ++i) {
        FinishedGame game = gameOf("quiz", 97);
        game.rightCount = i;
        game.wrongCount = 24 - i;
        games.push_back(game);
        if (i == 3) games.push_back(gameOf("set-the-clock", 55));
    }
    RecordedAnswer dated = answerOf({2026, 12, 21, 9, 5, 0}, "weekday", false, 600);
    dated.game = "find-the-day";
    const std::vector<RecordedAnswer> answers = {
        answerOf({2026, 10, 1, 9, 0, 0}, "half-hour", true, 1000),
        answerOf({2026, 12, 14, 9, 0, 0}, "half-hour", true, 30), answerOf({2026, 12, 20, 9, 0, 0}, "half-hour", true, 60),
        answerOf({2026, 12, 21, 9, 0, 0}, "quarter-to", false, 90), answerOf({2026, 12, 21, 9, 1, 0}, "quarter-to", true, 30),
        answerOf({2026, 12, 21, 9, 2, 0}, "minutes-after", true, 5), answerOf({2026, 12, 21, 9, 3, 0}, "minutes-after", true, 5),
        answerOf({2026, 12, 21, 9, 4, 0}, "minutes-after", false, 5), dated,
    };
    RecordFolder folder;
    MemoryStore memory;
    std::vector<std::pair<std::string, std::unique_ptr<RecordFile>>> records;
    for (const int version : {latestRecordVersion(), 4}) {
        RecordOpening opening = RecordFile::open(folder.path / ("v" + std::to_string(version) + ".sqlite3"), {}, version);
        ASSERT_TRUE(opening.file) << opening.refusal;
        records.emplace_back("record of version " + std::to_string(version), std::move(opening.file));
    }
    std::vector<std::pair<std::string, RecordStore*>> stores = {{"memory", &memory}};
    for (auto& [name, record] : records) stores.emplace_back(name, record.get());
    for (auto& [name, store] : stores) {
        SCOPED_TRACE(name);
        for (const FinishedGame& game : games) store->gameFinished(game);
        for (const RecordedAnswer& answer : answers) store->answerJudged(answer);
        // Monday 2026-12-21 is in week 52: weeks 48 to 52 are shown.
        const Progress progress = progressFrom(*store, ProgressOf::clockGames, {2026, 12, 21, 12, 0, 0});
        ASSERT_EQ(progress.quizPercents.size(), 20U);
        EXPECT_EQ(progress.quizPercents.front(), 21) << "5 of 24, rounded";
        EXPECT_EQ(progress.quizPercents.back(), 100);
        EXPECT_EQ(progress.setTheClockPercents, std::vector<int>{55});
        EXPECT_TRUE(progress.findTheDayPercents.empty());
        ASSERT_EQ(progress.weeks.size(), 2U) << "October's week is long before";
        EXPECT_EQ(progress.weeks[0].isoWeek, 51);
        EXPECT_DOUBLE_EQ(progress.weeks[0].seconds, 90);
        EXPECT_EQ(progress.weeks[1].isoWeek, 52);
        EXPECT_DOUBLE_EQ(progress.weeks[1].seconds, 135) << "without the calendar's game";
        ASSERT_EQ(progress.kinds.size(), 3U);
        EXPECT_EQ(progress.kinds[0].kind, "quarter-to");
        EXPECT_EQ(progress.kinds[0].percent(), 50);
        EXPECT_EQ(progress.kinds[1].kind, "minutes-after");
        EXPECT_EQ(progress.kinds[1].percent(), 67) << "2 of 3, rounded";
        EXPECT_EQ(progress.kinds[2].kind, "half-hour");
        EXPECT_EQ(progress.kinds[2].asked, 3) << "every week's";
        // The calendar's game has its own figures, and every game's kinds are the report's.
        const Progress days = progressFrom(*store, ProgressOf::findTheDay, {2026, 12, 21, 12, 0, 0});
        ASSERT_EQ(days.kinds.size(), 1U);
        EXPECT_EQ(days.kinds[0].kind, "weekday");
        ASSERT_EQ(days.weeks.size(), 1U);
        EXPECT_DOUBLE_EQ(days.weeks[0].seconds, 600);
        EXPECT_EQ(progressFrom(*store, std::nullopt, {2026, 12, 21, 12, 0, 0}).kinds.size(), 4U);
    }
}

TEST(Progress, TheScreenDrawsEachGamesBarWhereItsResultPutsItAndEscPutsThePanelBack) {
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    const std::vector<int> clockPercents = {100, 50, 25, 0, 75};
    {
        RecordOpening opening = RecordFile::open(record);
        ASSERT_TRUE(opening.file);
        for (int percent : clockPercents) opening.file->gameFinished(gameOf("set-the-clock", percent));
        opening.file->gameFinished(gameOf("quiz", 90));
        opening.file->answerJudged(answerOf({2026, 12, 20, 10, 0, 0}, "quarter-to", false, 600));
    }
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 5\nkey F8\nwait 1\nshot panel\nkey F9\nwait 1\nshot progress\nkey x\nkey Enter\nwait 0.5\n"
        "shot still\nkey Esc\nwait 1\nshot back\nend\n",
        "2026-12-20 10:15:00.00", "--record '" + record.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot shot = loadShot(run.directory / "progress.png");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shotText(shot, 1, 2, 11), "Fortschritt");
    EXPECT_EQ(shotText(shot, 5, 54, 25), "Viertel vor           0 %");
    // Each game by the name it has on its panel, the bars over a scale
    // written beside the axis, and the last five weeks to this one (week 51
    // of 2026), the empty ones said so.
    EXPECT_EQ(shotText(shot, 3, 2, 14), "Stell die Uhr!");
    EXPECT_EQ(cp437ToUtf8(shotText(shot, 12, 2, 16)), "Wie spät ist es?");
    const std::vector<std::pair<int, std::string>> scale = {{4, "100 %"}, {8, " 50 %"}, {11, "  0 %"},
                                                            {13, "100 %"}, {17, " 50 %"}, {20, "  0 %"}};
    for (const auto& [row, label] : scale) EXPECT_EQ(shotText(shot, row, 2, 5), label) << "row " << row;
    for (int chart = 0; chart < 2; ++chart) {
        for (int percent : {0, 50, 100}) {
            const BarPlace full = progressBar(chart, 0, percent);
            EXPECT_NE(shot.at(full.left - 6, full.top), 0U) << "the mark of " << percent << " % on chart " << chart;
        }
    }
    for (int week = 47; week <= 50; ++week) {
        EXPECT_EQ(cp437ToUtf8(shotText(shot, 18 + week - 47, 54, 26)),
                  "Woche " + std::to_string(week) + ": noch keine Übung");
    }
    EXPECT_EQ(shotText(shot, 22, 54, 26), "Woche 51: 10 Min.         ");
    const auto barChecks = [&](int chart, const std::vector<int>& percents) {
        for (std::size_t i = 0; i < percents.size(); ++i) {
            SCOPED_TRACE("chart " + std::to_string(chart) + " bar " + std::to_string(i));
            const BarPlace bar = progressBar(chart, static_cast<int>(i), percents[i]);
            const int x = (bar.left + bar.right) / 2;
            EXPECT_EQ(shot.at(x, bar.top - 1), 0U);
            if (percents[i] > 0) {
                EXPECT_NE(shot.at(x, bar.top), 0U);
                EXPECT_NE(shot.at(x, bar.baseline - 1), 0U);
            }
        }
        // Nothing beyond the last bar.
        const BarPlace after = progressBar(chart, static_cast<int>(percents.size()), 100);
        EXPECT_EQ(shot.at(after.left + 2, after.baseline - 10), 0U);
    };
    barChecks(0, clockPercents);
    barChecks(1, {90});
    // Only Esc leaves it, and the panel comes back as it was.
    EXPECT_EQ(fileBytes(run.directory / "still.png"), fileBytes(run.directory / "progress.png"));
    EXPECT_EQ(fileBytes(run.directory / "back.png"), fileBytes(run.directory / "panel.png"));
}

// "f9 = Fortschritt" stands at row 20, column 54 of the panel (x 424-551)
// and at row 14, column 20 of the report card (x 152-279); the progress
// screen goes back at a tap anywhere, to a screen whose taps work again.
TEST(Progress, TappedF9EntriesOpenItAndATapAnywhereGoesBack) {
    std::string script = "key Enter\nwait 5\nkey F8\nwait 1\nshot panel\ntap 480 272\nwait 1\nshot progress\n"
                         "tap 5 5\nwait 1\nshot back\ntap 480 272\nwait 1\nshot again\nkey Esc\nwait 1\n";
    for (const char* key : {"x", "x", "x", "x", "Enter", "x", "Enter"}) script += std::string("key ") + key + "\nwait 0.2\n";
    script += "wait 1\nkey Enter\nwait 1\nkey x\nwait 4\nkey Esc\nwait 2\nshot card\ntap 200 188\nwait 1\n"
              "shot cardProgress\ntap 600 300\nwait 1\nshot cardBack\ntap 600 300\nwait 2\nshot closed\n";
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const char* name : {"progress", "again", "cardProgress"}) {
        EXPECT_EQ(shotText(loadShot(run.directory / (std::string(name) + ".png")), 1, 2, 11), "Fortschritt") << name;
    }
    EXPECT_EQ(loadShot(run.directory / "back.png").rgb, loadShot(run.directory / "panel.png").rgb);
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(shotText(card, 14, 20, 16), "f9 = Fortschritt");
    EXPECT_EQ(loadShot(run.directory / "cardBack.png").rgb, card.rgb);
    EXPECT_NE(shotText(loadShot(run.directory / "closed.png"), 13, 20, 9), "Ergebnis:") << "the card goes on at a tap";
}

}  // namespace
}  // namespace quendolin::testing
