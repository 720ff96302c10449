// SPDX-License-Identifier: GPL-3.0-or-later
// Whole quizzes run by the real program headless with --record, typed and
// chosen, in each Sprechweise: answered in other correct forms at 100 %,
// and with one wrong letter or word in every question. The report card, the
// score box under it, the record (read back with SQLite) and the progress
// report count the same answers. The expected German comes from the
// references of support/time_forms.h; the times a game asks are read off
// its screens.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "device/display.h"
#include "support/headless_run.h"
#include "support/record_folder.h"
#include "support/time_forms.h"

namespace quendolin::testing {
namespace {

constexpr const char* startTime = "2026-12-20 10:16:00.00";
constexpr int questions = 20;

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = shotText(shot, row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

struct Time {
    int hour;  // as the digits show it
    int minute;
};

std::optional<Time> shownTime(const Shot& shot) {
    const std::string digits = textAt(shot, 2, 62, 8);
    const std::size_t dot = digits.find('.');
    if (dot == std::string::npos) return std::nullopt;
    return Time{std::stoi(digits.substr(0, dot)), std::stoi(digits.substr(dot + 1))};
}

enum class Mode { typing, choosing };

// Menu, clock screen, f9 for the Sprechweise (the same time passes for each,
// so that every game seeds its questions alike), f10; "Alle Minuten", the
// 12-hour clock for typing and the 24-hour clock for choosing.
std::string quizStart(Mode mode, Sprechweise sprechweise) {
    std::string script = "key Enter\nwait 5\n";
    for (int press = 0; press < 2; ++press) {
        script += press < static_cast<int>(sprechweise) ? "key F9\nwait 0.3\n" : "wait 0.3\n";
    }
    script += "key F10\nwait 1\n";
    const std::vector<std::string> panel =
        mode == Mode::typing
            ? std::vector<std::string>{"x", "x", "x", "x", "x", "Enter", "x", "Enter", "x", "Enter"}
            : std::vector<std::string>{"x", "x", "x", "x", "x", "Enter", "x", "x", "Enter", "x", "x", "Enter"};
    for (const std::string& key : panel) script += "key " + key + "\nwait 0.2\n";
    return script + "wait 0.5\n";
}

Sprechweise nextOf(Sprechweise s) { return allSprechweisen[(static_cast<std::size_t>(s) + 1) % 3]; }

// Deutsche Welle: a count of five may go with "Minuten" or without ("fünf
// (Minuten) nach zwölf", "fünf (Minuten) vor halb eins").
std::string minutenSaidOrLeftOut(const std::string& sentence) {
    for (const char* count : {"fünf ", "zehn ", "zwanzig ", "fünfundzwanzig "}) {
        const std::string c(count);
        if (!sentence.starts_with(c)) continue;
        const std::string rest = sentence.substr(c.size());
        if (rest.starts_with("Minuten ")) return c + rest.substr(8);
        if (rest.starts_with("nach ") || rest.starts_with("vor ")) return c + "Minuten " + rest;
    }
    return sentence;
}

// The words a question is answered with, in UTF-8: the official sentence
// (on the 12-hour clock as the digits show it or with the hour less twelve,
// both official), then the colloquial one.
struct Answer {
    std::string official;
    std::string colloquial;
};

// The model answer: the official sentence as the clock writes it, the
// colloquial one in the chosen Sprechweise.
Answer modelAnswer(Time time, Sprechweise sprechweise, bool twelveHour) {
    const int officialHour = twelveHour && time.hour > 12 ? time.hour - 12 : time.hour;
    return {referenceOfficial(officialHour, time.minute), referenceColloquial(sprechweise, time.hour, time.minute)};
}

// Another right answer: the digits' hour on the 12-hour clock, the next
// Sprechweise's sentence, every third with "Minuten" said or left out, "eins"
// for "ein Uhr".
Answer otherAnswer(Time time, Sprechweise sprechweise, int question) {
    Answer answer{referenceOfficial(time.hour, time.minute),
                  referenceColloquial(nextOf(sprechweise), time.hour, time.minute)};
    if (question % 3 == 0) answer.colloquial = minutenSaidOrLeftOut(answer.colloquial);
    if (answer.colloquial == "ein Uhr") answer.colloquial = "eins";
    return answer;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The letters a learner types (blanks are never typed); the colloquial
// sentence begins with a capital now and then, which is right.
std::string typedLetters(const Answer& answer, bool capital) {
    std::string colloquial = answer.colloquial;
    if (capital && colloquial[0] >= 'a' && colloquial[0] <= 'z') colloquial[0] = static_cast<char>(colloquial[0] - 32);
    std::string letters = answer.official + colloquial;
    std::erase(letters, ' ');
    return letters;
}

int letterCount(const std::string& utf8) {
    return static_cast<int>(decodeUtf8(utf8).value_or(std::u32string()).size());
}

// What the games' figures came to: the card, the box under it, the record
// and the progress report.
struct Figures {
    std::string cardRight, cardWrong, cardPercent, verdict, boxRight, boxWrong;
    int recordRight = -1, recordWrong = -1, recordPercent = -1, recordGrade = -1, letterPercent = -1;
    int answersRight = 0, answersWrong = 0;  // rows of the record
    int csvRight = 0, csvWrong = 0;          // lines of the CSV report
    std::string pdfLine;
};

Figures figuresOf(const HeadlessRun& run, const std::filesystem::path& record) {
    Figures f;
    const Shot card = loadShot(run.directory / "card.png");
    f.cardRight = textAt(card, 9, 20, 12);
    f.cardWrong = textAt(card, 11, 20, 12);
    f.cardPercent = textAt(card, 13, 20, 17);
    f.verdict = textAt(card, 9, 40, 26);
    f.boxRight = textAt(card, 21, 10, 3);
    f.boxWrong = textAt(card, 21, 21, 3);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* games = nullptr;
        sqlite3_prepare_v2(db, "SELECT right_count, wrong_count, percent, grade, letter_percent FROM games", -1, &games,
                           nullptr);
        if (games != nullptr && sqlite3_step(games) == SQLITE_ROW) {
            f.recordRight = sqlite3_column_int(games, 0);
            f.recordWrong = sqlite3_column_int(games, 1);
            f.recordPercent = sqlite3_column_int(games, 2);
            f.recordGrade = sqlite3_column_int(games, 3);
            f.letterPercent = sqlite3_column_int(games, 4);
        }
        sqlite3_finalize(games);
        sqlite3_stmt* answers = nullptr;
        sqlite3_prepare_v2(db, "SELECT right FROM answers", -1, &answers, nullptr);
        while (answers != nullptr && sqlite3_step(answers) == SQLITE_ROW) {
            ++(sqlite3_column_int(answers, 0) == 1 ? f.answersRight : f.answersWrong);
        }
        sqlite3_finalize(answers);
    }
    sqlite3_close(db);
    const auto report = [&](const char* name) {
        const std::filesystem::path out = record.parent_path() / name;
        const CommandRun made = runCommand(std::string("'") + QUENDOLIN_BINARY + "' --record '" + record.string() +
                                           "' --progress-report --out '" + out.string() + "' 2>&1");
        EXPECT_EQ(made.exitStatus, 0) << made.output;
        return out;
    };
    std::ifstream csv(report("report.csv"));
    std::string line;
    std::getline(csv, line);
    const std::vector<std::string> header = [&] {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
        return fields;
    }();
    const auto rightColumn =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), "right") - header.begin());
    while (std::getline(csv, line)) {
        // Fields split at commas outside quotes (the German names of some
        // kinds hold one).
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        if (rightColumn < fields.size()) ++(fields[rightColumn] == "1" ? f.csvRight : f.csvWrong);
    }
    const std::filesystem::path pdf = report("report.pdf");
    const std::string text = runCommand("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>&1").output;
    // The game's line: "17 richtig, 3 falsch: 85 %".
    const std::size_t at = text.find(" richtig, ");
    if (at != std::string::npos) {
        std::size_t begin = at;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
        f.pdfLine = text.substr(begin, text.find('\n', at) - begin);
        while (!f.pdfLine.empty() && std::isspace(static_cast<unsigned char>(f.pdfLine.back()))) f.pdfLine.pop_back();
    }
    return f;
}

