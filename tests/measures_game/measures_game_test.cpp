// SPDX-License-Identifier: GPL-3.0-or-later
// "Wie viel ist das?" played through the real headless suite. The next
// sentence depends on the answers before it (the categories come back as
// they are due), so a game is solved run by run: each run answers the
// questions known so far as the reference says and the rest with "1", and
// learns the first question it did not know.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

constexpr int questions = 20;
const std::string toSettings = "wait 3\nkey Space Space Enter\nwait 0.5\nkey F8\nwait 0.5\n";

// Every sentence, written and said, with its American equivalent worked by
// hand from the definitions (F = 9/5 C + 32; 1 in = 2.54 cm; 1 lb =
// 0.45359237 kg, a German Pfund 500 g and Zentner 50 kg; 1 mi = 1.609344 km;
// 1 US gal = 3.785411784 l; mpg = 235.2146 / (l/100 km); dollars at the
// game's first rate, 0.92 EUR a dollar), rounded as Mesurio's tables round.
struct Reference {
    std::string written;
    std::string spoken;
    std::string american;
    std::string typed;  // the number as a learner types it
    std::string kind;   // the record's
};
const std::vector<Reference> references = {
    {"Draußen sind es -5 °C.", "Draußen sind es minus fünf Grad.", "23 °F", "23", "temperature"},
    {"Heute hat es 30 °C.", "Heute hat es dreißig Grad.", "86 °F", "86", "temperature"},
    {"Im Zimmer sind es 20 °C.", "Im Zimmer sind es zwanzig Grad.", "68 °F", "68", "temperature"},
    {"Das Wasser kocht bei 100 °C.", "Das Wasser kocht bei hundert Grad.", "212 °F", "212", "temperature"},
    {"Ich bin 1,80 m groß.", "Ich bin eins achtzig groß.", "5 ft 11 in", "5 11", "body-height"},
    {"Meine Schwester ist 1,65 m groß.", "Meine Schwester ist eins fünfundsechzig groß.", "5 ft 5 in", "5'5",
     "body-height"},
    {"Das Paket wiegt 2,5 kg.", "Das Paket wiegt zweieinhalb Kilo.", "5.5 lb", "5,5", "weight"},
    {"Ein Pfund Tomaten kostet 2,50 Euro.", "Ein Pfund Tomaten kostet zwei Euro fünfzig.", "1.1 lb", "1.1", "weight"},
    {"Der Sack Kartoffeln wiegt einen Zentner.", "Der Sack Kartoffeln wiegt einen Zentner.", "110.2 lb", "110.2",
     "weight"},
    {"Ein Kilo Äpfel kostet 3,00 Euro.", "Ein Kilo Äpfel kostet drei Euro.", "2.2 lb", "2.2", "weight"},
    {"Das Brötchen kostet 0,99 Euro.", "Das Brötchen kostet neunundneunzig Cent.", "$1.08", "1.08", "euro"},
    {"Die Pizza kostet 12,50 Euro.", "Die Pizza kostet zwölf Euro fünfzig.", "$13.59", "13,59", "euro"},
    {"Der Eintritt kostet 5,00 Euro.", "Der Eintritt kostet fünf Euro.", "$5.43", "5.43", "euro"},
    {"Auf der Autobahn sind 130 km/h empfohlen.", "Auf der Autobahn sind hundertdreißig Stundenkilometer empfohlen.",
     "80.8 mph", "80.8", "speed"},
    {"Hier gilt Tempo 30.", "Hier gilt Tempo dreißig.", "18.6 mph", "18.6", "speed"},
    {"In der Stadt fährt man 50 km/h.", "In der Stadt fährt man fünfzig Stundenkilometer.", "31.1 mph", "31.1",
     "speed"},
    {"Das Auto braucht 6 l auf 100 km.", "Das Auto braucht sechs Liter auf hundert Kilometer.", "39.2 mpg", "39.2",
     "fuel"},
    {"Bis zum See sind es 10 km.", "Bis zum See sind es zehn Kilometer.", "6.2 mi", "6.2", "distance"},
    {"Der Lauf ist 42 km lang.", "Der Lauf ist zweiundvierzig Kilometer lang.", "26.1 mi", "26.1", "distance"},
    {"Der Tank fasst 50 Liter.", "Der Tank fasst fünfzig Liter.", "13.21 gal", "13.21", "liquid-measure"},
};

