// SPDX-License-Identifier: GPL-3.0-or-later
// "Finde den Tag!" played through the real headless suite: a first run
// answers every question with the highlight where it starts and records what
// was asked (written on the sheet, or said in speech.tsv); the draws repeat,
// so a second run answers from that record and must end at 100 %.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calendar_game/find_the_day.h"
#include "device/cp437.h"
#include "support/headless_run.h"
#include "support/record_folder.h"

namespace quendolin::testing {
namespace {

constexpr int questions = 20;
// 20 December 2026: the sheet of December, the start month of a game.
const std::string start = "2026-12-20 10:15:00.00";
const std::string toSettings = "wait 3.5\nkey Space Enter\nwait 7\nkey F8\nwait 0.5\n";
// The same with the calendar's week turned to start on Sonntag first.
const std::string toSettingsFromSonntag = "wait 3.5\nkey Space Enter\nwait 7\nkey F9\nwait 0.5\nkey F8\nwait 0.5\n";

const std::array<std::string, 12> monthNames = {"Januar", "Februar", "März",  "April",   "Mai",      "Juni",
                                                "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// From Sunday, as std::chrono counts them.
const std::array<std::string, 7> weekdayNames = {"Sonntag",  "Montag",  "Dienstag", "Mittwoch",
                                                 "Donnerstag", "Freitag", "Samstag"};

// Every form of the ordinals 1-31 in the reference table ("dritte", "dritten").
std::map<std::string, int> ordinalWords() {
    std::ifstream in(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/date_forms.tsv");
    std::map<std::string, int> words;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, number, form;
        std::getline(fields, kind, '\t');
        std::getline(fields, number, '\t');
        if (kind != "day") continue;
        while (std::getline(fields, form, '\t')) words[form.substr(form.find(' ') + 1)] = std::stoi(number);
    }
    return words;
}

std::vector<std::string> wordsOf(const std::string& sentence) {
    std::vector<std::string> words;
    std::istringstream in(sentence);
    for (std::string word; in >> word;) {
        while (!word.empty() && (word.back() == '.' || word.back() == '?' || word.back() == ',')) word.pop_back();
        words.push_back(word);
    }
    return words;
}

int monthNumber(const std::string& name) {
    for (std::size_t i = 0; i < monthNames.size(); ++i) {
        if (monthNames[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

struct Asked {
    int day = 0;
    int month = 0;
    int year = 0;
};

// A day in words followed by its month: "am dreiundzwanzigsten März".
Asked dayInWords(const std::string& sentence) {
    static const std::map<std::string, int> ordinals = ordinalWords();
    const std::vector<std::string> words = wordsOf(sentence);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const auto ordinal = ordinals.find(words[i]);
        if (ordinal != ordinals.end() && monthNumber(words[i + 1]) != 0) {
            return {ordinal->second, monthNumber(words[i + 1]), 0};
        }
    }
    ADD_FAILURE() << "no date in \"" << sentence << "\"";
    return {};
}

// "Welcher Wochentag ist der 3. Oktober 1990?"
Asked dateInDigits(const std::string& sentence) {
    const std::vector<std::string> words = wordsOf(sentence);
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (monthNumber(words[i + 1]) != 0) return {std::stoi(words[i]), monthNumber(words[i + 1]), std::stoi(words[i + 2])};
    }
    ADD_FAILURE() << "no date in \"" << sentence << "\"";
    return {};
}

std::chrono::year_month_day dateOf(const Asked& asked) {
    return std::chrono::year{asked.year} / asked.month / asked.day;
}
// The sheet's columns: 1 Monday ... 7 Sunday, as German calendars have
// them, or 1 Sunday ... 7 Saturday.
int columnOf(const Asked& asked, bool fromSunday = false) {
    const int sunday0 = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{dateOf(asked)}}.c_encoding());
    return fromSunday ? sunday0 + 1 : (sunday0 + 6) % 7 + 1;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
// A line of the question panel, UTF-8: the question on row 23, the
// judgement on 24, the call for a key on 25.
std::string panelLine(const Shot& shot, int row) { return trimmed(cp437ToUtf8(shotText(shot, row, 26, 51))); }
// The heading row beside the month: the game's name at its left, the
// question's number at its right.
std::string headingLeft(const Shot& shot) { return shotText(shot, 3, 6, 14); }
std::string headingRight(const Shot& shot) { return trimmed(shotText(shot, 3, 59, 15)); }
std::string questionCount(int q) { return "Frage " + std::to_string(q) + " von 20"; }

// NAME + number + ".png" in a run's folder.
Shot numberedShot(const HeadlessRun& run, std::string name, int number) {
    name += std::to_string(number);
    name += ".png";
    return loadShot(run.directory / name);
}

std::string repeated(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += " " + key;
    return keys.empty() ? "" : "key" + keys + "\n";
}

// Every question answered at once with the highlight where it starts, a
// shot of each question and of each answer.
std::string firstRunScript(const std::string& settingKeys) {
    std::string script = toSettings + settingKeys + "key Enter\nwait 1\n";
    for (int q = 1; q <= questions; ++q) {
        script += "shot q" + std::to_string(q) + "\nkey Enter\nwait 1.5\nshot a" + std::to_string(q) +
                  "\nkey Space\nwait 1.5\n";
    }
    return script + "shot card\n";
}

// The day's highlight starts on the 1st; Down goes a week on, Right a day.
std::string dayKeys(int day) { return repeated("Down", (day - 1) / 7) + repeated("Right", (day - 1) % 7); }

// A shot of the first answer while its cuckoo calls.
std::string secondRunScript(const std::string& settingKeys, const std::vector<std::string>& answers,
                            const std::string& opening = toSettings) {
    std::string script = opening + settingKeys + "key Enter\nwait 1\n";
    for (const std::string& keys : answers) {
        script += keys + "key Enter\nwait 0.3\n";
        if (&keys == &answers.front()) script += "shot right1\n";
        script += "wait 1.7\n";
    }
    return script + "shot card\n";
}

void expectFullMarks(const HeadlessRun& run) {
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot card = loadShot(run.directory / "card.png");
    EXPECT_EQ(shotText(card, 9, 20, 12), "Richtig:  20");
    EXPECT_EQ(shotText(card, 13, 20, 16), "Ergebnis:  100 %");
    EXPECT_EQ(shotText(card, 9, 40, 14), "Ausgezeichnet!");
}

TEST(FindTheDay, AGameReadFromTheSheetEndsAtFullMarksAndAWrongAnswerShowsTheRightDay) {
    const HeadlessRun first = runHeadless(firstRunScript(""), start);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    std::vector<std::string> answers;
    int wrongs = 0;
    bool wrongSeen = false;
    for (int q = 1; q <= questions; ++q) {
        const Shot shot = numberedShot(first, "q", q);
        ASSERT_FALSE(shot.empty());
        EXPECT_EQ(headingLeft(shot), "Finde den Tag!");
        EXPECT_EQ(headingRight(shot), questionCount(q));
        EXPECT_EQ(panelLine(shot, 25), "");
        Asked asked = dayInWords(panelLine(shot, 23));
        asked.year = 2026;
        answers.push_back(dayKeys(asked.day));
        if (asked.day == 1) continue;
        ++wrongs;
        if (wrongSeen) continue;
        // The first wrong answer: the asked day comes into view, blue, with its
        // sentence, and the call for a key under it, as in the clock's games.
        wrongSeen = true;
        const Shot answer = numberedShot(first, "a", q);
        const int column = columnOf(asked);
        const int firstColumn = columnOf({1, asked.month, 2026});
        const int week = (firstColumn - 1 + asked.day - 1) / 7 + 1;
        EXPECT_EQ(answer.at(88 * column - 73, 42 * (week - 1) + 88), 0x0000AAu) << "the asked day's cell";
        EXPECT_EQ(answer.at(88 * column - 73, 52), 0x0000AAu) << "its weekday";
        EXPECT_EQ(panelLine(answer, 24), "Falsch! Am " + weekdayNames[static_cast<std::size_t>(column % 7)] + ", dem " +
                                             std::to_string(asked.day) + ". " +
                                             monthNames[static_cast<std::size_t>(asked.month - 1)] + " 2026.");
        EXPECT_EQ(panelLine(answer, 25), "Drück auf eine Taste, bitte!");
        std::map<std::uint32_t, int> callInk;
        for (int y = 14 * 24; y < 14 * 25; ++y)
            for (int x = 8 * 25; x < 8 * 76; ++x) ++callInk[answer.at(x, y)];
        EXPECT_GT(callInk[0xFFFFFF], 0) << "the call in white, as the clock's games write it";
        EXPECT_EQ(callInk.size(), 2u) << "white on black";
    }
    EXPECT_TRUE(wrongSeen);
    int beeps = 0;
    for (const ToneRow& tone : readTones(first.directory)) beeps += tone.kind == "beep";
    EXPECT_EQ(beeps, wrongs) << "a beep for each wrong answer";
    EXPECT_EQ(shotText(loadShot(first.directory / "card.png"), 11, 20, 12),
              "Falsch:   " + std::to_string(wrongs) + (wrongs < 10 ? " " : ""));

    const HeadlessRun second = runHeadless(secondRunScript("", answers), start);
    expectFullMarks(second);
    // The judgement on the panel's middle band, with a band under it.
    const Shot right = loadShot(second.directory / "right1.png");
    EXPECT_EQ(panelLine(right, 24), "Richtig!");
    EXPECT_EQ(panelLine(right, 25), "");
}

TEST(FindTheDay, AGameHeardWithTheMonthToFindEndsAtFullMarks) {
    const std::string heardAndMonthToFind = "key F7 F5\n";
    const HeadlessRun first = runHeadless(firstRunScript(heardAndMonthToFind), start);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(panelLine(loadShot(first.directory / "q1.png"), 23), "Hör zu!   f7 = noch einmal")
        << "the date is not written";
    const std::vector<SpeechRow> speech = readSpeech(first.directory);
    ASSERT_EQ(speech.size(), static_cast<std::size_t>(questions)) << "one sentence a question";
    std::vector<std::string> answers;
    for (const SpeechRow& row : speech) {
        const Asked asked = dayInWords(row.text);
        // The sheet starts at December; PgUp goes a month back.
        answers.push_back(repeated("PgUp", 12 - asked.month) + dayKeys(asked.day));
    }
    const HeadlessRun second = runHeadless(secondRunScript(heardAndMonthToFind, answers), start);
    expectFullMarks(second);
    EXPECT_EQ(readSpeech(second.directory).size(), static_cast<std::size_t>(questions));
}

// The highlight starts on the week's first day, column 1: Montag, or
// Sonntag once f9 on the calendar has turned the week.
TEST(FindTheDay, TheWeekdayRoundIsAnsweredByTheColumnOfTheCalendarsWeek) {
    const std::string weekdays = "key F6\n";
    for (const bool fromSunday : {false, true}) {
        const std::string opening = fromSunday ? toSettingsFromSonntag : toSettings;
        std::string script = opening + weekdays + "key Enter\nwait 1\n";
        for (int q = 1; q <= questions; ++q) script += "shot q" + std::to_string(q) + "\nkey Enter\nwait 1.5\nkey Space\nwait 1.5\n";
        const HeadlessRun first = runHeadless(script, start);
        ASSERT_EQ(first.exitStatus, 0) << first.output;
        // The last header cell names the week's last day.
        EXPECT_EQ(shotText(loadShot(first.directory / "q1.png"), 5, 69, 9), fromSunday ? " Samstag " : "  Sonntag");
        std::vector<std::string> answers;
        for (int q = 1; q <= questions; ++q) {
            const std::string question = panelLine(numberedShot(first, "q", q), 23);
            ASSERT_EQ(question.rfind("Welcher Wochentag ist der ", 0), 0u) << question;
            const Asked asked = dateInDigits(question);
            EXPECT_TRUE(dateOf(asked).ok()) << question;
            answers.push_back(repeated("Right", columnOf(asked, fromSunday) - 1));
        }
        expectFullMarks(runHeadless(secondRunScript(weekdays, answers, opening), start));
    }
}

// The sentences fit the question panel's band for every day and month.
TEST(FindTheDay, EveryQuestionFitsTheQuestionPanel) {
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            for (std::size_t pattern = 0; pattern < questionPatternCount(); ++pattern) {
                const DayQuestion question{std::chrono::year{2000} / month / day, pattern};
                EXPECT_LE(writtenQuestion(question, RoundKind::findDay).size(), 51u) << day << "." << month;
                EXPECT_LE(writtenQuestion(question, RoundKind::findWeekday).size(), 51u) << day << "." << month;
            }
        }
    }
}

// Pointing, in the cells of 8x14 pixels: the day legend's arrows stand in
// columns 2, 4, 6 and 8 of row 1, "Enter Antwort" in 18-30, "f7 Vorlesen" in
// 36-46; a day cell or a header cell of column c spans x 88c-78 to 88c+10.
std::string tapAt(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
int cellCentreX(int column) { return 88 * column - 34; }

// Odd questions are answered by a tap on the day, even ones with the
// legend's arrows and its Enter; a tap on a cell's line, between two
// entries, or pressed on one day and let go on another answers nothing.
TEST(FindTheDay, TappedDaysAndLegendEntriesAnswerAsTheKeysDo) {
    const HeadlessRun first = runHeadless(firstRunScript(""), start);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    std::vector<std::string> answers;
    for (int q = 1; q <= questions; ++q) {
        const Asked asked = dayInWords(panelLine(numberedShot(first, "q", q), 23));
        // The month is given: the sheet shows the asked month of 2026.
        const int firstColumn = columnOf({1, asked.month, 2026});
        const int index = firstColumn - 1 + asked.day - 1;
        const int week = index / 7 + 1, column = index % 7 + 1;
        std::string keys;
        if (q == 1) keys += tapAt(88 * column - 78, 42 * week + 60) + tapAt(cellCentreX(column), 42 * week + 44) +
                            tapAt(260, 7) + "drag 98 150 200 150\n";
        if (q % 2 == 1) {
            keys += tapAt(cellCentreX(column), 42 * week + 65);
        } else {
            for (int i = 0; i < (asked.day - 1) / 7; ++i) keys += tapAt(59, 7);
            for (int i = 0; i < (asked.day - 1) % 7; ++i) keys += tapAt(27, 7);
            if (q == 2) keys += tapAt(300, 7);
            keys += tapAt(180, 7);
        }
        answers.push_back(keys);
    }
    std::string script = toSettings + "key Enter\nwait 1\n";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        script += answers[i] + "wait 2\n";
        if (i == 0) script += "shot after1\n";
    }
    const HeadlessRun second = runHeadless(script + "shot card\n", start);
    expectFullMarks(second);
    EXPECT_EQ(headingRight(loadShot(second.directory / "after1.png")), questionCount(2))
        << "the first question answered once";
    EXPECT_EQ(readSpeech(second.directory).size(), 1u) << "f7 Vorlesen, tapped once";
}

// The settings panel's lines are their keys and its legend starts; in the
// weekday round a tap on a header cell answers, and after a wrong answer a
// tap anywhere goes on.
TEST(FindTheDay, TheWeekdayRoundIsAnsweredByTappedHeaderCells) {
    // Row 12 is f6's line (y 154-167) in columns 22-55, the panel's inside
    // right of it is no entry, "Enter = Start" is columns 22-34 of row 14
    // (y 182-195).
    const std::string tappedWeekdays = tapAt(300, 160) + tapAt(470, 160) + tapAt(150, 160);
    std::string firstScript = toSettings + tappedWeekdays + tapAt(180, 188) + "wait 1\n";
    for (int q = 1; q <= questions; ++q) {
        firstScript += "shot q" + std::to_string(q) + "\nkey Enter\nwait 1.5\n" + tapAt(639, 349) + "wait 1.5\n";
    }
    const HeadlessRun first = runHeadless(firstScript + "shot card\n", start);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    std::string script = toSettings + tappedWeekdays + tapAt(180, 188) + "wait 1\n";
    for (int q = 1; q <= questions; ++q) {
        const std::string question = panelLine(numberedShot(first, "q", q), 23);
        ASSERT_EQ(question.rfind("Welcher Wochentag ist der ", 0), 0u) << "question " << q << ": " << question;
        const int column = columnOf(dateInDigits(question));
        // The header's own lines (y 50 and 78, x 88c-78) and a day cell below choose nothing.
        if (q == 1) script += tapAt(cellCentreX(column), 50) + tapAt(88 * column - 78, 64) + tapAt(cellCentreX(column), 120);
        script += tapAt(cellCentreX(column), 64) + "wait 2\n";
    }
    expectFullMarks(runHeadless(script + "shot card\n", start));
}

// "ESC = zurück" on the panel (columns 45-56 of row 14) leaves for the sheet.
TEST(FindTheDay, ThePanelsEscEntryGoesBack) {
    const HeadlessRun run = runHeadless(toSettings + tapAt(400, 188) + "wait 0.5\nshot back\n", start);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(panelLine(loadShot(run.directory / "back.png"), 24), "Sonntag, der 20. Dezember 2026");
}

// The record's rows as texts (NULL as "NULL"), read with SQLite itself.
std::vector<std::vector<std::string>> recordRows(const std::filesystem::path& record, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << record;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* text = sqlite3_column_text(statement, c);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The record's name of each sentence's kind, by the words it starts with.
std::string sentenceKind(const std::string& sentence) {
    static const std::array<std::pair<std::string, std::string>, 5> kinds = {{{"Wir treffen uns am ", "meet-am"},
                                                                              {"Sie kommt am ", "back-am"},
                                                                              {"Heute ist der ", "today-der"},
                                                                              {"Wir haben heute den ", "today-den"},
                                                                              {"Der Brief ist vom ", "letter-vom"}}};
    for (const auto& [start, kind] : kinds) {
        if (sentence.rfind(start, 0) == 0) return kind;
    }
    ADD_FAILURE() << "no kind for \"" << sentence << "\"";
    return {};
}

std::string isoDate(const Asked& asked) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", asked.year, asked.month, asked.day);
    return text;
}

// A whole game with --record, every question answered where the highlight
// starts (the 1st, or the week's first column, Montag): each answer with
// its kind, round and asked date and none of the clock's columns, then the
// game; and f9 on its card shows its own figures.
TEST(FindTheDay, AWholeGameIsKeptInTheRecordAndItsCardsProgressShowsIt) {
    struct Case {
        std::string settingKeys;
        std::string mode;
        std::string round;
    };
    for (const Case& c : {Case{"", "read", "day"}, Case{"key F7 F5\n", "heard", "day-and-month"},
                          Case{"key F6\n", "read", "weekday"}}) {
        SCOPED_TRACE(c.round);
        RecordFolder folder;
        const auto record = folder.path / "record.sqlite3";
        // F9 goes on after a wrong answer as any key does, and opens the
        // progress screen from the card, where it does nothing more.
        std::string script = toSettings + c.settingKeys + "key Enter\nwait 1\n";
        for (int q = 1; q <= questions; ++q) script += "shot q" + std::to_string(q) + "\nkey Enter\nwait 1.5\nkey F9\nwait 1.5\n";
        const HeadlessRun run =
            runHeadless(script + "key F9\nwait 0.5\nshot progress\n", start, "--record '" + record.string() + "'");
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const std::vector<SpeechRow> speech = readSpeech(run.directory);
        const auto answers = recordRows(
            record, "SELECT game, mode, level, clock_hours, asked_hour, asked_minute, time_kind, answer, right,"
                    " wrong_count, practice, round, asked_date, seconds > 0 FROM answers ORDER BY id");
        ASSERT_EQ(answers.size(), static_cast<std::size_t>(questions));
        int rights = 0;
        for (int q = 1; q <= questions; ++q) {
            SCOPED_TRACE("question " + std::to_string(q));
            const auto& row = answers[static_cast<std::size_t>(q - 1)];
            EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 6),
                      (std::vector<std::string>{"find-the-day", c.mode, "NULL", "NULL", "NULL", "NULL"}));
            EXPECT_EQ(row[10], "random");
            EXPECT_EQ(row[11], c.round);
            EXPECT_EQ(row[13], "1") << "the time to the answer";
            Asked asked;
            std::string kind;
            std::string chosen;
            if (c.round == "weekday") {
                asked = dateInDigits(panelLine(numberedShot(run, "q", q), 23));
                kind = "weekday";
                chosen = "Montag";
            } else {
                const std::string sentence =
                    c.mode == "heard" ? speech.at(static_cast<std::size_t>(q - 1)).text
                                      : panelLine(numberedShot(run, "q", q), 23);
                asked = dayInWords(sentence);
                asked.year = 2026;
                kind = sentenceKind(sentence);
                // The sheet of the game's start, December, when the month is to be found.
                chosen = c.round == "day" ? isoDate({1, asked.month, 2026}) : "2026-12-01";
            }
            const bool right = c.round == "weekday" ? columnOf(asked) == 1
                                                    : chosen == isoDate({1, asked.month, 2026}) && asked.day == 1;
            rights += right ? 1 : 0;
            EXPECT_EQ(row[6], kind);
            EXPECT_EQ(row[7], chosen);
            EXPECT_EQ(row[8], right ? "1" : "0");
            EXPECT_EQ(row[9], right ? "0" : "1");
            EXPECT_EQ(row[12], isoDate(asked));
        }
        const auto games = recordRows(record, "SELECT game, mode, level, clock_hours, right_count, wrong_count, percent,"
                                              " completed, practice, round FROM games");
        const int percent = (200 * rights + questions) / (2 * questions);
        EXPECT_EQ(games, (std::vector<std::vector<std::string>>{
                             {"find-the-day", c.mode, "NULL", "NULL", std::to_string(rights),
                              std::to_string(questions - rights), std::to_string(percent), "1", "random", c.round}}));
        // The card's f9: the game's chart and its own kinds, not the clock's games.
        const Shot progress = loadShot(run.directory / "progress.png");
        EXPECT_EQ(shotText(progress, 3, 2, 14), "Finde den Tag!");
        EXPECT_EQ(trimmed(shotText(progress, 3, 20, 14)), "zuletzt: " + std::to_string(percent) + " %");
        EXPECT_EQ(trimmed(shotText(progress, 12, 2, 16)), "") << "no second chart";
        const std::string weakest = trimmed(shotText(progress, 5, 54, 20));
        if (c.round == "weekday") {
            EXPECT_EQ(weakest, "Wochentag");
        } else {
            EXPECT_NE(std::string("Wir treffen uns am|Sie kommt am|Heute ist der|Wir haben heute den|Der Brief ist vom")
                          .find(weakest),
                      std::string::npos)
                << weakest;
        }
    }
}