void expectFigures(const Figures& f, int right, int percent, const std::string& verdict) {
    const int wrong = questions - right;
    EXPECT_EQ(f.cardRight, "Richtig: " + Display::formatNumber(right));
    EXPECT_EQ(f.cardWrong, "Falsch:  " + Display::formatNumber(wrong));
    EXPECT_EQ(f.cardPercent, "Ergebnis: " + Display::formatNumber(percent) + " %");
    EXPECT_EQ(cp437ToUtf8(f.verdict), verdict);
    EXPECT_EQ(f.boxRight, Display::formatNumber(right)) << "the score box under the card";
    EXPECT_EQ(f.boxWrong, Display::formatNumber(wrong)) << "the score box under the card";
    EXPECT_EQ(f.recordRight, right);
    EXPECT_EQ(f.recordWrong, wrong);
    EXPECT_EQ(f.recordPercent, percent);
    EXPECT_EQ(f.answersRight, right);
    EXPECT_EQ(f.answersWrong, wrong);
    EXPECT_EQ(f.csvRight, right);
    EXPECT_EQ(f.csvWrong, wrong);
    EXPECT_EQ(f.pdfLine, std::to_string(right) + " richtig, " + std::to_string(wrong) +
                             " falsch: " + std::to_string(percent) + " %");
}

