// SPDX-License-Identifier: GPL-3.0-or-later
// "Wann?" played whole by the real program headless. Its sentences are
// random, so a first game answered blindly shows them; the test reads each
// sentence as a learner would, with the rules of the grammars (Deutsche
// Welle's Learn German: "halb acht" is 7:30, "viertel acht" 7:15 in the
// east, "gegen" about, "kurz vor" a few minutes before; Duden:
// "anderthalb Stunden", "eine Dreiviertelstunde"), works out the time and
// plays the same game again knowing it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "device/cp437.h"
#include "device/display.h"
#include "support/headless_run.h"
#include "support/record_folder.h"
#include "support/time_reading.h"

namespace quendolin::testing {
namespace {

constexpr const char* startTime = "2026-12-20 10:16:00.00";
constexpr int questions = 20;
constexpr int dayMinutes = 24 * 60;

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = cp437ToUtf8(shotText(shot, row, column, length));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What a sentence asks: the time (the hour as the day has it where the
// sentence says which half, else on the dial) and the minutes either side
// that count.
struct Meaning {
    int minutes = 0;
    int earliest = 0;
    int latest = 0;
    bool wholeDay = false;  // the 24-hour clock judges the hour as it stands
    std::string kind;       // the record's name, as the list orders them
};

std::size_t find(const std::vector<std::string>& w, const std::string& word, std::size_t from = 0) {
    for (std::size_t i = from; i < w.size(); ++i) {
        if (w[i] == word) return i;
    }
    return w.size();
}

std::optional<int> timeAfter(const std::vector<std::string>& w, std::size_t at) {
    Reader r{w, at};
    return readTime(r);
}

std::optional<int> durationAfter(const std::vector<std::string>& w, std::size_t at) {
    Reader r{w, at};
    return readDuration(r);
}

// The hands start at `start` (minutes of the day), from which "in zwanzig Minuten" counts.
std::optional<Meaning> meaningOf(const std::string& sentence, int start) {
    const std::vector<std::string> w = wordsOf(sentence);
    const auto has = [&](const std::string& word) { return find(w, word) < w.size(); };
    Meaning m;
    const auto set = [&](std::optional<int> minutes) -> std::optional<Meaning> {
        if (!minutes) return std::nullopt;
        m.minutes = ((*minutes % dayMinutes) + dayMinutes) % dayMinutes;
        return m;
    };
    if (has("Verspätung")) {
        m.kind = "delay";
        m.wholeDay = true;
        const auto planned = timeAfter(w, find(w, "um") + 1);
        const std::size_t lead = has("hat") ? find(w, "hat") : find(w, "mit");
        const auto late = durationAfter(w, lead + 1);
        if (!planned || !late) return std::nullopt;
        return set(*planned + *late);
    }
    if (has("dauert")) {
        m.kind = "start-and-duration";
        const auto begins = timeAfter(w, find(w, "um") + 1);
        const auto lasts = durationAfter(w, find(w, "dauert") + 1);
        if (!begins || !lasts) return std::nullopt;
        return set(*begins + *lasts);
    }
    if (has("in")) {
        m.kind = "in-minutes";
        m.wholeDay = true;
        const auto wait = durationAfter(w, find(w, "in") + 1);
        if (!wait) return std::nullopt;
        return set(start + *wait);
    }
    if (has("von")) {
        m.kind = "opening-hours";
        return set(timeAfter(w, find(w, "bis") + 1));
    }
    if (has("gegen")) {
        m.kind = "about";
        m.earliest = -10;
        m.latest = 10;
        return set(timeAfter(w, find(w, "gegen") + 1));
    }
    if (has("kurz")) {
        m.kind = "shortly";
        const std::size_t at = find(w, "kurz");
        const bool before = w[at + 1] == "vor";
        m.earliest = before ? -10 : 1;
        m.latest = before ? -1 : 10;
        return set(timeAfter(w, at + 2));
    }
    // The part of the day says which half: after twelve for midday, the
    // afternoon and the evening.
    for (const char* part : {"mittags", "Mittag", "nachmittags", "Nachmittag", "abends", "Abend", "morgens", "Morgen",
                             "vormittags", "Vormittag", "nachts", "Nacht"}) {
        if (!has(part)) continue;
        m.kind = "day-part";
        m.wholeDay = true;
        const auto time = timeAfter(w, find(w, "um") + 1);
        if (!time) return std::nullopt;
        const std::string p(part);
        const bool afterNoon = p != "morgens" && p != "Morgen" && p != "vormittags" && p != "Vormittag" &&
                               p != "nachts" && p != "Nacht";
        return set(*time % 720 + (afterNoon ? 720 : 0));
    }
    if (has("Zug")) {
        m.kind = "announcement";
        m.wholeDay = true;
    } else {
        m.kind = "appointment";
    }
    return set(timeAfter(w, find(w, "um") + 1));
}

std::string dotted(int minutes, bool dial) {
    int hour = minutes / 60 % 24;
    if (dial) hour = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(hour) + "." + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

// The hands' digits at the top: " 0.00", "19.30".
std::optional<int> handsAt(const Shot& shot) {
    const std::string digits = textAt(shot, 2, 62, 6);
    const std::size_t dot = digits.find('.');
    if (dot == std::string::npos) return std::nullopt;
    return std::stoi(digits.substr(0, dot)) * 60 + std::stoi(digits.substr(dot + 1));
}

// Every sentence ends in a question; a line of the sentence area holds 25 characters.
std::string sentenceOn(const Shot& shot) {
    std::string sentence;
    for (int row = 7; row <= 16; ++row) {
        const std::string line = textAt(shot, row, 55, 25);
        if (line.empty()) continue;
        sentence += (sentence.empty() ? "" : " ") + line;
    }
    return sentence;
}

std::string keys(const std::string& name, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) line += " " + name;
    return times == 0 ? "" : "key" + line + "\nwait 0.3\n";
}

// From the hands' start to the time forward: hours, fives, ones.
std::string handsTo(int start, int target) {
    const int forward = ((target - start) % dayMinutes + dayMinutes) % dayMinutes;
    return keys("F4", forward / 60) + keys("F6", forward % 60 / 5) + keys("F5", forward % 5);
}

enum class Given { read, heard };

enum class Hours { twelve = 1, twentyFour = 2 };

// Menu, clock screen (f9 for the Sprechweise), w; f7 for hearing, the
// level, the clock (one x the 12-hour clock, two the 24-hour one).
std::string gameStart(Given given, int sprechweisePresses, int level, Hours hours = Hours::twentyFour) {
    std::string script = "key Enter\nwait 5\n";
    for (int i = 0; i < sprechweisePresses; ++i) script += "key F9\nwait 0.3\n";
    script += "key w\nwait 1\n";
    if (given == Given::heard) script += "key F7\nwait 0.2\n";
    for (int i = 0; i < level; ++i) script += "key x\nwait 0.2\n";
    script += "key Enter\nwait 0.2\n";
    for (int i = 0; i < static_cast<int>(hours); ++i) script += "key x\nwait 0.2\n";
    return script + "key Enter\nwait 1\n";
}

struct Question {
    std::string sentence;
    int start = 0;  // the hands' time when asked
    Meaning meaning;
};

// The blind game: Enter at once, a key after each verdict.
std::vector<Question> questionsOf(const std::string& prefix, Given given) {
    std::string script = prefix;
    for (int q = 1; q <= questions; ++q) {
        script += "shot q" + std::to_string(q) + "\nkey Enter\nwait 4\nshot j" + std::to_string(q) + "\nkey x\nwait 1\n";
    }
    const HeadlessRun run = runHeadless(script, startTime);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    std::vector<std::string> heard;
    for (const SpeechRow& row : readSpeech(run.directory)) {
        if (row.text.ends_with("?") && row.text.find("Wie ") == std::string::npos) heard.push_back(row.text);
    }
    std::vector<Question> asked;
    for (int q = 1; q <= questions; ++q) {
        const Shot shot = loadShot(run.directory / ("q" + std::to_string(q) + ".png"));
        EXPECT_EQ(textAt(shot, 7, 2, 12), "Frage: " + Display::formatNumber(q));
        Question question;
        question.start = handsAt(shot).value_or(-1);
        if (given == Given::read) {
            question.sentence = sentenceOn(shot);
        } else {
            EXPECT_EQ(sentenceOn(shot), "") << "heard, the sentence is not written before the answer";
            if (static_cast<std::size_t>(q) <= heard.size()) question.sentence = heard[static_cast<std::size_t>(q - 1)];
            // Written after the answer, as it was said.
            EXPECT_EQ(sentenceOn(loadShot(run.directory / ("j" + std::to_string(q) + ".png"))), question.sentence);
        }
        const auto meaning = meaningOf(question.sentence, question.start);
        if (!meaning) {
            ADD_FAILURE() << "question " << q << " not understood: " << question.sentence;
            return asked;
        }
        question.meaning = *meaning;
        asked.push_back(question);
    }
    return asked;
}

// The time that counts in the middle of what counts.
int middle(const Meaning& m) { return m.minutes + (m.earliest + m.latest) / 2; }
bool aSpan(const Meaning& m) { return m.earliest != m.latest; }

struct Card {
    std::string right, wrong;
};
Card cardOf(const HeadlessRun& run) {
    const Shot card = loadShot(run.directory / "card.png");
    return {textAt(card, 9, 20, 12), textAt(card, 11, 20, 12)};
}

// The knowing game: each question answered at its time (or two hours off,
// which no sentence allows); a key after each verdict.
std::string knowingGame(const std::string& prefix, const std::vector<Question>& asked, const std::set<int>& wrong) {
    std::string script = prefix;
    for (int q = 1; q <= questions; ++q) {
        const Question& question = asked[static_cast<std::size_t>(q - 1)];
        const int target = middle(question.meaning) + (wrong.contains(q) ? 120 : 0);
        // The cuckoo has called by the shot; the verdict waits for a key.
        script += handsTo(question.start, target) + "key Enter\nwait 4\nshot v" + std::to_string(q) + "\n";
        if (wrong.contains(q) || aSpan(question.meaning)) script += "key x\nwait 1\n";
    }
    return script + "wait 2\nshot card\n";
}

TEST(HeadlessTimeInUse, ReadInTheTextbooksFormEveryMinuteAllRight) {
    const std::string prefix = gameStart(Given::read, 0, 5);
    const std::vector<Question> asked = questionsOf(prefix, Given::read);
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(questions));
    const HeadlessRun run = runHeadless(knowingGame(prefix, asked, {}), startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot first = loadShot(run.directory / "v1.png");
    EXPECT_EQ(textAt(first, 5, 2, 15), "Wann?");
    EXPECT_EQ(textAt(first, 21, 55, 15), "Enter = Antwort");
    const Card card = cardOf(run);
    EXPECT_EQ(card.right, "Richtig: " + Display::formatNumber(20));
    EXPECT_EQ(card.wrong, "Falsch:  " + Display::formatNumber(0));
    // Beside the card nothing is left of the last sentence.
    const Shot cardShot = loadShot(run.directory / "card.png");
    for (int row = 7; row <= 16; ++row) EXPECT_EQ(textAt(cardShot, row, 72, 8), "") << "row " << row;
    // gegen, kurz vor and kurz nach: the box says what counts, right too.
    for (int q = 1; q <= questions; ++q) {
        const Meaning& m = asked[static_cast<std::size_t>(q - 1)].meaning;
        if (!aSpan(m)) continue;
        const Shot verdict = loadShot(run.directory / ("v" + std::to_string(q) + ".png"));
        EXPECT_EQ(textAt(verdict, 20, 50, 25), "Richtig!") << q;
        EXPECT_EQ(textAt(verdict, 21, 50, 25),
                  "Es zählt " + dotted(m.minutes + m.earliest, true) + " bis " + dotted(m.minutes + m.latest, true) + ".")
            << asked[static_cast<std::size_t>(q - 1)].sentence;
    }
}

// On the 12-hour clock either half of the day is right, the hands reading 1 to 12.
TEST(HeadlessTimeInUse, HeardInEverydayGermanEveryFiveMinutesOnTheTwelveHourClockAllRight) {
    const std::string prefix = gameStart(Given::heard, 1, 4, Hours::twelve);
    const std::vector<Question> asked = questionsOf(prefix, Given::heard);
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(questions));
    const HeadlessRun run = runHeadless(knowingGame(prefix, asked, {}), startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Card card = cardOf(run);
    EXPECT_EQ(card.right, "Richtig: " + Display::formatNumber(20));
    EXPECT_EQ(card.wrong, "Falsch:  " + Display::formatNumber(0));
}

// Wrong answers in the south and east's forms, on the 24-hour clock: the
// card counts them, the box shows the right time and the hands jump to it;
// the record keeps each question under its kind of sentence.
TEST(HeadlessTimeInUse, WrongAnswersShowTheRightTimeAndTheRecordKeepsEachKind) {
    const std::string prefix = gameStart(Given::read, 2, 3);
    const std::vector<Question> asked = questionsOf(prefix, Given::read);
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(questions));
    const std::set<int> wrong = {1, 4, 5, 9, 12, 16, 20};
    RecordFolder folder;
    const auto record = folder.path / "record.sqlite3";
    const HeadlessRun run = runHeadless(knowingGame(prefix, asked, wrong) + "key F9\nwait 1\nshot progress\n", startTime,
                                        "--record '" + record.string() + "'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Card card = cardOf(run);
    EXPECT_EQ(card.right, "Richtig: " + Display::formatNumber(13));
    EXPECT_EQ(card.wrong, "Falsch:  " + Display::formatNumber(7));
    for (int q : wrong) {
        const Question& question = asked[static_cast<std::size_t>(q - 1)];
        const Meaning& m = question.meaning;
        const Shot verdict = loadShot(run.directory / ("v" + std::to_string(q) + ".png"));
        SCOPED_TRACE(question.sentence);
        EXPECT_EQ(textAt(verdict, 20, 50, 25), "Falsch!");
        const std::string right = aSpan(m) ? "Es zählt " + dotted(m.minutes + m.earliest, true) + " bis " +
                                                 dotted(m.minutes + m.latest, true) + "."
                                           : "Richtig ist " + dotted(m.minutes, !m.wholeDay) + ".";
        EXPECT_EQ(textAt(verdict, 21, 50, 25), right);
        EXPECT_EQ(handsAt(verdict).value_or(-1) % 720, middle(m) % 720) << "the hands at the right time";
        // The key words in yellow: somewhere in the sentence.
        bool yellow = false;
        for (int y = 6 * 14; y < 16 * 14 && !yellow; ++y) {
            for (int x = 432; x < 640 && !yellow; ++x) yellow = verdict.at(x, y) == 0xFFFF55;
        }
        EXPECT_TRUE(yellow) << "the key words stand out";
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT game, mode, time_kind, right FROM answers ORDER BY id", -1, &rows, nullptr);
    int q = 0;
    while (rows != nullptr && sqlite3_step(rows) == SQLITE_ROW) {
        ++q;
        ASSERT_LE(q, questions);
        const Question& question = asked[static_cast<std::size_t>(q - 1)];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))), "time-in-use");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))), "read");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))), question.meaning.kind)
            << question.sentence;
        EXPECT_EQ(sqlite3_column_int(rows, 3), wrong.contains(q) ? 0 : 1);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(q, questions);

    // The progress screen names each kind in German, weakest first.
    const std::map<std::string, std::string> germanNames = {
        {"announcement", "Durchsage (24 Std.)"}, {"appointment", "Termin: um"},
        {"opening-hours", "von ... bis"},         {"about", "gegen"},
        {"shortly", "kurz vor, kurz nach"},       {"start-and-duration", "Beginn und Dauer"},
        {"delay", "Verspätung"},                  {"in-minutes", "in ... Minuten"},
        {"day-part", "heute Abend um ..."},
    };
    std::set<std::string> kindsAsked;
    for (const Question& question : asked) kindsAsked.insert(question.meaning.kind);
    const Shot progress = loadShot(run.directory / "progress.png");
    EXPECT_EQ(textAt(progress, 3, 54, 22), "Von schwach bis stark:");
    std::set<std::string> shown;
    for (int row = 5; row <= 13; ++row) {
        const std::string line = textAt(progress, row, 54, 20);
        if (!line.empty()) shown.insert(line);
    }
    // Nine rows hold every kind there is.
    for (const std::string& kind : kindsAsked) EXPECT_TRUE(shown.contains(germanNames.at(kind))) << kind;
    for (const std::string& line : shown) {
        bool named = false;
        for (const auto& [kind, german] : germanNames) named = named || german == line;
        EXPECT_TRUE(named) << "a kind shown by its German name: " << line;
    }
}

