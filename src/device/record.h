// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record as the programs see it: every judged answer, every
// finished game and the settings worth keeping. A host may keep it (a file,
// the browser's storage) or not; the programs never know which.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace quendolin {

// Texts are UTF-8; names of games, modes and kinds are the record's own
// lower-case words ("set-the-clock", "quiz", "find-the-day"; "read",
// "heard", "typing", "choosing"; "quarter-to" ...), so a spreadsheet can
// read them. The clock's level, hours and asked time are none for a game
// that asks dates, and the round and asked date none for a clock game.
struct RecordedAnswer {
    CivilTime at{};
    std::string game;
    std::string mode;
    std::optional<int> level;
    std::optional<int> clockHours;  // 12 or 24
    std::string sprechweise;   // empty where the game has none
    std::string practice = "random";  // "random" or "weak"
    std::optional<int> askedHour;
    std::optional<int> askedMinute;
    std::string timeKind;      // the kind of time, or of date sentence
    std::string answer;        // the hands' time "H:MM", the words, or the day "YYYY-MM-DD" or weekday chosen
    bool right = false;
    int wrongCount = 0;        // wrong keys or words on the way
    std::string wrongInput;    // those keys or words
    double seconds = 0.0;      // from the question to its judgement
    std::string round;         // "day", "day-and-month", "weekday"; empty for a clock game
    std::string askedDate;     // "YYYY-MM-DD"; empty for a clock game
};

struct FinishedGame {
    CivilTime at{};
    std::string game;
    std::string mode;
    std::optional<int> level;
    std::optional<int> clockHours;
    std::string sprechweise;
    std::string practice = "random";
    int rightCount = 0;
    int wrongCount = 0;
    int percent = 0;         // the share of right answers, as the report card shows it
    int grade = 5;
    bool completed = false;  // every question asked, not left early
    // The quiz's share of right letters or words among all it judged.
    std::optional<int> letterPercent;
    std::string round;       // as the answers have it
};

// A Leitner box of one kind of time: the box (1 comes back soonest) and the
// question count after which it is due again.
struct PracticeBox {
    std::string timeKind;
    int box = 1;
    long long dueAfter = 0;
};

// A kind's answers and right answers, summed.
struct KindTotal {
    std::string kind;
    long long asked = 0;
    long long right = 0;
};
// A day's practice seconds; the day counted from 1970-01-01.
struct DaySeconds {
    long long day = 0;
    double seconds = 0.0;
};
long long daysSince1970(const CivilTime& time);

// What a host keeps the record in.
class RecordStore {
public:
    virtual void answerJudged(const RecordedAnswer& answer) = 0;
    virtual void gameFinished(const FinishedGame& game) = 0;
    virtual void keepSetting(std::string_view key, std::string_view value) = 0;
    virtual std::optional<std::string> setting(std::string_view key) = 0;
    virtual std::vector<PracticeBox> practiceBoxes(std::string_view game) = 0;
    virtual void keepPracticeBox(std::string_view game, const PracticeBox& box) = 0;
    // Answers judged in this game so far, counted over all games: the
    // practice clock the boxes fall due by.
    virtual long long answerCount(std::string_view game) = 0;
    virtual std::vector<RecordedAnswer> answers() = 0;
    virtual std::vector<FinishedGame> games() = 0;
    // What the progress screen shows, for the games named (every game for
    // none): the last `count` games of a game, oldest first; the kinds'
    // totals; the practice seconds of each day from `fromDay` on. A store
    // that cannot sum them up itself has them worked out from every answer
    // and game.
    virtual std::vector<FinishedGame> lastGames(std::string_view game, int count);
    virtual std::vector<KindTotal> kindTotals(const std::vector<std::string_view>& games);
    virtual std::vector<DaySeconds> daySeconds(const std::vector<std::string_view>& games, long long fromDay);

protected:
    ~RecordStore() = default;
};

// A store that hands every call on to another: the base of one that
// changes a call or two.
class ForwardingStore : public RecordStore {
public:
    explicit ForwardingStore(RecordStore& to) : to_(to) {}
    void answerJudged(const RecordedAnswer& answer) override { to_.answerJudged(answer); }
    void gameFinished(const FinishedGame& game) override { to_.gameFinished(game); }
    void keepSetting(std::string_view key, std::string_view value) override { to_.keepSetting(key, value); }
    std::optional<std::string> setting(std::string_view key) override { return to_.setting(key); }
    std::vector<PracticeBox> practiceBoxes(std::string_view game) override { return to_.practiceBoxes(game); }
    void keepPracticeBox(std::string_view game, const PracticeBox& box) override { to_.keepPracticeBox(game, box); }
    long long answerCount(std::string_view game) override { return to_.answerCount(game); }
    std::vector<RecordedAnswer> answers() override { return to_.answers(); }
    std::vector<FinishedGame> games() override { return to_.games(); }
    std::vector<FinishedGame> lastGames(std::string_view game, int count) override { return to_.lastGames(game, count); }
    std::vector<KindTotal> kindTotals(const std::vector<std::string_view>& games) override {
        return to_.kindTotals(games);
    }
    std::vector<DaySeconds> daySeconds(const std::vector<std::string_view>& games, long long fromDay) override {
        return to_.daySeconds(games, fromDay);
    }

protected:
    ~ForwardingStore() = default;

private:
    RecordStore& to_;
};

// The programs' side: forwards to the host's store, and does nothing where
// the host keeps none.
class Record {
public:
    explicit Record(Host& host) : host_(host) {}

    bool kept() { return host_.recordStore() != nullptr; }
    void answerJudged(RecordedAnswer answer);
    void gameFinished(FinishedGame game);
    void keepSetting(std::string_view key, std::string_view value);
    std::optional<std::string> setting(std::string_view key);
    std::vector<PracticeBox> practiceBoxes(std::string_view game);
    void keepPracticeBox(std::string_view game, const PracticeBox& box);
    long long answerCount(std::string_view game);
    std::vector<RecordedAnswer> answers();
    std::vector<FinishedGame> games();

private:
    Host& host_;
};

}  // namespace quendolin
