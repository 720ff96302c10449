// SPDX-License-Identifier: GPL-3.0-or-later
// quendolin --record FILE --progress-report --out FILE.pdf|FILE.csv, run as
// a teacher would: the PDF read back with pdftotext, the CSV parsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/record_file.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

// RFC 4180 records: fields split at commas outside quotes, "" a quote.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
    return rows;
}

class ProgressReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        RecordOpening opening = RecordFile::open(record);
        ASSERT_TRUE(opening.file) << opening.refusal;
        RecordedAnswer answer;
        answer.at = {2026, 12, 20, 10, 15, 8, 0};
        answer.game = "quiz";
        answer.mode = "choosing";
        answer.level = 3;
        answer.clockHours = 24;
        answer.askedHour = 17;
        answer.askedMinute = 45;
        answer.timeKind = "quarter-to";
        answer.answer = "Es ist siebzehn Uhr f\xC3\xBCnfundvierzig. Viertel vor sechs.";
        answer.wrongInput = "halb, \"acht\"";
        answer.wrongCount = 2;
        answer.seconds = 12.5;
        opening.file->answerJudged(answer);
        answer.right = true;
        answer.wrongInput.clear();
        opening.file->answerJudged(answer);
        FinishedGame game;
        game.at = {2026, 12, 20, 10, 20, 0, 0};
        game.game = "set-the-clock";
        game.mode = "heard";
        game.level = 4;
        game.clockHours = 24;
        game.rightCount = 18;
        game.wrongCount = 2;
        game.percent = 90;
        opening.file->gameFinished(game);
        // A game that asks dates: no level or clock, a round.
        RecordedAnswer dated;
        dated.at = {2026, 12, 20, 10, 30, 0, 0};
        dated.game = "find-the-day";
        dated.mode = "heard";
        dated.practice = "weak";
        dated.timeKind = "letter-vom";
        dated.answer = "2026-03-21";
        dated.round = "day-and-month";
        dated.askedDate = "2026-03-23";
        dated.seconds = 4;
        opening.file->answerJudged(dated);
        FinishedGame days;
        days.at = {2026, 12, 20, 10, 31, 0, 0};
        days.game = "find-the-day";
        days.mode = "heard";
        days.practice = "weak";
        days.round = "day-and-month";
        days.rightCount = 0;
        days.wrongCount = 1;
        opening.file->gameFinished(days);
    }

    CommandRun report(const std::string& arguments) {
        return runCommand(std::string("'") + QUENDOLIN_BINARY + "' " + arguments + " 2>&1");
    }

    RecordFolder folder;
    std::filesystem::path record = folder.path / "record.sqlite3";
};

