// SPDX-License-Identifier: GPL-3.0-or-later
// The real program headless with --record: the record fills as the games are
// played, and a file it cannot use costs one line and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
        EXPECT_EQ(answers[i].askedMinute % 15, 0);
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