const Reference* referenceFor(const std::string& sentence) {
    for (const Reference& r : references) {
        if (r.written == sentence || r.spoken == sentence) return &r;
    }
    ADD_FAILURE() << "no reference for \"" << sentence << "\"";
    return nullptr;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
std::string line(const Shot& shot, int row) { return trimmed(cp437ToUtf8(shotText(shot, row, 1, 80))); }

Shot numbered(const HeadlessRun& run, const std::string& name, int number) {
    return loadShot(run.directory / (name + std::to_string(number) + ".png"));
}

// The four answers as the question shows them, after their numbers.
std::vector<std::string> optionsOf(const Shot& shot) {
    std::vector<std::string> options;
    for (int i = 0; i < 4; ++i) {
        const std::string text = trimmed(cp437ToUtf8(shotText(shot, 11 + 2 * i, 28, 26)));
        const std::string number = std::to_string(i + 1) + "  ";
        const std::size_t at = text.find(number);
        options.push_back(at == std::string::npos ? "" : text.substr(at + number.size()));
    }
    return options;
}

struct Game {
    bool heard = false;
    bool typing = false;
    std::string settingKeys() const { return std::string(heard ? "key F7\n" : "") + (typing ? "key F6\n" : ""); }
};

// Answers: the keys typed for each question; "1" for those not given.
HeadlessRun play(const Game& game, const std::vector<std::string>& answers, const std::string& arguments = "") {
    std::string script = toSettings + game.settingKeys() + "key Enter\nwait 1\n";
    for (int q = 1; q <= questions; ++q) {
        const std::size_t i = static_cast<std::size_t>(q - 1);
        const std::string keys = i < answers.size() ? answers[i] : "1";
        script += "shot q" + std::to_string(q) + "\ntype " + keys + "\n";
        if (game.typing) script += "key Enter\n";
        script += "wait 1\nshot a" + std::to_string(q) + "\nkey Space\nwait 1\n";
    }
    return runHeadless(script + "shot card\nkey Enter\nwait 1\n", "2026-12-20 10:15:00.00", arguments);
}

// The sentence of question q: as written on the screen, or as said.
const Reference* askedIn(const HeadlessRun& run, const Game& game, int q) {
    if (!game.heard) return referenceFor(line(numbered(run, "q", q), 6));
    const std::vector<SpeechRow> speech = readSpeech(run.directory);
    if (speech.size() < static_cast<std::size_t>(q)) {
        ADD_FAILURE() << "question " << q << " was not said";
        return nullptr;
    }
    return referenceFor(speech[static_cast<std::size_t>(q - 1)].text);
}

// The right keys of a question: its reference's number typed, or the place
// of its reference among the four.
std::string rightKeys(const HeadlessRun& run, const Game& game, int q, const Reference& reference) {
    if (game.typing) return reference.typed;
    const std::vector<std::string> options = optionsOf(numbered(run, "q", q));
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == reference.american) return std::to_string(i + 1);
    }
    ADD_FAILURE() << "question " << q << ": " << reference.american << " is not among the answers";
    return "1";
}

// Run by run, the keys that answer every question right.
std::vector<std::string> solved(const Game& game) {
    std::vector<std::string> answers;
    for (int runs = 0; answers.size() < static_cast<std::size_t>(questions) && runs < questions; ++runs) {
        const HeadlessRun run = play(game, answers);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        for (int q = static_cast<int>(answers.size()) + 1; q <= questions; ++q) {
            const Reference* asked = askedIn(run, game, q);
            if (asked == nullptr) return answers;
            const std::string keys = rightKeys(run, game, q, *asked);
            answers.push_back(keys);
            // A "1" that was right kept the run on the game being solved.
            if (keys != "1") break;
        }
    }
    return answers;
}

void expectFullMarks(const HeadlessRun& run) {
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(shotText(card, 9, 20, 12), "Richtig:  20");
    EXPECT_EQ(shotText(card, 13, 20, 16), "Ergebnis:  100 %");
}

TEST(MeasuresGame, AGameReadEndsAtFullMarksAndAWrongAnswerShowsTheConversion) {
    const Game read;
    // Every answer "1": the wrong ones are beeped, counted and shown right.
    const HeadlessRun first = play(read, {});
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    int wrongs = 0;
    for (int q = 1; q <= questions; ++q) {
        const Shot question = numbered(first, "q", q);
        const std::string heading = line(question, 2);
        EXPECT_TRUE(heading.starts_with("Wie viel ist das?")) << heading;
        EXPECT_TRUE(heading.ends_with("Frage " + std::to_string(q) + " von 20")) << heading;
        const Reference* asked = referenceFor(line(question, 6));
        ASSERT_NE(asked, nullptr);
        const Shot answer = numbered(first, "a", q);
        if (optionsOf(question)[0] == asked->american) {
            EXPECT_EQ(line(answer, 20), "Richtig!");
        } else {
            ++wrongs;
            EXPECT_EQ(line(answer, 20), "Falsch! Richtig ist " + asked->american + ".");
        }
        // The conversion with a word of sense, whatever the answer.
        EXPECT_NE(line(answer, 21).find(" ≈ " + asked->american + ": "), std::string::npos) << line(answer, 21);
    }
    EXPECT_GT(wrongs, 0);
    int beeps = 0;
    for (const ToneRow& tone : readTones(first.directory)) beeps += tone.kind == "beep";
    EXPECT_EQ(beeps, wrongs);
    EXPECT_EQ(shotText(loadShot(first.directory / "card.png"), 11, 20, 12),
              "Falsch:   " + std::to_string(wrongs) + (wrongs < 10 ? " " : ""));

    expectFullMarks(play(read, solved(read)));
}

