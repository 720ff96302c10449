// SPDX-License-Identifier: GPL-3.0-or-later
// "Stell die Uhr!": the hour of the hands and leaving the game.
#include <array>
#include <string>
#include <vector>

#include "games/game_parts.h"
#include "games/games.h"
#include "games/games_fixture.h"

namespace quendolin::testing {
namespace {

TEST(SetClockHour, TwelveHourClockReadsOneToTwelve) {
    struct Case {
        ClockType type;
        int hour;
        int want;
    };
    const std::array<Case, 9> cases = {{
        {ClockType::twelveHour, 0, 12},  // stepped back from 1: twelve, as on the face
        {ClockType::twelveHour, 12, 12},
        {ClockType::twelveHour, 1, 1},
        {ClockType::twelveHour, 13, 1},
        {ClockType::twelveHour, 23, 11},
        {ClockType::twentyFourHour, 0, 0},
        {ClockType::twentyFourHour, 13, 13},
        {ClockType::twentyFourHour, 24, 0},
        {ClockType::none, 0, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(setHourInRange(c.type, c.hour), c.want) << static_cast<int>(c.type) << " " << c.hour;
    }
}

TEST(SetTheClock, EscapeWhileAWrongAnswerIsShownEndsTheGameWithItsCard) {
    GameBench bench(120);
    // Level "Stunden" on the 24-hour clock; 0:01 is never asked, Escape in the pause.
    bench.press({ch('x'), enterKey, ch('x'), ch('x'), enterKey});
    bench.press({ext(scan::f5), enterKey, escapeKey, ch('x')});
    EXPECT_NO_THROW(runSetTheClockGame(bench.device, bench.clock));
    EXPECT_EQ(bench.text(9, 20, 12), "Richtig:  0");
    EXPECT_EQ(bench.text(11, 20, 12), "Falsch:   1");
    EXPECT_EQ(bench.text(7, 2, 10), "Frage:  1") << "no second question";
}

// The hour that the official phrase on the right names ("Es ist neun" / "Uhr").
int officialHour(const GameBench& bench) {
    const std::string words = bench.text(8, 56);
    const std::string hourWord = words.substr(std::string("Es ist ").size());
    if (hourWord == "ein") return 1;
    for (int hour = 0; hour < 24; ++hour) {
        if (bench.clock.numberWords[static_cast<std::size_t>(hour)] == hourWord) return hour;
    }
    return -1;
}

TEST(SetTheClock, AfterAWrongAnswerTheDigitsShowTheAskedTime) {
    // Level "Stunden" on the 24-hour clock: 0:01 is wrong whatever the hour;
    // the run ends while the game waits for a key after the answer.
    GameBench bench(3.0);
    bench.press({ch('x'), enterKey, ch('x'), ch('x'), enterKey});
    bench.press({ext(scan::f5), enterKey});
    EXPECT_THROW(runSetTheClockGame(bench.device, bench.clock), SuiteEnded);
    ASSERT_EQ(bench.text(25, 2, 28), "Dr\x81" "ck auf eine Taste, bitte!");
    const int asked = officialHour(bench);
    ASSERT_GE(asked, 0) << bench.text(8, 56);
    EXPECT_EQ(bench.text(2, 62, 8), Display::formatNumber(asked) + ".00");
}

// The time of day as German says it after a time: "sechs Uhr morgens",
// "sechs Uhr abends" (and midnight "zwölf Uhr nachts"), hour by hour.
std::string adverbAt(int hour) {
    if (hour < 6) return "nachts";
    if (hour < 9) return "morgens";
    if (hour < 12) return "vormittags";
    if (hour < 13) return "mittags";
    if (hour < 18) return "nachmittags";
    return "abends";
}

// Level "Stunden" on the 24-hour clock, the first question's hour as the same
// keys at the same instants draw it, and a run that answers it with the
// hands at `setHour` (F4 from midnight) and ends at `limitSeconds`.
struct HourAnswered {
    explicit HourAnswered(double limitSeconds) : bench(limitSeconds) {
        bench.press({ch('x'), enterKey, ch('x'), ch('x'), enterKey});
    }
    static int askedHour() {
        HourAnswered looking(3.0);
        EXPECT_THROW(runSetTheClockGame(looking.bench.device, looking.bench.clock), SuiteEnded);
        return officialHour(looking.bench);
    }
    void answer(int setHour, std::initializer_list<KeyPress> after = {}) {
        for (int step = 0; step < setHour; ++step) bench.press({ext(scan::f4)});
        bench.press({enterKey});
        bench.pressAll(after);
        EXPECT_THROW(runSetTheClockGame(bench.device, bench.clock), SuiteEnded);
    }
    GameBench bench;
};

// A wrong answer says so at once in the answer box, with the count; on the
// 24-hour clock a time twelve hours off, whose hands look the same, is told
// apart by the time of day.
TEST(SetTheClock, AWrongAnswerSaysFalschAtOnceAndWhichHalfOfTheDayWasAsked) {
    const int asked = HourAnswered::askedHour();
    ASSERT_GE(asked, 0);
    const int twelveOff = (asked + 12) % 24;
    HourAnswered halfDay(6.0);
    halfDay.answer(twelveOff);
    const GameBench& shown = halfDay.bench;
    EXPECT_EQ(shown.text(20, 50, 26), "Falsch!");
    EXPECT_EQ(shown.inkColours(20, 50, 7), std::set<int>{12});
    EXPECT_EQ(shown.text(21, 50, 26), std::to_string(asked) + ".00 = " + std::to_string(asked % 12 == 0 ? 12 : asked % 12) + " Uhr");
    EXPECT_EQ(shown.text(22, 50, 26), adverbAt(asked) + ", nicht " + adverbAt(twelveOff) + ".");
    EXPECT_EQ(shown.text(22, 21, 3), " 1") << "the count changes with the verdict";
    EXPECT_EQ(shown.text(25, 2, 28), "Dr\x81" "ck auf eine Taste, bitte!");

    // Another hour: the right one in digits.
    HourAnswered other(6.0);
    other.answer(twelveOff == 23 ? 22 : twelveOff + 1);
    EXPECT_EQ(other.bench.text(20, 50, 26), "Falsch!");
    EXPECT_EQ(other.bench.text(21, 50, 26), "Richtig ist " + std::to_string(asked) + ".00.");
    EXPECT_EQ(other.bench.text(22, 50, 26), "");

    // A key goes on: the box asks for the next answer again, the count stays.
    HourAnswered next(8.0);
    next.answer(twelveOff, {ch('x')});
    EXPECT_EQ(next.bench.text(7, 2, 10), "Frage:  2");
    EXPECT_EQ(next.bench.text(20, 50, 26), "");
    EXPECT_EQ(next.bench.text(21, 52, 18), "\x1B\xD9 Enter = Antwort");
    EXPECT_EQ(next.bench.text(22, 21, 3), " 1");
}

// A right answer counts at once, while the cuckoo still calls.
TEST(SetTheClock, ARightAnswerCountsBeforeTheCuckooHasCalled) {
    const int asked = HourAnswered::askedHour();
    ASSERT_GE(asked, 0);
    // Enter comes a tenth of a second after each key; the run ends half a
    // second later, in the pause before the cuckoo's doors open.
    const double enterAt = 0.1 * (5 + asked + 1);
    HourAnswered right(enterAt + 0.5);
    right.answer(asked);
    EXPECT_EQ(right.bench.sounds(SoundKind::note, 1175), 0) << "the cuckoo has not called yet";
    EXPECT_EQ(right.bench.text(22, 10, 3), " 1");
    EXPECT_EQ(right.bench.text(22, 21, 3), " 0");
}

// What each picture handed to the host showed of the question: its number
// and the set time.
class PictureWatch : public TestHost {
public:
    void frameChanged(const Display& display) override {
        TestHost::frameChanged(display);
        const int page = display.shownPage();
        pictures.push_back({readGraphicsText(display, page, 7, 2, 10), readGraphicsText(display, page, 2, 62, 8)});
    }
    struct Picture {
        std::string question;
        std::string setTime;
    };
    std::vector<Picture> pictures;
};

// The question's number, its sentence and the hands come into view together:
// no picture shows a new question beside the set time of the one before.
TEST(SetTheClock, EveryQuestionsFirstPictureShowsItsHandsAtTheStart) {
    PictureWatch watch;
    Device device(watch);
    device.display.setGraphicsMode();
    ClockState clock;
    buildNumberWords(clock);
    // Level "Stunden" on the 24-hour clock; 0:01 is never asked, so every
    // answer is wrong and shows the asked time until a key goes on.
    std::vector<KeyPress> keys = {ch('x'), enterKey, ch('x'), ch('x'), enterKey};
    for (int question = 1; question <= 4; ++question) keys.insert(keys.end(), {ext(scan::f5), enterKey, ch('x')});
    double at = 0.0;
    for (const KeyPress& key : keys) {
        at += 0.1;
        watch.pressAt(at, {key.kind == KeyPress::Kind::extended ? HostKey::Kind::extended : HostKey::Kind::character, key.code});
    }
    // Esc in the fifth question, and a key for the card.
    watch.pressCharAt(at + 0.1, chars::escape);
    watch.pressCharAt(at + 0.5, 'x');
    runSetTheClockGame(device, clock);

    std::vector<std::string> firstSeen;
    for (const PictureWatch::Picture& picture : watch.pictures) {
        const std::string number = "Frage:  " + std::to_string(firstSeen.size() + 1) + " ";
        if (picture.question == number) firstSeen.push_back(picture.setTime);
    }
    EXPECT_EQ(firstSeen, std::vector<std::string>(5, " 0.00   "));
}

}  // namespace
}  // namespace quendolin::testing