TEST_F(ProgressReportCommand, TheCsvHasALinePerAnswerThatASpreadsheetReads) {
    const auto out = folder.path / "answers.csv";
    const CommandRun run = report("--record '" + record.string() + "' --progress-report --out '" + out.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto rows = parseCsv(fileBytes(out));
    ASSERT_EQ(rows.size(), 4U);
    const std::vector<std::string>& header = rows[0];
    for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    EXPECT_EQ(rows[1][column("time")], "2026-12-20 10:15:08");
    EXPECT_EQ(rows[1][column("asked")], "17:45");
    EXPECT_EQ(rows[1][column("wrong_input")], "halb, \"acht\"");
    EXPECT_EQ(rows[1][column("right")], "0");
    EXPECT_EQ(rows[2][column("right")], "1");
    EXPECT_EQ(rows[1][column("answer")], "Es ist siebzehn Uhr f\xC3\xBCnfundvierzig. Viertel vor sechs.");
    EXPECT_EQ(rows[1][column("seconds")], "12.50");
    // The words of the screens, in German: the game by its name, the mode,
    // the practice, the kind and the round as the panels and the progress
    // screen say them.
    const auto words = [&](std::size_t row) {
        return std::vector<std::string>{rows[row][column("game")],  rows[row][column("mode")],
                                        rows[row][column("practice")], rows[row][column("kind")],
                                        rows[row][column("round")], rows[row][column("level")],
                                        rows[row][column("clock")], rows[row][column("asked")]};
    };
    EXPECT_EQ(words(1), (std::vector<std::string>{"Wie sp\xC3\xA4t ist es?", "W\xC3\xA4hlen", "Zufall", "Viertel vor", "",
                                                  "3", "24", "17:45"}));
    EXPECT_EQ(words(3), (std::vector<std::string>{"Finde den Tag!", "H\xC3\xB6ren", "Schw\xC3\xA4" "chen",
                                                  "Der Brief ist vom", "Tag und Monat", "", "", "2026-03-23"}));
}

TEST_F(ProgressReportCommand, ThePdfShowsTheWeakestKindsAndEachGame) {
    if (runCommand("command -v pdftotext").exitStatus != 0) GTEST_FAIL() << "pdftotext is missing: tools/setup.sh installs it";
    const auto out = folder.path / "progress.pdf";
    const CommandRun run = report("--record '" + record.string() + "' --progress-report --out '" + out.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string text = runCommand("pdftotext -enc UTF-8 '" + out.string() + "' -").output;
    for (const char* expected :
         {"Fortschritt", "Von schwach bis stark", "Viertel vor", "50 % richtig (1 von 2)", "Die letzten Spiele",
          "2026-12-20 10:20", "18 richtig, 2 falsch: 90 %", "Stell die Uhr! \xE2\x80\x93 die letzten Spiele",
          "Wie sp\xC3\xA4t ist es? \xE2\x80\x93 die letzten Spiele", "Finde den Tag! \xE2\x80\x93 die letzten Spiele",
          "Stell die Uhr! (H\xC3\xB6ren, Stufe 4, 24 Std.)", "Finde den Tag! (H\xC3\xB6ren, Tag und Monat, Schw\xC3\xA4" "chen)",
          "Der Brief ist vom", "Key: Lesen = read, H\xC3\xB6ren = heard, Schreiben = typed, W\xC3\xA4hlen = chosen",
          "Stufe = level"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // No English word of the record in a German line.
    for (const char* record : {"(heard", "(read", "typing", "choosing", "Tickolino", "find-the-day"}) {
        EXPECT_EQ(text.find(record), std::string::npos) << record << " in\n" << text;
    }
}

// One summary page per learner: the charts, the weakest kinds and the last
// ten games; --all lists every game on as many pages as they take.
TEST_F(ProgressReportCommand, ThePdfIsOneSummaryPageAndEveryGameIsBehindAll) {
    if (runCommand("command -v pdftotext").exitStatus != 0) GTEST_FAIL() << "pdftotext is missing: tools/setup.sh installs it";
    {
        RecordOpening opening = RecordFile::open(record);
        ASSERT_TRUE(opening.file) << opening.refusal;
        for (int i = 0; i < 120; ++i) {
            FinishedGame game;
            game.at = {2027, 1, 1 + i / 24, i % 24, 7, 0, 0};
            game.game = i % 2 == 0 ? "quiz" : "find-the-day";
            game.mode = "read";
            game.rightCount = i % 21;
            game.wrongCount = 20 - i % 21;
            opening.file->gameFinished(game);
        }
    }
    const auto text = [&](const std::string& extra) {
        const auto out = folder.path / "progress.pdf";
        std::filesystem::remove(out);
        const CommandRun run =
            report("--record '" + record.string() + "' --progress-report --out '" + out.string() + "'" + extra);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        return runCommand("pdftotext -enc UTF-8 '" + out.string() + "' -").output;
    };
    const std::string summary = text("");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\f'), 1) << "one page:\n" << summary;
    EXPECT_NE(summary.find("Die letzten Spiele"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("Jedes Spiel"), std::string::npos) << summary;
    // The ten last: the 111th game (2027-01-05 14:07) to the 120th.
    EXPECT_NE(summary.find("2027-01-05 14:07"), std::string::npos) << summary;
    EXPECT_NE(summary.find("2027-01-05 23:07"), std::string::npos) << summary;
    for (const char* before : {"2027-01-05 13:07", "2027-01-01 00:07", "2026-12-20 10:20"}) {
        EXPECT_EQ(summary.find(before), std::string::npos) << before << " in\n" << summary;
    }
    const std::string all = text(" --all");
    EXPECT_GT(std::count(all.begin(), all.end(), '\f'), 2) << all;
    EXPECT_NE(all.find("Jedes Spiel"), std::string::npos);
    for (const char* when : {"2026-12-20 10:20", "2026-12-20 10:31", "2027-01-01 00:07", "2027-01-03 12:07", "2027-01-05 23:07"}) {
        EXPECT_NE(all.find(when), std::string::npos) << when;
    }
}

// Mesurio's game in the report: by its name, its kinds by their German.
TEST_F(ProgressReportCommand, MesuriosGameIsNamedInGerman) {
    if (runCommand("command -v pdftotext").exitStatus != 0) GTEST_FAIL() << "pdftotext is missing: tools/setup.sh installs it";
    {
        RecordOpening opening = RecordFile::open(record);
        ASSERT_TRUE(opening.file) << opening.refusal;
        RecordedAnswer answer;
        answer.at = {2026, 12, 21, 9, 0, 0, 0};
        answer.game = "measures";
        answer.mode = "read";
        answer.level = 1;
        answer.timeKind = "body-height";
        answer.answer = "5 ft 11 in";
        answer.seconds = 3;
        opening.file->answerJudged(answer);
        FinishedGame game;
        game.at = {2026, 12, 21, 9, 5, 0, 0};
        game.game = "measures";
        game.mode = "read";
        game.level = 1;
        game.rightCount = 0;
        game.wrongCount = 1;
        opening.file->gameFinished(game);
    }
    const auto out = folder.path / "progress.pdf";
    const CommandRun run = report("--record '" + record.string() + "' --progress-report --all --out '" + out.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string text = runCommand("pdftotext -enc UTF-8 '" + out.string() + "' -").output;
    for (const char* expected : {"Wie viel ist das?", "K\xC3\xB6rpergr\xC3\xB6\xC3\x9F" "e"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    for (const char* record : {"measures", "body-height"}) {
        EXPECT_EQ(text.find(record), std::string::npos) << record << " in\n" << text;
    }
}

TEST_F(ProgressReportCommand, WrongRequestsGiveOneLine) {
    std::ofstream(folder.path / "noise.sqlite3", std::ios::binary) << std::string(3000, 'n');
    struct Case {
        std::string arguments;
        int status;
    };
    const std::string r = "--record '" + record.string() + "' ";
    const std::vector<Case> cases = {
        {r + "--progress-report", 2},
        {"--progress-report --out x.csv", 2},
        {r + "--progress-report --out '" + (folder.path / "x.txt").string() + "'", 2},
        {"--record '" + (folder.path / "none.sqlite3").string() + "' --progress-report --out '" +
             (folder.path / "x.csv").string() + "'", 1},
        {"--record '" + (folder.path / "noise.sqlite3").string() + "' --progress-report --out '" +
             (folder.path / "x.csv").string() + "'", 1},
        {r + "--progress-report --out '" + (folder.path / "missing" / "x.csv").string() + "'", 1},
        {"--all", 2},
    };
    for (const Case& c : cases) {
        const CommandRun run = report(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(fileBytes(folder.path / "noise.sqlite3"), std::string(3000, 'n'));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "none.sqlite3"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "x.csv"));
}

}  // namespace
}  // namespace quendolin::testing
