// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's host and its record worker say to each other: the values
// of a change as JSON, the rows of an answer in "LENGTH:TEXT" fields.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/web/web_record_messages.h"

namespace quendolin {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(WebRecordMessages, ValuesAreJsonAsTheLearnerTypedThem) {
    EXPECT_EQ(JsonValues().array(), "[]");
    EXPECT_EQ(JsonValues().text("Es ist \"halb\"\\zehn").number(3LL).number(-2.5).array(),
              R"(["Es ist \"halb\"\\zehn",3,-2.5])");
    EXPECT_EQ(JsonValues().text("a\tb\n\x01").array(), R"(["a\u0009b\u000a\u0001"])");
    // UTF-8 goes as it is; an empty optional text is the record's null.
    EXPECT_EQ(JsonValues().text("f\xC3\xBCnf").optionalText("").optionalText("nach halb").array(),
              "[\"f\xC3\xBCnf\",null,\"nach halb\"]");
    EXPECT_EQ(JsonValues().number(0.1).array(), "[0.10000000000000001]");
}

TEST(WebRecordMessages, RepliesSplitIntoRowsByBytes) {
    struct Case {
        const char* what;
        std::string reply;
        std::size_t width;
        std::optional<Rows> rows;
    };
    const Case cases[] = {
        {"no rows", "", 3, Rows{}},
        {"two rows of two", "1:a2:bc0:3:d:e", 2, Rows{{"a", "bc"}, {"", "d:e"}}},
        {"lengths count bytes, not letters", "4:f\xC3\xBCr1:x", 1, Rows{{"f\xC3\xBCr"}, {"x"}}},
        {"a separator inside a text", "3:1:22:a:", 1, Rows{{"1:2"}, {"a:"}}},
        {"a row cut short", "1:a1:b1:c", 2, std::nullopt},
        {"a text cut short", "5:abc", 1, std::nullopt},
        {"no length", ":a", 1, std::nullopt},
        {"not a length", "x:a", 1, std::nullopt},
        {"no colon", "12", 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(splitReply(c.reply, c.width), c.rows) << c.what;
}

TEST(WebRecordMessages, NumbersReadAsJavaScriptWritesThem) {
    const std::pair<const char*, long long> whole[] = {{"0", 0}, {"42", 42}, {"-7", -7}, {"9007199254740991", 9007199254740991LL}};
    for (const auto& [text, value] : whole) EXPECT_EQ(replyWholeNumber(text), value) << text;
    const std::pair<const char*, double> decimals[] = {
        {"3", 3.0}, {"12.25", 12.25}, {"-0.5", -0.5}, {"1e-7", 1e-7}, {"2.5e+21", 2.5e21}, {"0.1", 0.1}};
    for (const auto& [text, value] : decimals) EXPECT_DOUBLE_EQ(decimalNumber(text), value) << text;
    const CivilTime time = parseRecordTime("2026-12-21 09:05:07");
    EXPECT_EQ((std::array{time.year, time.month, time.day, time.hour, time.minute, time.second}),
              (std::array{2026, 12, 21, 9, 5, 7}));
}

// A reply as the worker makes it: each value's byte count, a colon, the value.
std::string replyOf(const std::vector<std::string>& row) {
    std::string reply;
    for (const std::string& value : row) reply += std::to_string(value.size()) + ":" + value;
    return reply;
}

TEST(WebRecordMessages, AnAnswerAndAGameComeBackAsTheyWent) {
    RecordedAnswer answer;
    answer.at = {2026, 12, 21, 9, 5, 7, 0};
    answer.game = "quiz";
    answer.mode = "typing";
    answer.level = 4;
    answer.clockHours = 12;
    answer.practice = "weak";
    answer.askedHour = 21;
    answer.askedMinute = 45;
    answer.timeKind = "quarter-to";
    answer.answer = "Viertel vor zehn";
    answer.wrongCount = 2;
    answer.wrongInput = "f\xC3\xBCnf";
    answer.seconds = 12.25;
    // By the record's columns, as schema.sql names them.
    EXPECT_EQ(answerValues(answer), "{\"at\":\"2026-12-21 09:05:07\",\"game\":\"quiz\",\"mode\":\"typing\",\"level\":4,"
                                    "\"clock_hours\":12,\"sprechweise\":null,\"asked_hour\":21,\"asked_minute\":45,"
                                    "\"time_kind\":\"quarter-to\",\"answer\":\"Viertel vor zehn\",\"right\":0,"
                                    "\"wrong_count\":2,\"wrong_input\":\"f\xC3\xBCnf\",\"seconds\":12.25,\"practice\":\"weak\","
                                    "\"round\":null,\"asked_date\":null}");
    // The worker's SELECT, in the schema's order of the columns.
    const auto rows = splitReply(replyOf({"2026-12-21 09:05:07", "quiz", "typing", "4", "12", "", "21", "45",
                                          "quarter-to", "Viertel vor zehn", "0", "2", "f\xC3\xBCnf", "12.25", "weak", "", ""}),
                                 answerColumns);
    ASSERT_TRUE(rows && rows->size() == 1);
    const RecordedAnswer back = answerFromRow(rows->front());
    EXPECT_EQ(recordTimeText(back.at), "2026-12-21 09:05:07");
    EXPECT_EQ(std::tie(back.game, back.mode, back.level, back.clockHours, back.sprechweise, back.practice),
              std::tie(answer.game, answer.mode, answer.level, answer.clockHours, answer.sprechweise, answer.practice));
    EXPECT_EQ(std::tie(back.askedHour, back.askedMinute, back.timeKind, back.answer, back.right),
              std::tie(answer.askedHour, answer.askedMinute, answer.timeKind, answer.answer, answer.right));
    EXPECT_EQ(std::tie(back.wrongCount, back.wrongInput, back.seconds),
              std::tie(answer.wrongCount, answer.wrongInput, answer.seconds));
    // A game that asks dates has no clock's level, hours or asked time.
    const auto dateRows = splitReply(replyOf({"2026-12-21 09:06:00", "find-the-day", "heard", "", "", "", "", "",
                                              "weekday", "Mittwoch", "1", "0", "", "3.5", "random", "weekday",
                                              "1990-10-03"}),
                                     answerColumns);
    ASSERT_TRUE(dateRows && dateRows->size() == 1);
    const RecordedAnswer dateBack = answerFromRow(dateRows->front());
    EXPECT_EQ(std::tie(dateBack.level, dateBack.clockHours, dateBack.askedHour, dateBack.askedMinute),
              std::tie(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(std::tie(dateBack.round, dateBack.askedDate), std::tie("weekday", "1990-10-03"));
    EXPECT_TRUE(answerValues(dateBack).find(R"("level":null,"clock_hours":null,"sprechweise":null,"asked_hour":null)") !=
                std::string::npos)
        << answerValues(dateBack);

    FinishedGame game;
    game.at = {2026, 1, 2, 23, 59, 58, 0};
    game.game = "set-the-clock";
    game.mode = "heard";
    game.level = 5;
    game.clockHours = 24;
    game.sprechweise = "nach halb";
    game.rightCount = 9;
    game.wrongCount = 1;
    game.percent = 90;
    game.grade = 2;
    game.completed = true;
    EXPECT_EQ(gameValues(game), R"({"at":"2026-01-02 23:59:58","game":"set-the-clock","mode":"heard","level":5,)"
                                R"("clock_hours":24,"sprechweise":"nach halb","right_count":9,"wrong_count":1,"percent":90,)"
                                R"("grade":2,"completed":1,"practice":"random","letter_percent":null,"round":null})");
    FinishedGame quiz = game;
    quiz.game = "quiz";
    quiz.letterPercent = 97;
    EXPECT_NE(gameValues(quiz).find(R"("letter_percent":97,)"), std::string::npos) << "the share of right letters";
    const auto gameRows = splitReply(replyOf({"2026-01-02 23:59:58", "quiz", "heard", "5", "24", "nach halb", "9", "1",
                                              "90", "2", "1", "random", "97", ""}),
                                     gameColumns);
    ASSERT_TRUE(gameRows && gameRows->size() == 1);
    const FinishedGame gameBack = gameFromRow(gameRows->front());
    EXPECT_EQ(recordTimeText(gameBack.at), "2026-01-02 23:59:58");
    EXPECT_EQ(std::tie(gameBack.game, gameBack.mode, gameBack.level, gameBack.clockHours, gameBack.sprechweise),
              std::tie(quiz.game, quiz.mode, quiz.level, quiz.clockHours, quiz.sprechweise));
    EXPECT_EQ(std::tie(gameBack.rightCount, gameBack.wrongCount, gameBack.percent, gameBack.grade, gameBack.completed),
              std::tie(quiz.rightCount, quiz.wrongCount, quiz.percent, quiz.grade, quiz.completed));
    EXPECT_EQ(std::tie(gameBack.practice, gameBack.letterPercent), std::tie(quiz.practice, quiz.letterPercent));
    // A game without the share reads as none, not 0.
    std::vector<std::string> withoutShare = gameRows->front();
    withoutShare[12] = "";
    EXPECT_EQ(gameFromRow(withoutShare).letterPercent, std::nullopt);
}

}  // namespace
}  // namespace quendolin