HeadlessRun recordedRun(const std::string& script, const std::filesystem::path& record) {
    HeadlessRun run = runHeadless(script, startTime, "--record '" + record.string() + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return run;
}

// The typed quiz's times, each read off the screen once the ones before it
// are answered: typing draws nothing at random but the times.
std::vector<Time> typedQuizTimes() {
    std::vector<Time> times;
    std::string script = quizStart(Mode::typing, Sprechweise::lehrbuch);
    for (int q = 1; q <= questions; ++q) {
        const HeadlessRun run = runHeadless(script + "shot q\n", startTime);
        const Shot shot = loadShot(run.directory / "q.png");
        EXPECT_EQ(textAt(shot, 8, 56, 8), "Es ist *") << "question " << q;
        const std::optional<Time> time = shownTime(shot);
        if (!time) {
            ADD_FAILURE() << "no time in question " << q;
            return times;
        }
        times.push_back(*time);
        script += "type " + typedLetters(modelAnswer(*time, Sprechweise::lehrbuch, true), false) + "\nwait 4.5\n";
    }
    return times;
}

TEST(HeadlessQuiz, TypedInEachSprechweiseAllOtherRightFormsCountAndOneWrongLetterCostsTheAnswer) {
    const std::vector<Time> times = typedQuizTimes();
    ASSERT_EQ(times.size(), static_cast<std::size_t>(questions));
    for (Sprechweise sprechweise : allSprechweisen) {
        SCOPED_TRACE(sprechweiseWord(sprechweise));
        RecordFolder folder;
        const auto record = folder.path / "record.sqlite3";
        std::string script = quizStart(Mode::typing, sprechweise);
        std::vector<bool> otherForm;
        for (int q = 1; q <= questions; ++q) {
            const Time time = times[static_cast<std::size_t>(q - 1)];
            const Answer typed = otherAnswer(time, sprechweise, q);
            const Answer model = modelAnswer(time, sprechweise, true);
            otherForm.push_back(typed.official != model.official || typed.colloquial != model.colloquial);
            script += "type " + typedLetters(typed, q % 4 == 1) + "\nwait 0.5\n";
            script += "shot also" + std::to_string(q) + "\nwait 4\n";
        }
        const HeadlessRun run = recordedRun(script + "wait 5\nshot card\n", record);
        for (int q = 1; q <= questions; ++q) {
            const Shot shot = loadShot(run.directory / ("also" + std::to_string(q) + ".png"));
            EXPECT_EQ(textAt(shot, 25, 2, 14) == "Auch richtig (", otherForm[static_cast<std::size_t>(q - 1)])
                << "another right form is said to be right too, question " << q;
        }
        EXPECT_GE(std::count(otherForm.begin(), otherForm.end(), true), 5);
        const Figures f = figuresOf(run, record);
        expectFigures(f, questions, 100, "Ausgezeichnet!");
        EXPECT_EQ(f.recordGrade, 1);
        EXPECT_EQ(f.letterPercent, 100);
    }

    // Alltag, with a wrong letter before each answer: no answer is right.
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    std::string script = quizStart(Mode::typing, Sprechweise::alltag);
    int letters = 0;
    for (const Time& time : times) {
        const std::string typed = typedLetters(modelAnswer(time, Sprechweise::alltag, true), false);
        letters += letterCount(typed);
        script += "type q" + typed + "\nwait 2\n";
    }
    const HeadlessRun run = recordedRun(script + "wait 5\nshot card\n", record);
    const Figures f = figuresOf(run, record);
    expectFigures(f, 0, 0, "Übung macht den Meister!");
    EXPECT_EQ(f.recordGrade, 5);
    EXPECT_EQ(f.letterPercent, (200 * letters + letters + questions) / (2 * (letters + questions)))
        << "the share of right letters, kept under its own name";
}

// What a chosen question shows: the time and the list's words in reading
// order, the order the cursor goes.
struct ChosenQuestion {
    Time time;
    std::vector<std::string> list;  // code page 437
};

std::vector<std::string> listWords(const Shot& shot) {
    std::vector<std::string> words;
    for (int row = 5; row <= 17; row += 2) {
        std::istringstream in(shotText(shot, row, 2, 19));
        for (std::string word; in >> word;) words.push_back(word);
    }
    return words;
}

// Blind: Enter on every entry in turn until the game is over; the shots show
// each question's time and list.
std::vector<ChosenQuestion> chosenQuizQuestions(Sprechweise sprechweise) {
    constexpr int turns = 2400;
    constexpr int turnsPerShot = 4;
    std::string script = quizStart(Mode::choosing, sprechweise);
    for (int i = 1; i <= turns; ++i) {
        script += "key Enter\nwait 0.15\nkey x\nwait 0.15\n";
        if (i % turnsPerShot == 0) script += "shot s" + std::to_string(i) + "\n";
    }
    const HeadlessRun run = runHeadless(script, startTime);
    std::vector<ChosenQuestion> seen;
    for (int i = turnsPerShot; i <= turns; i += turnsPerShot) {
        const Shot shot = loadShot(run.directory / ("s" + std::to_string(i) + ".png"));
        if (shot.empty() || textAt(shot, 20, 52, 16) != "Antwort:  w\x84hlen") break;
        const std::optional<Time> time = shownTime(shot);
        if (!time) continue;
        if (!seen.empty() && seen.back().time.hour == time->hour && seen.back().time.minute == time->minute) continue;
        seen.push_back({*time, listWords(shot)});
    }
    // Hundreds of shots: they go once read.
    std::filesystem::remove_all(run.directory.parent_path());
    return seen;
}

// Keys that take the cursor to each word and choose it; the cursor starts on
// the first entry in every question and stays where a word was chosen.
std::string choosingKeys(const ChosenQuestion& question, const std::vector<std::string>& words) {
    std::string script;
    std::size_t cursor = 0;
    for (const std::string& utf8 : words) {
        const std::string word = cp437Of(utf8);
        std::string line = "key";
        for (std::size_t moves = 0; question.list[cursor] != word; ++moves) {
            if (moves > question.list.size()) {
                ADD_FAILURE() << utf8 << " is not in the list at " << question.time.hour << "." << question.time.minute;
                return script;
            }
            cursor = (cursor + 1) % question.list.size();
            line += " x";
        }
        script += line + " Enter\nwait 0.1\n";
    }
    return script;
}

std::vector<std::string> answerWords(const Answer& answer) {
    std::vector<std::string> words = wordsOf(answer.official);
    for (const std::string& word : wordsOf(answer.colloquial)) words.push_back(word);
    return words;
}

TEST(HeadlessQuiz, ChosenInEachSprechweiseAllOtherRightFormsCountAndOneWrongWordCostsTheAnswer) {
    for (Sprechweise sprechweise : allSprechweisen) {
        SCOPED_TRACE(sprechweiseWord(sprechweise));
        const std::vector<ChosenQuestion> seen = chosenQuizQuestions(sprechweise);
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(questions)) << "every question seen once";
        RecordFolder folder;
        const auto record = folder.path / "record.sqlite3";
        std::string script = quizStart(Mode::choosing, sprechweise);
        for (int q = 1; q <= questions; ++q) {
            const ChosenQuestion& question = seen[static_cast<std::size_t>(q - 1)];
            script += choosingKeys(question, answerWords(otherAnswer(question.time, sprechweise, q))) + "wait 4.5\n";
        }
        const HeadlessRun run = recordedRun(script + "wait 5\nshot card\n", record);
        const Figures f = figuresOf(run, record);
        expectFigures(f, questions, 100, "Ausgezeichnet!");
        EXPECT_EQ(f.letterPercent, 100);
        if (sprechweise != Sprechweise::suedOst) continue;

        // "Uhr", the first entry, chosen for the hour first: no answer is right.
        RecordFolder wrongFolder;
        const auto wrongRecord = wrongFolder.path / "record.sqlite3";
        std::string wrong = quizStart(Mode::choosing, sprechweise);
        int words = 0;
        for (const ChosenQuestion& question : seen) {
            const std::vector<std::string> model = answerWords(modelAnswer(question.time, sprechweise, false));
            words += static_cast<int>(model.size());
            wrong += "key Enter\nwait 0.1\n" + choosingKeys(question, model) + "wait 2\n";
        }
        const HeadlessRun wrongRun = recordedRun(wrong + "wait 5\nshot card\n", wrongRecord);
        const Figures w = figuresOf(wrongRun, wrongRecord);
        expectFigures(w, 0, 0, "Übung macht den Meister!");
        EXPECT_EQ(w.letterPercent, (200 * words + words + questions) / (2 * (words + questions)));
    }
}

}  // namespace
}  // namespace quendolin::testing
