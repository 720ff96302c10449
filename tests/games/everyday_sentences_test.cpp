// SPDX-License-Identifier: GPL-3.0-or-later
// The questions of "Wann?": what counts as right (gegen is ten minutes
// either side, kurz vor and kurz nach up to ten minutes before or after;
// the half of the day counts where the sentence says it), and every
// sentence fits the ten lines beside the face.
#include <gtest/gtest.h>

#include "device/random.h"
#include "games/everyday_sentences.h"
#include "games/game_parts.h"

namespace quendolin::testing {
namespace {

EverydayQuestion named(SentenceKind kind, int hour, int minute, int earliest, int latest, bool halfOfDay) {
    EverydayQuestion question;
    question.kind = kind;
    question.hour = hour;
    question.minute = minute;
    question.earliestMinutes = earliest;
    question.latestMinutes = latest;
    question.saysHalfOfDay = halfOfDay;
    return question;
}

struct Judged {
    int hour;
    int minute;
    ClockType clock;
    bool right;
};

TEST(EverydaySentences, WhatCountsAsRight) {
    const auto gegenAcht = named(SentenceKind::about, 20, 0, -10, 10, false);
    const auto kurzVorAcht = named(SentenceKind::shortly, 8, 0, -10, -1, false);
    const auto heuteAbend = named(SentenceKind::dayPart, 20, 0, 0, 0, true);
    const auto termin = named(SentenceKind::appointment, 10, 15, 0, 0, false);
    const struct {
        const EverydayQuestion& question;
        std::vector<Judged> cases;
    } tables[] = {
        {gegenAcht,
         {{7, 50, ClockType::twelveHour, true},
          {8, 10, ClockType::twelveHour, true},
          {20, 10, ClockType::twentyFourHour, true},
          {7, 49, ClockType::twelveHour, false},
          {8, 11, ClockType::twentyFourHour, false}}},
        {kurzVorAcht,
         {{7, 55, ClockType::twelveHour, true},
          {7, 50, ClockType::twentyFourHour, true},
          {8, 0, ClockType::twelveHour, false},
          {7, 49, ClockType::twelveHour, false}}},
        {heuteAbend,
         {{20, 0, ClockType::twentyFourHour, true},
          {8, 0, ClockType::twentyFourHour, false},
          {8, 0, ClockType::twelveHour, true}}},
        {termin,
         {{10, 15, ClockType::twentyFourHour, true},
          {22, 15, ClockType::twentyFourHour, true},
          {10, 16, ClockType::twelveHour, false}}},
    };
    for (const auto& table : tables) {
        for (const Judged& c : table.cases) {
            SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
            EXPECT_EQ(answersQuestion(table.question, c.hour, c.minute, c.clock), c.right);
        }
    }
    EXPECT_EQ(rightSpan(gegenAcht), "7.50 bis 8.10");
    EXPECT_EQ(rightSpan(kurzVorAcht), "7.50 bis 7.59");
    EXPECT_EQ(rightSpan(termin), "");
    EXPECT_EQ(kurzVorAcht.shownTime().minute, 55);
    // Midnight's neighbours: "gegen zwölf" at night reaches back into the day before.
    EXPECT_TRUE(answersQuestion(named(SentenceKind::about, 0, 0, -10, 10, false), 23, 50, ClockType::twentyFourHour));
}

// Drawn many times at every level and in every Sprechweise: the sentence
// fits, its answer counts, "gegen" names a quarter hour at most and "kurz
// vor" a whole or half hour, and each duration stays on the level's minutes.
TEST(EverydaySentences, EveryDrawnQuestionFitsAndIsRightAtItsOwnTime) {
    RandomGenerator random;
    for (const SentenceKindName& name : sentenceKindNames) {
        for (int level = 1; level <= 5; ++level) {
            for (Sprechweise s : allSprechweisen) {
                for (int draw = 0; draw < 40; ++draw) {
                    const EverydayQuestion q = makeEverydayQuestion(random, name.kind, level, s);
                    SCOPED_TRACE(q.text());
                    EXPECT_EQ(q.kind, name.kind);
                    EXPECT_LE(sentenceLines(q, 25).size(), 10u);
                    for (const SentenceLine& line : sentenceLines(q, 25)) EXPECT_LE(line.text.size(), 25u);
                    const QuestionTime shown = q.shownTime();
                    EXPECT_TRUE(answersQuestion(q, shown.hour, shown.minute, ClockType::twentyFourHour));
                    EXPECT_FALSE(answersQuestion(q, (shown.hour + 2) % 24, shown.minute, ClockType::twelveHour));
                    if (name.kind == SentenceKind::about) {
                        EXPECT_EQ(q.minute % 15, 0);
                    }
                    if (name.kind == SentenceKind::shortly) {
                        EXPECT_EQ(q.minute % 30, 0);
                    }
                    EXPECT_TRUE(minuteAskedAtLevel(level, q.minute));
                    if (q.handsStart) {
                        EXPECT_TRUE(minuteAskedAtLevel(level, q.handsStart->minute));
                    }
                    bool keyWords = false;
                    for (const SentencePiece& piece : q.pieces) keyWords = keyWords || piece.keyWords;
                    EXPECT_TRUE(keyWords);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quendolin::testing
