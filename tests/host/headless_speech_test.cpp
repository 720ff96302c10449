// SPDX-License-Identifier: GPL-3.0-or-later
// What the suite says, as the real program lists it headless in speech.tsv:
// f7 on the clock, the calendar and a table row, the same samples in two
// runs, f9's three Sprechweisen on screen and aloud, and whole games of
// "Stell die Uhr!" played by ear.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/time_forms.h"

namespace quendolin::testing {
namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string textAt(const Shot& shot, int row, int column, int length) {
    std::string text = shotText(shot, row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(HeadlessSpeech, F7OnTheClockSaysBothSentencesAndTwoRunsSayTheSameSamples) {
    const std::string script = "key Enter\nwait 5\nkey F7\nwait 6\n";
    const HeadlessRun run = runHeadless(script, "2026-12-20 10:15:00.00", "--speech-wav");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto speech = readSpeech(run.directory);
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(speech[0].text, "Es ist zehn Uhr fünfzehn, oder: Viertel nach zehn.");
    EXPECT_NEAR(speech[0].start, 5.0, 0.1);
    EXPECT_GT(speech[0].seconds, 1.0);
    EXPECT_LT(speech[0].seconds, 8.0);
    const std::string wave = fileBytes(run.directory / "speech-1.wav");
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_GT(wave.size(), 44u + 22050u * 2u) << "more than a second of 16-bit samples";

    const HeadlessRun again = runHeadless(script, "2026-12-20 10:15:00.00", "--speech-wav");
    EXPECT_EQ(fileBytes(again.directory / "speech-1.wav"), wave);
}

TEST(HeadlessSpeech, ANewUtteranceCutsTheOldOneShortAndLeavingTheClockEndsSpeech) {
    const HeadlessRun run = runHeadless("key Enter\nwait 5\nkey F7\nwait 0.5\nkey F7\nwait 0.5\nkey Esc\nwait 3\n",
                                        "2026-12-20 10:15:00.00", "--speech-wav");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto speech = readSpeech(run.directory);
    ASSERT_EQ(speech.size(), 2u);
    EXPECT_NEAR(speech[0].seconds, 0.5, 0.05) << "heard until the second f7";
    EXPECT_NEAR(speech[1].seconds, 0.5, 0.05) << "heard until Esc left the clock";
    // Each wave file holds what was heard, no more.
    for (const char* name : {"speech-1.wav", "speech-2.wav"}) {
        const std::string wave = fileBytes(run.directory / name);
        ASSERT_GE(wave.size(), 44u) << name;
        const auto byteAt = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(wave[i])}; };
        const std::uint32_t rate = byteAt(24) | byteAt(25) << 8 | byteAt(26) << 16 | byteAt(27) << 24;
        EXPECT_NEAR(static_cast<double>(wave.size() - 44) / 2, 0.5 * rate, 1.0) << name;
    }
}

TEST(HeadlessSpeech, F7OnTheCalendarSaysTheQuestionTheDateAndTheDateInUse) {
    const HeadlessRun run = runHeadless("wait 3.5\nkey Space Enter\nwait 6\nkey F7\nwait 6\nshot sheet\n",
                                        "2000-01-01 09:00:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto speech = readSpeech(run.directory);
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(speech[0].text,
              "Der Wievielte ist heute? Heute ist Samstag, der erste Januar zweitausend. "
              "Am Samstag, dem ersten Januar zweitausend.");
    const Shot sheet = loadShot(run.directory / "sheet.png");
    EXPECT_EQ(textAt(sheet, 1, 48, 8), "f7 H\x94ren");
    EXPECT_EQ(textAt(sheet, 25, 38, 30), "am Samstag, dem 1. Januar 2000");
}

TEST(HeadlessSpeech, F7OnATableSaysTheHighlightedRow) {
    const HeadlessRun run = runHeadless(
        "wait 3\nkey Space Space Enter\nwait 0.5\nkey Down Down Down Enter\nwait 0.3\n"
        "key PgDn PgDn Down Down Down Down Down Down Down Down Down Down\nwait 0.3\nkey F7\nwait 5\n");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto speech = readSpeech(run.directory);
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(speech[0].text, "fünfzig Pfund sind ungefähr zweiundzwanzig Komma sieben Kilogramm");
}

// f9 goes round the three forms; each writes and says the table's words.
TEST(HeadlessSpeech, F9ChoosesTheSprechweiseOfTheScreenAndTheVoice) {
    // 9:25 in each form, then 9:45 (f6 four times, three calls) in each again.
    const HeadlessRun run = runHeadless(
        "key Enter\nwait 4\nshot lehrbuch25\nkey F7\nwait 0.5\nkey F9\nwait 0.5\nshot alltag25\nkey F7\nwait 0.5\n"
        "key F9\nwait 0.5\nshot suedost25\nkey F7\nwait 0.5\nkey F6 F6 F6 F6\nwait 12\nshot suedost45\nkey F7\n"
        "wait 0.5\nkey F9\nwait 0.5\nshot lehrbuch45\nkey F7\nwait 0.5\nkey F9\nwait 0.5\nshot alltag45\nkey F7\n"
        "wait 0.5\nkey F9\nwait 0.5\nkey Esc\nwait 3\nkey Enter\nwait 4\nshot again\n",
        "2026-12-20 09:25:00.00");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    struct Expected {
        const char* shot;
        std::string label;  // beside "oder"
        std::string row10;  // the official sentence's second line, the same in every form
        std::string row14;
        std::string row16;
    };
    const std::string at25 = "Uhr f\x81nfundzwanzig.";
    const std::string at45 = "Uhr f\x81nfundvierzig.";
    const std::array<Expected, 7> shots = {{
        {"lehrbuch25", "", at25, "f\x81nfundzwanzig Minuten", "nach neun."},
        {"alltag25", "(Alltag)", at25, "f\x81nf vor", "halb zehn."},
        {"suedost25", "(S\x81" "d/Ost)", at25, "f\x81nf vor", "halb zehn."},
        {"suedost45", "(S\x81" "d/Ost)", at45, "dreiviertel zehn.", ""},
        {"lehrbuch45", "", at45, "Viertel vor", "zehn."},
        {"alltag45", "(Alltag)", at45, "Viertel vor", "zehn."},
        // Back from the menu, the learner's choice still stands.
        {"again", "(S\x81" "d/Ost)", "", "", ""},
    }};
    for (const Expected& e : shots) {
        const Shot shot = loadShot(run.directory / (std::string(e.shot) + ".png"));
        EXPECT_EQ(textAt(shot, 4, 2, 19), "f9 = Sprechweise") << e.shot;
        EXPECT_EQ(textAt(shot, 5, 2, 19), "f1 = Hilfe") << e.shot << ": the other lines stay where they were";
        EXPECT_EQ(textAt(shot, 12, 56, 4), "oder") << e.shot;
        EXPECT_EQ(textAt(shot, 12, 61, 10), e.label) << e.shot;
        if (e.row10.empty()) continue;
        EXPECT_EQ(textAt(shot, 10, 56, 24), e.row10) << e.shot;
        EXPECT_EQ(textAt(shot, 14, 56, 24), e.row14) << e.shot;
        EXPECT_EQ(textAt(shot, 16, 56, 24), e.row16) << e.shot;
    }
    std::vector<std::string> said;
    for (const SpeechRow& row : readSpeech(run.directory)) said.push_back(row.text);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Es ist neun Uhr fünfundzwanzig, oder: fünfundzwanzig Minuten nach neun.",
                        "Es ist neun Uhr fünfundzwanzig, oder: fünf vor halb zehn.",
                        "Es ist neun Uhr fünfundzwanzig, oder: fünf vor halb zehn.",
                        "Es ist neun Uhr fünfundvierzig, oder: dreiviertel zehn.",
                        "Es ist neun Uhr fünfundvierzig, oder: Viertel vor zehn.",
                        "Es ist neun Uhr fünfundvierzig, oder: Viertel vor zehn.",
                    }));
}

