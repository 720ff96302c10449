// SPDX-License-Identifier: GPL-3.0-or-later
#include "robust/storm_clock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "clock/clock.h"
#include "device/display.h"
#include "games/game_parts.h"
#include "games/games.h"

namespace quendolin::robust {

namespace {

struct Fault {
    std::string message;
};

[[noreturn]] __attribute__((format(printf, 1, 2))) void fail(const char* format, ...) {
    char text[256];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw Fault{text};
}

void checkClock(ClockMemory& memory, double seconds) {
    const ClockReadBack running = clockReadBack();
    if (running.clock == nullptr) return;
    const ClockState& c = *running.clock;
    if (c.level < 0 || c.level > levelCount) fail("clock game level %d", c.level);
    const int type = static_cast<int>(c.clockType);
    if (type < 0 || type > 2) fail("clock type %d", type);
    const int mode = static_cast<int>(c.clockMode);
    if (mode < 0 || mode > 2) fail("clock mode %d", mode);
    if (c.pendulumPosition < 1 || c.pendulumPosition > 4) fail("pendulum position %d", c.pendulumPosition);
    if ((c.activePage != 0 && c.activePage != 1) || (c.sparePage != 0 && c.sparePage != 1))
        fail("clock pages %d (active) and %d (spare)", c.activePage, c.sparePage);
    const int hour = *running.hour;
    const int minute = *running.minute;
    if (minute < 0 || minute > 59) fail("the clock shows minute %d", minute);
    // 24 is the hour of a computer time read in the last half second of a
    // day, and it lasts until the next hour step.
    if (hour == 24 && !memory.hour24Allowed) {
        memory.hour24Allowed = seconds >= 24 * 3600 - 0.5 || seconds < 60.0;
        if (!memory.hour24Allowed) fail("the clock shows hour 24 at %.2f s after midnight", seconds);
    } else if (hour != 24) {
        memory.hour24Allowed = false;
        if (hour < 0 || hour > 23) fail("the clock shows hour %d", hour);
    }
}

void checkGames(ClockMemory& memory, bool& gameStarted) {
    const GameReadBack game = gameReadBack();
    const void* running = game.quiz != nullptr ? static_cast<const void*>(game.quiz) : game.questionNumber;
    gameStarted = running != nullptr && running != memory.lastGame;
    memory.lastGame = running;
    if (gameStarted) memory.lastDone = 0;
    int done = 0;
    if (game.questionNumber != nullptr) done = *game.rightCount + *game.wrongCount;
    if (game.quiz != nullptr) done = game.quiz->cleanQuestions + game.quiz->flawedQuestions;
    if (done > memory.lastDone) memory.questionsDone += done - memory.lastDone;
    memory.lastDone = done;
    if (game.questionNumber != nullptr) {
        const int question = *game.questionNumber;
        const int right = *game.rightCount;
        const int wrong = *game.wrongCount;
        if (question < 0 || question > questionsPerGame + 1) fail("Stell die Uhr! at question %d", question);
        if (right < 0 || wrong < 0 || right + wrong > std::min(question, questionsPerGame))
            fail("Stell die Uhr! counts %d right and %d wrong at question %d", right, wrong, question);
        if (*game.askedHour < 0 || *game.askedHour > 23 || *game.askedMinute < 0 || *game.askedMinute > 59)
            fail("Stell die Uhr! asks for %d.%02d", *game.askedHour, *game.askedMinute);
        if (*game.setHour < 0 || *game.setHour > 24 || *game.setMinute < 0 || *game.setMinute > 59)
            fail("Stell die Uhr! hands set to %d.%02d", *game.setHour, *game.setMinute);
    }
    if (game.quiz != nullptr) {
        const QuizState& q = *game.quiz;
        const int mode = static_cast<int>(q.answerMode);
        if (mode < -1 || mode > 1) fail("quiz answer mode %d", mode);
        if (q.goodCount < 0 || q.tryCount < q.goodCount || q.tryCount > 32767)
            fail("quiz counts %d right of %d", q.goodCount, q.tryCount);
        if (q.cleanQuestions < 0 || q.flawedQuestions < 0 || q.cleanQuestions + q.flawedQuestions > questionsPerGame)
            fail("quiz questions %d clean and %d flawed", q.cleanQuestions, q.flawedQuestions);
        const int entries = static_cast<int>(q.wordList.size());
        if (q.listCursor != noListEntry && (q.listCursor < 0 || q.listCursor >= entries))
            fail("quiz word list cursor %d of %d", q.listCursor, entries);
        if (q.answer.minute < 0 || q.answer.minute > 59 || q.answer.hour < 0 || q.answer.hour > 23)
            fail("quiz asks %d.%02d", q.answer.hour, q.answer.minute);
        for (const AnswerSentence sentence : answerSentences) {
            const SentenceJudge& judge = q.answer.judgeOf(sentence);
            const auto& words = judge.lead().words;
            const std::vector<TextPlace> places = wordPlaces(placeOf(sentence), words);
            for (std::size_t k = 0; k < words.size(); ++k) {
                const int last = places[k].column + static_cast<int>(words[k].size()) - 1;
                if (places[k].row < 1 || places[k].row > textRows || places[k].column < 1 || last > graphicsColumns)
                    fail("quiz word %zu at row %d, column %d", k, places[k].row, places[k].column);
            }
        }
    }
}

}  // namespace

RunningGame runningGame() {
    const GameReadBack game = gameReadBack();
    if (game.quiz != nullptr) return RunningGame::quiz;
    if (game.questionNumber != nullptr) return RunningGame::setTheClock;
    return RunningGame::none;
}

std::string checkClockAndGames(ClockMemory& memory, double secondsSinceMidnight, bool& gameStarted) {
    gameStarted = false;
    try {
        checkClock(memory, secondsSinceMidnight);
        checkGames(memory, gameStarted);
    } catch (const Fault& fault) {
        return fault.message;
    }
    return {};
}

}  // namespace quendolin::robust