// With "Üben: Schwächen" (f8 on the panel) the sentences come by their
// kinds' boxes: a kind answered wrong rests two questions and is then due
// again in the first box, before the kinds answered right (box 2, resting
// four); the kinds not met yet share the first box with it.
TEST(FindTheDay, PracticeOfWeakSpotsBringsBackAKindAnsweredWrong) {
    constexpr int asked = 6;
    const std::string opening = toSettings + "key F8\nwait 0.5\nshot panel\nkey Enter\nwait 1\n";
    // The draws depend on the answers: each run answers the questions known
    // so far, the first wrong and the rest right, and shows the next one.
    std::vector<std::string> sentences;
    std::vector<std::string> answers;
    for (int q = 1; q <= asked; ++q) {
        std::string script = opening;
        for (const std::string& keys : answers) script += keys + "key Enter\nwait 1.5\nkey Space\nwait 1.5\n";
        const HeadlessRun run = runHeadless(script + "shot next\n", start);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        if (q == 1) {
            EXPECT_EQ(cp437ToUtf8(shotText(loadShot(run.directory / "panel.png"), 13, 21, 35)),
                      " f8  Üben: Zufall / Üben: Schwächen");
        }
        sentences.push_back(panelLine(loadShot(run.directory / "next.png"), 23));
        const Asked day = dayInWords(sentences.back());
        answers.push_back(q == 1 ? dayKeys(day.day == 1 ? 2 : 1) : dayKeys(day.day));
    }
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    std::string script = opening;
    for (const std::string& keys : answers) script += keys + "key Enter\nwait 1.5\nkey Space\nwait 1.5\n";
    const HeadlessRun run = runHeadless(script + "key Esc\nwait 1\n", start, "--record '" + record.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto rows = recordRows(record, "SELECT time_kind, right, practice FROM answers ORDER BY id");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(asked));
    std::vector<std::string> kinds;
    for (int q = 0; q < asked; ++q) {
        const auto& row = rows[static_cast<std::size_t>(q)];
        kinds.push_back(row[0]);
        EXPECT_EQ(row[0], sentenceKind(sentences[static_cast<std::size_t>(q)]));
        EXPECT_EQ(row[1], q == 0 ? "0" : "1") << "question " << q + 1;
        EXPECT_EQ(row[2], "weak");
    }
    EXPECT_NE(kinds[1], kinds[0]) << "resting";
    EXPECT_NE(kinds[2], kinds[0]) << "resting";
    EXPECT_NE(std::find(kinds.begin() + 3, kinds.end(), kinds[0]), kinds.end()) << "back by the sixth question";
    // Every kind right so far met once: none comes back before its rest is over.
    for (int q = 1; q < 3; ++q) EXPECT_EQ(std::count(kinds.begin() + 1, kinds.begin() + 5, kinds[static_cast<std::size_t>(q)]), 1);
    EXPECT_EQ(recordRows(record, "SELECT box FROM practice_boxes WHERE game = 'find-the-day' AND time_kind = '" +
                                     kinds[0] + "'"),
              (std::vector<std::vector<std::string>>{{std::count(kinds.begin(), kinds.end(), kinds[0]) > 1 ? "2" : "1"}}));
}

}  // namespace
}  // namespace quendolin::testing