// German number words 0-99 from num2words, and "ein" before "Uhr".
std::map<std::string, int> numberOfWord() {
    std::ifstream in(std::string(QUENDOLIN_SOURCE_DIR) + "/tests/german/number_words.tsv");
    std::map<std::string, int> numbers{{"ein", 1}};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, word;
        std::getline(fields, number, '\t');
        std::getline(fields, word, '\t');
        numbers[word] = std::stoi(number);
    }
    return numbers;
}

struct Time {
    int hour;
    int minute;
};

// The asked time from the official sentence as heard: "Es ist X Uhr Y, oder: ..." or "Es ist X Uhr."
std::optional<Time> heardTime(const std::string& text) {
    static const std::map<std::string, int> numbers = numberOfWord();
    std::istringstream words(text.substr(0, text.find_first_of(".,")));
    std::string es, ist, hour, uhr, minute;
    words >> es >> ist >> hour >> uhr >> minute;
    if (es != "Es" || ist != "ist" || uhr != "Uhr" || !numbers.contains(hour)) return std::nullopt;
    if (minute.empty()) return Time{numbers.at(hour), 0};
    if (!numbers.contains(minute)) return std::nullopt;
    return Time{numbers.at(hour), numbers.at(minute)};
}

std::string keys(const std::vector<std::string>& names, double waitSeconds = 0.3) {
    std::string script;
    for (const std::string& name : names) script += "key " + name + "\nwait " + std::to_string(waitSeconds) + "\n";
    return script;
}

std::string numbered(const char* stem, int n) {
    std::string name(stem);
    name += std::to_string(n);
    return name;
}

// The hands set from 0:00 to every asked time, each answered with Enter,
// and the report card's shot.
std::string answers(const std::vector<Time>& asked) {
    std::string script;
    for (const Time& time : asked) {
        for (int h = 0; h < time.hour; ++h) script += keys({"F4"}, 0.2);
        for (int m = 0; m + 5 <= time.minute; m += 5) script += keys({"F6"}, 0.2);
        for (int m = time.minute / 5 * 5; m < time.minute; ++m) script += keys({"F5"}, 0.2);
        script += keys({"Enter"}, 4.5);
    }
    return script + "shot card\n";
}