// The pointer alone: a tap on "w = Wann?" opens the game, and the minute
// hand dragged from twelve round to six sets half past.
TEST(HeadlessTimeInUse, TheLegendsEntryOpensTheGameAndTheHandsAreDragged) {
    const DialGeometry dial = dialGeometry();
    const auto at = [&](double position) {
        const double angle = (position + 15) * 3.14159265358979 / 30;
        return std::to_string(std::lround(dial.centre.x - 0.9 * dial.minuteHand.halfWidth * std::cos(angle))) + " " +
               std::to_string(std::lround(dial.centre.y - 0.9 * dial.minuteHand.halfHeight * std::sin(angle)));
    };
    std::string script = "key Enter\nwait 5\ntap 20 217\nwait 1\nshot panel\n";
    script += "key x\nwait 0.2\nkey x\nwait 0.2\nkey Enter\nwait 0.2\nkey x\nwait 0.2\nkey x\nwait 0.2\nkey Enter\nwait 1\n";
    // In hops that keep clear of the hub.
    script += "drag " + at(0) + " " + at(15) + " 0.3\nwait 0.1\ndrag " + at(15) + " " + at(30) + " 0.3\nwait 0.3\nshot dragged\n";
    const HeadlessRun run = runHeadless(script, startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(textAt(loadShot(run.directory / "panel.png"), 5, 2, 15), "Wann?");
    const Shot dragged = loadShot(run.directory / "dragged.png");
    EXPECT_EQ(textAt(dragged, 7, 2, 12), "Frage: " + Display::formatNumber(1));
    EXPECT_EQ(handsAt(dragged).value_or(-1) % 60, 30) << textAt(dragged, 2, 62, 6);
}

}  // namespace
}  // namespace quendolin::testing
