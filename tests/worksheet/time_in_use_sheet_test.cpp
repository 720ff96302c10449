// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet of the time in use: its key rebuilt from the prompts alone,
// read by the grammars' rules (tests/support/time_reading.h), on either
// clock and in each Sprechweise; and the sheet written as a PDF like the others.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "support/headless_run.h"
#include "support/time_reading.h"
#include "worksheet/worksheet.h"

namespace quendolin::testing {
namespace {

WorksheetSet timeInUseSet(const std::vector<std::string>& options, std::uint32_t seed) {
    std::vector<std::string> arguments = {"--worksheet", "time-in-use", "--out", "x.pdf"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto parsed = parseWorksheetArguments(arguments);
    const auto* request = std::get_if<WorksheetRequest>(&parsed);
    if (request == nullptr) {
        ADD_FAILURE() << std::get<ArgumentError>(parsed).message;
        return {};
    }
    return makeWorksheets(*request, seed);
}

// "14:52" or a whole hour's "2" as minutes of the day.
std::optional<int> digitsMinutes(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"((\d{1,2})(?::(\d\d))?)"))) return std::nullopt;
    return std::stoi(m[1]) * 60 + (m[2].matched ? std::stoi(m[2]) : 0);
}

// The time said after um, ab or bis; the preposition with it.
struct Said {
    std::string word;
    std::optional<int> minutes;
};
Said saidTime(const std::string& utf8) {
    const std::vector<std::string> words = wordsOf(utf8);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "um" && words[i] != "ab" && words[i] != "bis") continue;
        Reader r{words, i + 1};
        return {words[i], readTime(r)};
    }
    return {};
}

std::string dialDigits(int minutes) {
    const int hour = minutes / 60 % 12 == 0 ? 12 : minutes / 60 % 12;
    return std::to_string(hour) + ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

std::string dayDigits(int minutes) {
    return std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

TEST(TimeInUseWorksheet, TheKeyFollowsFromThePromptsOnEitherClockAndInEachForm) {
    const std::vector<std::vector<std::string>> requests = {
        {"--clock", "24", "--level", "5", "--count", "24"},
        {"--clock", "12", "--form", "alltag", "--count", "24"},
        {"--clock", "12", "--form", "sued-ost", "--level", "3", "--class", "4"},
        {"--clock", "12", "--form", "lehrbuch", "--level", "1"},
    };
    std::set<TimeInUseExercise> met;
    for (const auto& options : requests) {
        for (std::uint32_t seed : {1u, 77u}) {
            const WorksheetSet set = timeInUseSet(options, seed);
            const bool twelve = options[1] == "12";
            for (const Worksheet& sheet : set.sheets) {
                // The worked example's answer follows from its prompt as the others' do.
                ASSERT_TRUE(sheet.example.has_value());
                std::vector<Exercise> exercises = sheet.exercises;
                exercises.insert(exercises.begin(), *sheet.example);
                for (const Exercise& exercise : exercises) {
                    const TimeInUseTask& task = std::get<TimeInUseTask>(exercise.task);
                    met.insert(task.exercise);
                    const std::string given = cp437ToUtf8(task.given);
                    const std::string answer = cp437ToUtf8(task.answer);
                    SCOPED_TRACE(given + " / " + answer);
                    switch (task.exercise) {
                    case TimeInUseExercise::sentenceToDigits: {
                        const Said said = saidTime(given);
                        ASSERT_TRUE(said.minutes);
                        EXPECT_EQ(answer, twelve ? dialDigits(*said.minutes) : dayDigits(*said.minutes));
                        break;
                    }
                    case TimeInUseExercise::digitsToWords: {
                        const Said said = saidTime(answer);
                        const auto digits = digitsMinutes(given);
                        ASSERT_TRUE(said.minutes && digits);
                        EXPECT_TRUE(given.starts_with(said.word + " "));
                        EXPECT_EQ(twelve ? *said.minutes % 720 : *said.minutes, twelve ? *digits % 720 : *digits);
                        // A colloquial time says "Uhr" only on the whole hour, the official one always.
                        EXPECT_EQ(answer.find(" Uhr") != std::string::npos, !twelve || *digits % 60 == 0);
                        break;
                    }
                    case TimeInUseExercise::durationInWords: {
                        std::smatch m;
                        ASSERT_TRUE(std::regex_match(given, m, std::regex(R"(von (\d{1,2}:\d\d) bis (\d{1,2}:\d\d) Uhr)")));
                        const int from = *digitsMinutes(m[1]);
                        const int to = *digitsMinutes(m[2]);
                        const std::vector<std::string> words = wordsOf(answer);
                        Reader r{words, 0};
                        EXPECT_EQ(readDuration(r), ((to - from) % 1440 + 1440) % 1440);
                        EXPECT_FALSE(r.more()) << "the duration alone";
                        break;
                    }
                    }
                }
            }
        }
    }
    EXPECT_EQ(met.size(), timeInUseExercises);
}

TEST(TimeInUseWorksheet, WrittenWithItsKeyLikeTheOtherKinds) {
    if (runCommand("command -v pdftotext").exitStatus != 0) GTEST_FAIL() << "pdftotext is missing: tools/setup.sh installs it";
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("quendolin-time-in-use-" + std::to_string(::getpid()) + ".pdf");
    const CommandRun made = runCommand(std::string("'") + QUENDOLIN_BINARY + "' --worksheet time-in-use --out '" +
                                       out.string() + "' --seed 5 --count 6 --clock 12 --form alltag --paper letter 2>&1");
    ASSERT_EQ(made.exitStatus, 0) << made.output;
    EXPECT_EQ(made.output, "quendolin: wrote time-in-use worksheet '" + out.string() + "' (--seed 5)\n");
    const std::string text = runCommand("pdftotext -enc UTF-8 '" + out.string() + "' -").output;
    std::filesystem::remove(out);
    EXPECT_NE(text.find("Um wie viel Uhr?"), std::string::npos);
    EXPECT_NE(text.find("Alltag"), std::string::npos) << "the form named on the sheet";
    EXPECT_NE(text.find("Lösungen"), std::string::npos);
    EXPECT_NE(text.find("Beispiel (example)"), std::string::npos);
    EXPECT_NE(text.find("___ / 5"), std::string::npos) << "six asked for, the first of them worked";
    EXPECT_NE(text.find("5. "), std::string::npos);
    EXPECT_EQ(text.find("6. "), std::string::npos) << "--count 6, the first worked";
}

}  // namespace
}  // namespace quendolin::testing
