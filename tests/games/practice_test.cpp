// SPDX-License-Identifier: GPL-3.0-or-later
// "Üben: Schwächen": scripted learners against the draw of the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <set>
#include <vector>

#include "clock/clock.h"
#include "device/device.h"
#include "games/game_parts.h"
#include "games/game_record.h"
#include "record/record_file.h"
#include "support/record_folder.h"
#include "support/test_host.h"
#include "worksheet/progress_report.h"

namespace quendolin::testing {
namespace {

class RecordingHost : public TestHost {
public:
    explicit RecordingHost(RecordStore* store) : store_(store) {}
    RecordStore* recordStore() override { return store_; }

private:
    RecordStore* store_;
};

struct Learner {
    ClockType clockType;
    int level;
    bool hoursFromOne;  // "Stell die Uhr!" on the 12-hour clock asks 1-24
    std::function<bool(TimeKind)> answersRight;
};

// Forty questions as a game draws and judges them; the kinds asked, in turn.
std::vector<TimeKind> play(Device& device, const Learner& learner, const std::string& game) {
    ClockState clock;
    clock.level = learner.level;
    clock.clockType = learner.clockType;
    clock.practiseWeaknesses = true;
    device.random.seedRandom(1234.5);
    std::vector<TimeKind> asked;
    for (int question = 0; question < 40; ++question) {
        const QuestionTime time = choosePracticeTime(device, clock, game, learner.hoursFromOne);
        EXPECT_TRUE(minuteAskedAtLevel(learner.level, time.minute)) << time.minute;
        const TimeKind kind = timeKindOf(time.hour, time.minute, clock.clockType);
        asked.push_back(kind);
        recordJudgedQuestion(device, clock, {game, "typing", time.hour, time.minute, "", learner.answersRight(kind), 0, "", 1.0});
    }
    return asked;
}

// The share of a kind among every time the level asks: a uniform draw's.
double uniformShare(const Learner& learner, TimeKind kind) {
    int of = 0;
    int all = 0;
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            if (!minuteAskedAtLevel(learner.level, minute)) continue;
            ++all;
            of += timeKindOf(hour, minute, learner.clockType) == kind;
        }
    }
    return static_cast<double>(of) / all;
}

TEST(Practice, AKindAlwaysMissedComesBackThreeTimesAsOftenAsAtRandom) {
    for (int level : {4, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        RecordFolder folder;
        RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
        ASSERT_TRUE(opening.file);
        RecordingHost host(opening.file.get());
        Device device(host);
        const Learner learner{ClockType::twentyFourHour, level, false, [](TimeKind k) { return k != TimeKind::quarterTo; }};
        const auto asked = play(device, learner, std::string(quizName));
        const auto missed = std::count(asked.begin(), asked.end(), TimeKind::quarterTo);
        EXPECT_GE(static_cast<double>(missed), 3 * 40 * uniformShare(learner, TimeKind::quarterTo));
        // The record holds the boxes: the missed kind in the first, the others higher.
        for (const PracticeBox& box : opening.file->practiceBoxes(quizName)) {
            EXPECT_EQ(box.box == 1, box.timeKind == "quarter-to") << box.timeKind << " in box " << box.box;
        }
        EXPECT_EQ(opening.file->answerCount(quizName), 40);
    }
}

TEST(Practice, ALearnerWhoIsAlwaysRightMeetsEveryKindTheLevelAsks) {
    const std::vector<Learner> learners = {
        {ClockType::twelveHour, 4, true, [](TimeKind) { return true; }},
        {ClockType::twentyFourHour, 5, false, [](TimeKind) { return true; }},
        {ClockType::twelveHour, 1, true, [](TimeKind) { return true; }},
    };
    int game = 0;
    for (const Learner& learner : learners) {
        SCOPED_TRACE("level " + std::to_string(learner.level));
        RecordingHost host(nullptr);  // the boxes live in memory without a record, by game
        Device device(host);
        const auto asked = play(device, learner, "always-right-" + std::to_string(game++));
        std::set<TimeKind> possible;
        for (int hour = learner.hoursFromOne ? 1 : 0; hour < (learner.hoursFromOne ? 25 : 24); ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                if (minuteAskedAtLevel(learner.level, minute)) possible.insert(timeKindOf(hour, minute, learner.clockType));
            }
        }
        EXPECT_EQ(std::set<TimeKind>(asked.begin(), asked.end()), possible);
        EXPECT_EQ(possible.size(), learner.level == 1 ? 4U : learner.clockType == ClockType::twelveHour ? 9U : 8U);
    }
}

TEST(Practice, TheSameSeedAndRecordDrawTheSameQuestions) {
    const Learner learner{ClockType::twelveHour, 5, true, [](TimeKind k) { return k != TimeKind::halfHour; }};
    std::vector<std::vector<TimeKind>> runs;
    for (int run = 0; run < 2; ++run) {
        RecordFolder folder;
        RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
        ASSERT_TRUE(opening.file);
        RecordingHost host(opening.file.get());
        Device device(host);
        runs.push_back(play(device, learner, std::string(setTheClockName)));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Practice, KindsOfTime) {
    struct Case {
        int hour;
        int minute;
        ClockType clockType;
        TimeKind kind;
    };
    const std::vector<Case> cases = {
        {0, 0, ClockType::twentyFourHour, TimeKind::noonOrMidnight},  {12, 0, ClockType::twelveHour, TimeKind::noonOrMidnight},
        {24, 0, ClockType::twelveHour, TimeKind::noonOrMidnight},     {1, 0, ClockType::twentyFourHour, TimeKind::hourOne},
        {13, 0, ClockType::twelveHour, TimeKind::hourOne},            {15, 20, ClockType::twelveHour, TimeKind::afternoon},
        {15, 20, ClockType::twentyFourHour, TimeKind::minutesAfter},  {9, 0, ClockType::twentyFourHour, TimeKind::fullHour},
        {9, 30, ClockType::twelveHour, TimeKind::halfHour},           {9, 15, ClockType::twelveHour, TimeKind::quarterPast},
        {17, 45, ClockType::twentyFourHour, TimeKind::quarterTo},     {9, 35, ClockType::twelveHour, TimeKind::minutesBefore},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeKindOf(c.hour, c.minute, c.clockType), c.kind) << c.hour << ":" << c.minute;
    }
}

// "Stell die Uhr!" on the 12-hour clock asks midnight's hour as 24; a time
// just after midnight is kept as the day writes it, 0:14, in the record and
// in the teacher's CSV, whose older lines say 24:14.
TEST(Practice, ATwelveHourGamesTimeJustAfterMidnightIsKeptAsZeroHours) {
    RecordFolder folder;
    RecordOpening opening = RecordFile::open(folder.path / "record.sqlite3");
    ASSERT_TRUE(opening.file);
    RecordingHost host(opening.file.get());
    Device device(host);
    ClockState clock;
    clock.clockType = ClockType::twelveHour;
    recordJudgedQuestion(device, clock, {setTheClockName, "read", 24, 14, "12:14", true, 0, "", 3.0});
    auto answers = opening.file->answers();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].askedHour, 0);
    EXPECT_EQ(answers[0].askedMinute, 14);
    EXPECT_EQ(answers[0].timeKind, "minutes-after");
    answers.push_back(answers[0]);
    answers[1].askedHour = 24;
    const std::string csv = progressCsv(answers);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_EQ(csv.find("24:14"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",0:14,Minuten nach,12:14,"), std::string::npos) << csv;
}

}  // namespace
}  // namespace quendolin::testing
