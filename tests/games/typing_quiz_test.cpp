// SPDX-License-Identifier: GPL-3.0-or-later
// A whole typed quiz from the clock screen, with a learner who reads each
// question off the screen and types its answer.
#include <string>

#include "clock/clock_program.h"
#include "games/game_parts.h"
#include "games/games_fixture.h"
#include "support/time_forms.h"

namespace quendolin::testing {
namespace {

constexpr int cuckooHz = 1175;

// Looks at the screen whenever the program waits and presses keys then.
class LearnerHost : public TestHost {
public:
    LearnerHost() : TestHost(CivilTime{2000, 1, 1, 10, 16, 0, 0}, 900.0) {}
    void waitForEvents(double deadlineSeconds, KeySink& sink) override {
        if (display != nullptr) react();
        TestHost::waitForEvents(deadlineSeconds, sink);
    }

    const Display* display = nullptr;
    int questions = 0;
    int flawed = 0;
    bool listShownInSecondQuestion = false;
    std::string cardPercent;
    std::string cardVerdict;
    std::string cardCounts;
    std::string boxCounts;
    bool leaving = false;

private:
    std::string read(int row, int column, int length) const {
        std::string text = readGraphicsText(*display, display->shownPage(), row, column, length);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    void type(const std::string& text) {
        for (char c : text) pressCharAt(monotonicSeconds() + 0.01, static_cast<std::uint8_t>(c));
    }

    void react() {
        const bool inQuiz = read(20, 52, 19) == "Antwort:  schreiben";
        const bool newQuestion = inQuiz && read(8, 63, 1) == "*";
        if (newQuestion && !planned_) {
            planned_ = true;
            ++questions;
            const std::string digits = read(2, 62, 8);
            const std::size_t dot = digits.find('.');
            const int hour = std::stoi(digits.substr(0, dot));
            const int minute = std::stoi(digits.substr(dot + 1));
            if (questions == 1) pressExtendedAt(monotonicSeconds() + 0.01, scan::f10);  // help on
            if (questions == 2) listShownInSecondQuestion = read(5, 3, 3) == "Uhr";
            if (questions % 7 == 3) {
                type("Q");  // one wrong key
                ++flawed;
            }
            // The 12-hour clock's official hour, and the textbook's sentence.
            std::string answer = cp437Of(referenceOfficial(hour > 12 ? hour - 12 : hour, minute) +
                                         referenceColloquial(Sprechweise::lehrbuch, hour, minute));
            std::erase(answer, ' ');
            type(answer);
        }
        if (!newQuestion) planned_ = false;
        if (read(13, 20, 9) == "Ergebnis:" && cardPercent.empty()) {
            cardPercent = read(13, 30, 6);
            cardVerdict = read(9, 40, 14);
            cardCounts = read(9, 20, 12) + "|" + read(11, 20, 12);
            boxCounts = read(21, 10, 3) + "|" + read(21, 21, 3);
            type("x");
            leaving = true;
        }
        if (leaving && read(5, 2, 10) == "f1 = Hilfe") {
            pressCharAt(monotonicSeconds() + 0.01, chars::escape);
            display = nullptr;
        }
    }

    bool planned_ = false;
};

TEST(TypingQuiz, WholeQuizTypedFromTheClockScreenOnTheTwelveHourClock) {
    LearnerHost host;
    Device device(host);
    device.display.setGraphicsMode();
    // f10, then level "Viertelstunden", the 12-hour clock and typing.
    double at = 1.0;
    host.pressExtendedAt(at, scan::f10);
    for (std::uint8_t key : std::string("xxx\rx\rx\r")) {
        host.pressCharAt(at += 0.2, key);
    }
    host.display = &device.display;
    runClock(device, clockGames);

    EXPECT_EQ(host.questions, 20);
    EXPECT_EQ(host.flawed, 3);
    EXPECT_TRUE(host.listShownInSecondQuestion) << "help stays on from question to question";
    int calls = 0;
    int beeps = 0;
    for (const SoundEntry& e : host.sounds()) {
        calls += e.kind == SoundKind::note && e.hz == cuckooHz;
        beeps += e.kind == SoundKind::beep;
    }
    EXPECT_EQ(calls, 17) << "a call for each question typed without a wrong key";
    EXPECT_EQ(beeps, 3);
    // 17 answers right of 20, however few wrong keys the other three had.
    EXPECT_EQ(host.cardPercent, " 85 %") << "the share of right answers";
    EXPECT_EQ(host.cardVerdict, "Gut!");
    EXPECT_EQ(host.cardCounts, "Richtig:  17|Falsch:   3");
    EXPECT_EQ(host.boxCounts, " 17| 3") << "the score box under the card";
}

}  // namespace
}  // namespace quendolin::testing
