// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games from the clock screen, run by the real program headless.
// The times a game asks are random, so each test first plays the game
// blindly to read its questions off the shots, then plays the same game
// again (same keys up to the seed, so the same questions) knowing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clock/clock.h"
#include "device/display.h"
#include "games/game_parts.h"
#include "support/headless_run.h"
#include "support/time_forms.h"

namespace quendolin::testing {
namespace {

constexpr const char* startTime = "2026-12-20 10:16:00.00";
constexpr int cuckooHz = 1175;
constexpr double gameStartSeconds = 6.0;  // after the menu and the clock's build
constexpr std::uint32_t white = 0xFFFFFF;

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = shotText(shot, row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string keys(const std::vector<std::string>& names, double waitSeconds = 0.3) {
    std::string script;
    for (const std::string& name : names) script += "key " + name + "\nwait " + std::to_string(waitSeconds) + "\n";
    return script;
}

int count(const std::vector<ToneRow>& tones, const std::string& kind, int hz = -1) {
    int n = 0;
    for (const ToneRow& t : tones) n += t.start > gameStartSeconds && t.kind == kind && (hz < 0 || t.hz == hz);
    return n;
}

// A numbered name such as q7; built in steps, which GCC 12 does not misread.
std::string numbered(const char* stem, int n) {
    std::string name(stem);
    name += std::to_string(n);
    return name;
}

Shot shotOf(const HeadlessRun& run, const char* stem, int n) {
    return loadShot(run.directory / (numbered(stem, n) + ".png"));
}

struct Time {
    int hour;
    int minute;
    bool operator==(const Time&) const = default;
};

class HeadlessGames : public ::testing::Test {
protected:
    HeadlessGames() { buildNumberWords(clock); }

    // The number a German word stands for; "ein" is one.
    std::optional<int> number(const std::string& word) const {
        if (word == "ein") return 1;
        for (int n = 0; n < 60; ++n) {
            if (clock.numberWords[static_cast<std::size_t>(n)] == word) return n;
        }
        return std::nullopt;
    }

    // The asked time from the official sentence: "Es ist drei" / "Uhr zehn.".
    std::optional<Time> officialTime(const Shot& shot) const {
        const std::string first = textAt(shot, 8, 56, 24);
        const std::string second = textAt(shot, 10, 56, 24);
        if (!first.starts_with("Es ist ") || !second.starts_with("Uhr") || !second.ends_with(".")) return {};
        const auto hour = number(first.substr(7));
        const auto minute = second == "Uhr." ? std::optional<int>(0) : number(second.substr(4, second.size() - 5));
        if (!hour || !minute) return {};
        return Time{*hour, *minute};
    }

    ClockState clock;
};

// Menu, clock screen, f8; level "Alle fünf Minuten", 12-hour clock.
const std::string setClockPrefix =
    "key Enter\nwait 5\nkey F8\nwait 1\n" + keys({"x", "x", "x", "x", "Enter", "x", "Enter"}, 0.2) + "wait 1\n";

TEST_F(HeadlessGames, SetTheClockWholeGameOnTheTwelveHourClock) {
    // Blind: Enter at once; a key ends the pause of a wrong answer.
    std::string blind = setClockPrefix;
    for (int q = 1; q <= questionsPerGame; ++q) blind += "shot " + numbered("q", q) + "\nkey Enter\nwait 1\nkey x\nwait 4\n";
    blind += "shot card\n";
    const HeadlessRun first = runHeadless(blind, startTime);
    ASSERT_EQ(first.exitStatus, 0) << first.output;

    std::vector<Time> asked;
    int rightByChance = 0;
    for (int q = 1; q <= questionsPerGame; ++q) {
        const Shot shot = shotOf(first, "q", q);
        ASSERT_EQ(textAt(shot, 7, 2, 12), "Frage: " + Display::formatNumber(q));
        EXPECT_EQ(textAt(shot, 2, 62, 8), " 12.00") << "the hands start at twelve o'clock";
        const std::optional<Time> time = officialTime(shot);
        ASSERT_TRUE(time) << "question " << q << ": " << textAt(shot, 8, 56, 24) << " / " << textAt(shot, 10, 56, 24);
        EXPECT_TRUE(time->hour >= 1 && time->hour <= 12 && time->minute % 5 == 0) << q;
        asked.push_back(*time);
        rightByChance += *time == Time{12, 0};
    }
    const Shot q1 = loadShot(first.directory / "q1.png");
    EXPECT_EQ(textAt(q1, 5, 2, 19), "Stell die Uhr!");
    EXPECT_EQ(textAt(q1, 9, 2, 19), "f4 = Stunden");
    EXPECT_EQ(textAt(q1, 20, 9, 17), "Richtig    Falsch");
    EXPECT_EQ(textAt(q1, 21, 52, 18), "\x1B\xD9 Enter = Antwort");
    const Shot blindCard = loadShot(first.directory / "card.png");
    EXPECT_EQ(textAt(blindCard, 9, 20, 12), "Richtig: " + Display::formatNumber(rightByChance));
    EXPECT_EQ(textAt(blindCard, 11, 20, 12), "Falsch:  " + Display::formatNumber(20 - rightByChance));

    // Knowing the questions: every hour is reached through 1 and back past
    // twelve (where the hands read 0 before), three answers are left wrong.
    const std::set<int> wrongOnPurpose = {2, 7, 13};
    std::string knowing = setClockPrefix;
    for (int q = 1; q <= questionsPerGame; ++q) {
        const Time time = asked[static_cast<std::size_t>(q - 1)];
        if (wrongOnPurpose.contains(q)) {
            knowing += keys({"F5", "Enter"}) + "wait 1\nshot " + numbered("wrong", q) + "\n" + keys({"x"}, 1);
            continue;
        }
        knowing += keys({"+", "F4", "-", "F4"});
        if (q == 1) knowing += "shot twelve\nshot swing0\nwait 0.1\nshot swing1\nwait 0.1\nshot swing2\nwait 0.1\nshot swing3\n";
        for (int h = 12; h > time.hour; --h) knowing += keys({"F4"});
        knowing += keys({"+"});
        for (int m = 0; m < time.minute; m += 5) knowing += keys({"F6"});
        knowing += keys({"Enter"}, 4.5);
    }
    knowing += "shot card\nkey F1\nwait 0.5\nshot english\nkey x\nwait 8\nshot back\n";
    const HeadlessRun second = runHeadless(knowing, startTime);
    ASSERT_EQ(second.exitStatus, 0) << second.output;

    EXPECT_EQ(textAt(loadShot(second.directory / "twelve.png"), 2, 62, 8), " 12.00")
        << "stepped back from one o'clock the hands read twelve";
    std::set<std::vector<std::uint32_t>> pendulum;
    for (int i = 0; i < 4; ++i) {
        const Shot shot = shotOf(second, "swing", i);
        std::vector<std::uint32_t> window;
        for (int y = 231; y <= 311; ++y) {
            for (int x = 250; x <= 350; ++x) window.push_back(shot.at(x, y));
        }
        pendulum.insert(window);
    }
    EXPECT_GT(pendulum.size(), 1u) << "the pendulum swings while the learner thinks";
    for (int q : wrongOnPurpose) {
        const Shot wrong = shotOf(second, "wrong", q);
        EXPECT_EQ(textAt(wrong, 25, 2, 28), "Dr\x81" "ck auf eine Taste, bitte!") << q;
        const Time time = asked[static_cast<std::size_t>(q - 1)];
        const PixelPoint end = minuteHandEnd(time.minute);
        EXPECT_EQ(wrong.at(end.x, end.y), white) << "the hands jump to the asked time, question " << q;
    }
    const Shot card = loadShot(second.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 12), "Richtig:  17");
    EXPECT_EQ(textAt(card, 11, 20, 12), "Falsch:   3");
    EXPECT_EQ(textAt(card, 13, 20, 16), "Ergebnis:  85 %");
    EXPECT_EQ(textAt(card, 9, 40, 14), "Gut!");
    EXPECT_EQ(textAt(card, 22, 10, 3) + "|" + textAt(card, 22, 21, 3), " 17| 3") << "the score box agrees with the card";
    EXPECT_EQ(textAt(loadShot(second.directory / "english.png"), 17, 43, 10), "Good!");
    const Shot back = loadShot(second.directory / "back.png");
    EXPECT_EQ(textAt(back, 5, 2, 19), "f1 = Hilfe") << "the clock screen is built again";
    EXPECT_EQ(textAt(back, 2, 76, 1), "+");
    const auto tones = readTones(second.directory);
    EXPECT_EQ(count(tones, "note", cuckooHz), 17) << "one call for each right answer";
}

// A point at `reach` of the minute hand's length towards dial position `position`.
std::string dialPoint(double position, double reach) {
    const DialGeometry dial = dialGeometry();
    const double angle = (position + 15) * 3.14159265358979 / 30;
    const long x = std::lround(dial.centre.x - reach * dial.minuteHand.halfWidth * std::cos(angle));
    const long y = std::lround(dial.centre.y - reach * dial.minuteHand.halfHeight * std::sin(angle));
    return std::to_string(x) + " " + std::to_string(y);
}

// Drags a hand from one dial position to another in hops of at most a third
// of the dial, so that each straight drag keeps clear of the hub.
std::string dragHand(double from, double to, double reach) {
    std::string script;
    while (from != to) {
        const double next = to - from > 20 ? from + 20 : to;
        script += "drag " + dialPoint(from, reach) + " " + dialPoint(next, reach) + " 0.3\nwait 0.1\n";
        from = next;
    }
    return script;
}

TEST_F(HeadlessGames, SetTheClockPlayedByDraggingTheHandsOnly) {
    std::string blind = setClockPrefix;
    for (int q = 1; q <= questionsPerGame; ++q) blind += "shot " + numbered("q", q) + "\nkey Enter\nwait 1\nkey x\nwait 4\n";
    const HeadlessRun first = runHeadless(blind, startTime);
    ASSERT_EQ(first.exitStatus, 0) << first.output;

    // The minute hand taken at its tip, then the hour hand halfway along it,
    // each forward from twelve; a tap on the answer box answers.
    std::string dragging = setClockPrefix;
    for (int q = 1; q <= questionsPerGame; ++q) {
        const std::optional<Time> time = officialTime(shotOf(first, "q", q));
        ASSERT_TRUE(time) << "question " << q;
        dragging += dragHand(0, time->minute, 0.95);
        const double hourStart = time->minute / 12;
        dragging += dragHand(hourStart, (time->hour % 12) * 5 + hourStart, 0.5);
        if (q == 1) dragging += "shot set1\n";
        dragging += "tap 495 287\nwait 4.5\n";
    }
    dragging += "shot card\n";
    const HeadlessRun second = runHeadless(dragging, startTime);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const Time q1 = *officialTime(shotOf(first, "q", 1));
    EXPECT_EQ(textAt(loadShot(second.directory / "set1.png"), 2, 62, 8),
              Display::formatNumber(q1.hour) + "." + (q1.minute < 10 ? "0" : "") + std::to_string(q1.minute));
    const Shot card = loadShot(second.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 12), "Richtig:  20");
    EXPECT_EQ(textAt(card, 13, 20, 16), "Ergebnis:  100 %");
}

// The panel's rows by taps: "Alle Minuten" (row 13), then "Stunden" (row 9),
// "Enter = Deine Wahl", "12-Stunden-Uhr" (row 16) and Enter again.
TEST_F(HeadlessGames, SetTheClockPanelChosenByTaps) {
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 5\nkey F8\nwait 1\ntap 60 175\ntap 60 119\ntap 300 119\nwait 0.2\ntap 460 287\nwait 0.2\n"
        "tap 60 217\nwait 0.2\ntap 460 287\nwait 1\nshot q1\n",
        startTime);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const Shot q1 = loadShot(run.directory / "q1.png");
    ASSERT_EQ(textAt(q1, 7, 2, 12), "Frage:  1");
    EXPECT_EQ(textAt(q1, 2, 62, 8), " 12.00") << "the 12-hour clock";
    const std::optional<Time> time = officialTime(q1);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->minute, 0) << "whole hours, the level tapped last";
}