// Menu, clock screen, f8; heard, "Jede Minute", 24-hour clock.
const std::string heardPrefix =
    "key Enter\nwait 5\nkey F8\nwait 1\n" + keys({"F7", "x", "x", "x", "x", "x", "Enter", "x", "x"}, 0.2) +
    "shot panel\n" + keys({"Enter"}, 0.2) + "wait 1\n";

TEST(HeadlessSpeech, StellDieUhrPlayedByEarEndsWithAFullCard) {
    // Blind: the questions are heard, answered at once; a key ends each wrong answer's pause.
    std::string blind = heardPrefix;
    for (int q = 1; q <= 20; ++q) {
        blind += "shot " + numbered("open", q) + "\nkey Enter\nwait 0.5\nshot " + numbered("judged", q) +
                 "\nwait 0.5\nkey x\nwait 4\n";
    }
    const HeadlessRun first = runHeadless(blind, "2026-12-20 10:16:00.00");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    const Shot panel = loadShot(first.directory / "panel.png");
    EXPECT_EQ(textAt(panel, 14, 13, 5), "H\x94ren");
    EXPECT_EQ(panel.at(89, 188), 0x55FF55u) << "H\x94ren marked";
    EXPECT_EQ(panel.at(33, 188), 0x000000u) << "Lesen not";
    EXPECT_EQ(textAt(panel, 15, 2, 19), "Welche Art von Uhr?") << "the panel's lines stay where they are";
    const auto heard = readSpeech(first.directory);
    ASSERT_EQ(heard.size(), 20u);
    std::vector<Time> asked;
    for (int q = 1; q <= 20; ++q) {
        const std::optional<Time> time = heardTime(heard[static_cast<std::size_t>(q - 1)].text);
        ASSERT_TRUE(time) << heard[static_cast<std::size_t>(q - 1)].text;
        asked.push_back(*time);
        const Shot open = loadShot(first.directory / (numbered("open", q) + ".png"));
        for (int row = 8; row <= 16; row += 2) EXPECT_EQ(textAt(open, row, 56, 24), "") << "question " << q;
        const Shot judged = loadShot(first.directory / (numbered("judged", q) + ".png"));
        EXPECT_EQ(textAt(judged, 8, 56, 6), "Es ist") << "written with the judgement, question " << q;
        EXPECT_EQ(textAt(judged, 12, 56, 4), "oder");
    }

    // Knowing what was said: the hands set from 0:00 to every asked time, and f7 once to hear it again.
    const std::string knowing = heardPrefix + keys({"F7"}, 3.0) + answers(asked);
    const HeadlessRun second = runHeadless(knowing, "2026-12-20 10:16:00.00");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const auto spoken = readSpeech(second.directory);
    ASSERT_EQ(spoken.size(), 21u);
    EXPECT_EQ(spoken[1].text, spoken[0].text) << "f7 says the question again";
    const Shot card = loadShot(second.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 12), "Richtig:  20");
    EXPECT_EQ(textAt(card, 11, 20, 12), "Falsch:   0");
}

// Heard in the south and east's forms, a game answered from the colloquial
// sentence alone: every question is right.
TEST(HeadlessSpeech, StellDieUhrHeardInSuedOstIsAnsweredFromTheEverydaySentence) {
    // f9 twice on the clock screen, then the game as above.
    const std::string prefix = "key Enter\nwait 5\nkey F9\nwait 0.3\nkey F9\nwait 0.3\nkey F8\nwait 1\n" +
                               keys({"F7", "x", "x", "x", "x", "x", "Enter", "x", "x"}, 0.2) + keys({"Enter"}, 0.2) +
                               "wait 1\n";
    std::string blind = prefix;
    for (int q = 1; q <= 20; ++q) blind += "key Enter\nwait 1\nkey x\nwait 4\n";
    const HeadlessRun first = runHeadless(blind, "2026-12-20 10:16:00.00");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    const auto heard = readSpeech(first.directory);
    ASSERT_EQ(heard.size(), 20u);

    // The learner keeps the hour of the day from the official sentence and
    // reads the minutes off the everyday one, which must be the table's.
    std::vector<Time> asked;
    for (const SpeechRow& row : heard) {
        const std::optional<Time> time = heardTime(row.text);
        ASSERT_TRUE(time) << row.text;
        const std::string everyday = row.text.substr(row.text.find(", oder: ") + 8);
        int minute = -1;
        for (int m = 0; m < 60; ++m) {
            if (everyday == referenceColloquial(Sprechweise::suedOst, time->hour, m) + ".") minute = m;
        }
        ASSERT_NE(minute, -1) << "not the south and east's form: " << row.text;
        asked.push_back({time->hour, minute});
    }

    const std::string knowing = prefix + answers(asked);
    const HeadlessRun second = runHeadless(knowing, "2026-12-20 10:16:00.00");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const Shot card = loadShot(second.directory / "card.png");
    EXPECT_EQ(textAt(card, 9, 20, 12), "Richtig:  20");
    EXPECT_EQ(textAt(card, 11, 20, 12), "Falsch:   0");
}

}  // namespace
}  // namespace quendolin::testing