// A tap on an answer's line chooses it, as its number does.
TEST(MeasuresGame, ATappedAnswerIsChosen) {
    const Game read;
    const HeadlessRun first = play(read, {});
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    const Reference* asked = referenceFor(line(numbered(first, "q", 1), 6));
    ASSERT_NE(asked, nullptr);
    const int place = std::stoi(rightKeys(first, read, 1, *asked));
    // The middle of the answer's line, on row 11, 13, 15 or 17 of the 8x14 cells.
    const int x = 8 * 34 + 4;
    const int y = 14 * (11 + 2 * (place - 1) - 1) + 7;
    const HeadlessRun tapped = runHeadless(toSettings + "key Enter\nwait 1\ntap " + std::to_string(x) + " " +
                                           std::to_string(y) + "\nwait 1\nshot a1\n");
    ASSERT_EQ(tapped.exitStatus, 0) << tapped.output;
    EXPECT_EQ(line(numbered(tapped, "a", 1), 20), "Richtig!");
}

// f8 opens the game from a table as from the menu; Esc on its panel goes back to Mesurio.
TEST(MeasuresGame, F8InATableOpensTheGame) {
    const HeadlessRun run = runHeadless("wait 3\nkey Space Space Enter\nwait 0.5\nkey Enter\nwait 0.5\nkey F8\nwait 0.5\n"
                                        "shot panel\nkey Esc\nwait 0.5\nshot back\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(line(loadShot(run.directory / "panel.png"), 6), "Einstellungen");
    EXPECT_EQ(shotTextModeText(loadShot(run.directory / "back.png"), 2, 3, 7, 0xAA0000), "Mesurio");
}

TEST(MeasuresGame, AGameHeardEndsAtFullMarks) {
    const Game heard{true, false};
    const HeadlessRun first = play(heard, {});
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(line(numbered(first, "q", 1), 6), "Hör zu!   f7 = noch einmal") << "the sentence is not written";
    EXPECT_EQ(readSpeech(first.directory).size(), static_cast<std::size_t>(questions)) << "one sentence a question";
    expectFullMarks(play(heard, solved(heard)));
}

TEST(MeasuresGame, TypedNumbersAreJudgedWithAPointOrAComma) {
    const Game typing{false, true};
    expectFullMarks(play(typing, solved(typing)));
}

// The record keeps each answer under its category's kind, the kinds its
// practice boxes are kept under too.
TEST(MeasuresGame, TheRecordKeepsAKindPerCategory) {
    RecordFolder folder;
    const std::filesystem::path record = folder.path / "record.sqlite3";
    const Game read;
    const HeadlessRun run = play(read, {}, "--record " + record.string());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    std::vector<std::string> asked;
    for (int q = 1; q <= questions; ++q) {
        const Reference* reference = referenceFor(line(numbered(run, "q", q), 6));
        ASSERT_NE(reference, nullptr);
        asked.push_back(reference->kind);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> kinds;
    sqlite3_stmt* answers = nullptr;
    sqlite3_prepare_v2(db, "SELECT time_kind, mode, game FROM answers ORDER BY id", -1, &answers, nullptr);
    while (answers != nullptr && sqlite3_step(answers) == SQLITE_ROW) {
        kinds.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(answers, 0)));
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(answers, 1)), "read");
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(answers, 2)), "measures");
    }
    sqlite3_finalize(answers);
    std::map<std::string, int> boxes;
    sqlite3_stmt* practice = nullptr;
    sqlite3_prepare_v2(db, "SELECT time_kind, box FROM practice_boxes WHERE game = 'measures'", -1, &practice, nullptr);
    while (practice != nullptr && sqlite3_step(practice) == SQLITE_ROW) {
        boxes[reinterpret_cast<const char*>(sqlite3_column_text(practice, 0))] = sqlite3_column_int(practice, 1);
    }
    sqlite3_finalize(practice);
    sqlite3_stmt* games = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM games WHERE game = 'measures' AND completed = 1", -1, &games, nullptr);
    ASSERT_EQ(sqlite3_step(games), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(games, 0), 1);
    sqlite3_finalize(games);
    sqlite3_close(db);
    EXPECT_EQ(kinds, asked);
    for (const std::string& kind : asked) EXPECT_TRUE(boxes.contains(kind)) << kind;
}

// After an answer any key goes on and Esc ends the game with that answer
// counted, as in every game.
TEST(MeasuresGame, EscAfterAnAnswerEndsTheGameWithItCounted) {
    const std::string script = toSettings + "key Enter\nwait 1\ntype 1\nwait 1\nkey x\nwait 1\ntype 1\nwait 1\n"
                               "shot second\nkey Esc\nwait 1\nshot card\nkey Enter\nwait 1\n";
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:15:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(line(loadShot(run.directory / "second.png"), 2).ends_with("Frage 2 von 20"));
    const Shot card = loadShot(run.directory / "card.png");
    const int right = std::stoi(shotText(card, 9, 30, 3));
    const int wrong = std::stoi(shotText(card, 11, 30, 3));
    EXPECT_EQ(right + wrong, 2) << cp437ToUtf8(shotText(card, 9, 20, 14)) << " / " << cp437ToUtf8(shotText(card, 11, 20, 14));
}

}  // namespace
}  // namespace quendolin::testing