// Menu, clock screen, f10; level "Alle Minuten", 24-hour clock, choosing.
const std::string quizPrefix = "key Enter\nwait 5\nkey F10\nwait 1\n" +
                               keys({"x", "x", "x", "x", "x", "Enter", "x", "x", "Enter", "x", "x", "Enter"}, 0.2) +
                               "wait 0.5\n";

// What a question shows: the digits and the words of the list in reading
// order, which is the order the cursor moves in.
struct QuizQuestion {
    Time time;
    std::vector<std::string> list;
    bool operator==(const QuizQuestion&) const = default;
};

// The words inside the frame on the left, rows 5-17, without the cursor's underline.
std::vector<std::string> listWords(const Shot& shot) {
    std::vector<std::string> words;
    for (int row = 5; row <= 17; ++row) {
        const std::string text = shotText(shot, row, 2, 19);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, end - at);
            if (!word.empty() && word.find_first_not_of('\xDF') != std::string::npos) words.push_back(word);
            at = end + 1;
        }
    }
    return words;
}

std::optional<QuizQuestion> quizQuestion(const Shot& shot) {
    if (textAt(shot, 20, 52, 16) != "Antwort:  w\x84hlen") return {};
    const std::string digits = textAt(shot, 2, 62, 8);
    const std::size_t dot = digits.find('.');
    if (dot == std::string::npos) return {};
    return QuizQuestion{{std::stoi(digits.substr(0, dot)), std::stoi(digits.substr(dot + 1))}, listWords(shot)};
}

}  // namespace
// The first word asked is the official hour, after "Es ist": a tap on it in
// the list answers it, a tap between the words answers nothing.
TEST_F(HeadlessGames, TimeQuizWordChosenByATap) {
    const HeadlessRun first = runHeadless(quizPrefix + "wait 1\nshot q\n", startTime);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    const Shot q = loadShot(first.directory / "q.png");
    const std::optional<QuizQuestion> question = quizQuestion(q);
    ASSERT_TRUE(question);
    const std::string official = cp437Of(referenceOfficial(question->time.hour, question->time.minute));
    const std::string hourWord = official.substr(0, official.find(' '));
    int tapX = -1, tapY = -1;
    for (int row = 5; row <= 17 && tapX < 0; ++row) {
        // Built in steps, which GCC 12 does not misread.
        std::string text(1, ' ');
        text += shotText(q, row, 2, 19);
        text += ' ';
        std::string sought(1, ' ');
        sought += hourWord;
        sought += ' ';
        const std::size_t at = text.find(sought);
        if (at != std::string::npos) tapX = (2 + static_cast<int>(at)) * 8 + 4, tapY = (row - 1) * 14 + 7;
    }
    ASSERT_GE(tapX, 0) << hourWord << " is in the list";
    std::string script = quizPrefix;
    script += "wait 1\ntap 4 ";
    script += std::to_string(tapY);
    script += "\nwait 0.5\nshot gap\ntap ";
    script += std::to_string(tapX);
    script += ' ';
    script += std::to_string(tapY);
    script += "\nwait 0.5\nshot chosen\n";
    const HeadlessRun second = runHeadless(script, startTime);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const Shot gap = loadShot(second.directory / "gap.png");
    EXPECT_EQ(textAt(gap, 8, 63, 16), std::string(hourWord.size(), '_')) << "nothing judged";
    EXPECT_EQ(textAt(gap, 25, 2, 40), "");
    const Shot chosen = loadShot(second.directory / "chosen.png");
    EXPECT_EQ(textAt(chosen, 8, 63, 16), hourWord);
    EXPECT_EQ(textAt(chosen, 25, 2, 40), "") << "no mistake to tell of";
}

}  // namespace quendolin::testing
