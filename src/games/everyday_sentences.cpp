// SPDX-License-Identifier: GPL-3.0-or-later
#include "games/everyday_sentences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "device/cp437.h"
#include "device/display.h"
#include "device/random.h"
#include "games/game_parts.h"
#include "german/time_in_use.h"

namespace quendolin {

namespace {

constexpr int dayMinutes = 24 * 60;
// The longest a film or a party lasts here, and the longest delay or wait.
constexpr int longestDuration = 180;
constexpr int longestWait = 60;
// gegen: this many minutes either side; kurz vor and kurz nach: up to this many.
constexpr int aboutMinutes = 10;
constexpr int shortlyMinutes = 10;

int draw(RandomGenerator& random, int count) {
    const int index = static_cast<int>(std::floor(random.randomUnit() * count));
    return std::clamp(index, 0, count - 1);
}

int drawBetween(RandomGenerator& random, int first, int last) { return first + draw(random, last - first + 1); }

template <std::size_t n>
std::string_view drawnFrom(RandomGenerator& random, const std::array<std::string_view, n>& texts) {
    return texts[static_cast<std::size_t>(draw(random, static_cast<int>(n)))];
}

int minutesOf(QuestionTime time) { return time.hour * 60 + time.minute; }
QuestionTime timeOf(int minutes) {
    const int inDay = ((minutes % dayMinutes) + dayMinutes) % dayMinutes;
    return {inDay / 60, inDay % 60};
}

// Levels by the minutes they ask: whole, half and quarter hours.
constexpr int halfHoursLevel = 2;
constexpr int quarterHoursLevel = 3;

// A time of the level between two hours.
QuestionTime drawnTime(RandomGenerator& random, int level, int firstHour, int lastHour) {
    const int hour = drawBetween(random, firstHour, lastHour);
    return {hour, randomMinuteForLevel(random, level, 0)};
}

// A duration of whole steps of the level, one step at least.
int drawnDuration(RandomGenerator& random, int level, int longest) {
    const int step = levelMinuteStep(level);
    return step * (1 + draw(random, longest / step));
}

SentencePiece plain(std::string_view text) { return {std::string(text), false}; }
SentencePiece key(std::string text) { return {std::move(text), true}; }

constexpr std::array<std::string_view, 3> cities = {"Köln"_cp, "Hamburg", "Berlin"};

// Each kind's sentence: the asked time drawn first, then what the sentence
// says around it.
class QuestionMaker {
public:
    QuestionMaker(RandomGenerator& random, int level, Sprechweise sprechweise)
        : random_(random), level_(level), sprechweise_(sprechweise) {}

    EverydayQuestion make(SentenceKind kind) {
        question_.kind = kind;
        switch (kind) {
        case SentenceKind::announcement: announcement(); break;
        case SentenceKind::appointment: appointment(); break;
        case SentenceKind::openingHours: openingHours(); break;
        case SentenceKind::about: about(); break;
        case SentenceKind::shortly: shortly(); break;
        case SentenceKind::startAndDuration: startAndDuration(); break;
        case SentenceKind::delay: delayed(); break;
        case SentenceKind::inMinutes: inMinutesFromNow(); break;
        case SentenceKind::dayPart: withDayPart(); break;
        }
        return question_;
    }

private:
    void asks(QuestionTime time) {
        question_.hour = time.hour;
        question_.minute = time.minute;
    }
    void add(std::string_view text) { question_.pieces.push_back(plain(text)); }
    void addKey(std::string text) { question_.pieces.push_back(key(std::move(text))); }
    std::string at(TimeWord word, QuestionTime time, TimeStyle style) {
        return timeAt(word, time.hour, time.minute, style, sprechweise_).spoken;
    }
    std::string duration(int minutes) {
        const OneAndAHalf half = draw(random_, 2) == 0 ? OneAndAHalf::anderthalb : OneAndAHalf::eineinhalb;
        return spokenDuration(minutes, DurationCase::accusative, half);
    }

    void announcement() {
        const QuestionTime time = drawnTime(random_, level_, 5, 23);
        asks(time);
        question_.saysHalfOfDay = true;
        add("Der Zug nach ");
        add(drawnFrom(random_, cities));
        add(" fährt "_cp);
        addKey(at(TimeWord::um, time, TimeStyle::official));
        add(" ab. Wann fährt er?"_cp);
    }

    void appointment() {
        const QuestionTime time = drawnTime(random_, level_, 8, 18);
        asks(time);
        add(drawnFrom(random_, std::to_array<std::string_view>({"Dein Termin beim Arzt ist ", "Der Deutschkurs ist "})));
        addKey(at(TimeWord::um, time, TimeStyle::colloquial));
        add(". Wann ist das?");
    }

    void openingHours() {
        // Shops open and close on the quarter hours.
        const QuestionTime closing = drawnTime(random_, std::min(level_, quarterHoursLevel), 12, 20);
        const QuestionTime opening = timeOf(minutesOf(closing) - 60 * drawBetween(random_, 4, 9));
        asks(closing);
        add(drawnFrom(random_, std::to_array<std::string_view>({"Die Bäckerei hat "_cp, "Die Apotheke hat "})));
        addKey(timeSpan(Span::vonBis, opening.hour, opening.minute, closing.hour, closing.minute,
                        TimeStyle::colloquial, sprechweise_)
                   .spoken);
        add(" geöffnet. Wann schließt sie?"_cp);
    }

    // "gegen" names a quarter hour at most, "kurz vor" and "kurz nach" a whole or half hour.
    void about() {
        const QuestionTime time = drawnTime(random_, std::min(level_, quarterHoursLevel), 6, 22);
        asks(time);
        question_.earliestMinutes = -aboutMinutes;
        question_.latestMinutes = aboutMinutes;
        add("Ich komme ");
        addKey(at(TimeWord::gegen, time, TimeStyle::colloquial));
        add(". Wann komme ich?");
    }

    void shortly() {
        const QuestionTime time = drawnTime(random_, std::min(level_, halfHoursLevel), 6, 22);
        asks(time);
        const bool before = draw(random_, 2) == 0;
        question_.earliestMinutes = before ? -shortlyMinutes : 1;
        question_.latestMinutes = before ? -1 : shortlyMinutes;
        add("Der Bus kommt ");
        addKey(at(before ? TimeWord::kurzVor : TimeWord::kurzNach, time, TimeStyle::colloquial));
        add(". Wann kommt er?");
    }

    void startAndDuration() {
        const QuestionTime end = drawnTime(random_, level_, 9, 23);
        const int minutes = drawnDuration(random_, level_, longestDuration);
        const QuestionTime start = timeOf(minutesOf(end) - minutes);
        asks(end);
        if (draw(random_, 2) == 0) {
            add("Der Film fängt "_cp);
            addKey(at(TimeWord::um, start, TimeStyle::colloquial));
            add(" an und dauert ");
            addKey(duration(minutes));
            add(". Wann ist er zu Ende?");
        } else {
            add("Die Party beginnt ");
            addKey(at(TimeWord::um, start, TimeStyle::colloquial));
            add(" und dauert ");
            addKey(duration(minutes));
            add(". Wann ist sie zu Ende?");
        }
    }

    void delayed() {
        const QuestionTime arrival = drawnTime(random_, level_, 6, 23);
        const int minutes = drawnDuration(random_, level_, longestWait);
        const QuestionTime planned = timeOf(minutesOf(arrival) - minutes);
        asks(arrival);
        question_.saysHalfOfDay = true;
        if (draw(random_, 2) == 0) {
            add("Der Zug aus ");
            add(drawnFrom(random_, cities));
            add(" sollte ");
            addKey(at(TimeWord::um, planned, TimeStyle::official));
            add(" ankommen. Er hat ");
            addKey(delay(minutes).spoken);
            add(". Wann kommt er an?");
        } else {
            add("Der Zug nach ");
            add(drawnFrom(random_, cities));
            add(" fährt heute "_cp);
            addKey(withDelay(minutes).spoken);
            add(". Er sollte ");
            addKey(at(TimeWord::um, planned, TimeStyle::official));
            add(" fahren. Wann fährt er?"_cp);
        }
    }

    // The hands show the time now; the answer counts on from it.
    void inMinutesFromNow() {
        const QuestionTime then = drawnTime(random_, level_, 7, 22);
        const int minutes = drawnDuration(random_, level_, longestWait);
        const QuestionTime now = timeOf(minutesOf(then) - minutes);
        asks(then);
        question_.saysHalfOfDay = true;
        question_.handsStart = now;
        add("Die Uhr zeigt die Zeit jetzt. ");
        const bool bus = draw(random_, 2) == 0;
        add(bus ? "Der Bus kommt " : "Das Essen ist ");
        addKey(inDuration(minutes).spoken);
        add(bus ? ". Wann kommt er?" : " fertig. Wann ist es fertig?");
    }

    void withDayPart() {
        const QuestionTime time = drawnTime(random_, level_, 6, 23);
        asks(time);
        question_.saysHalfOfDay = true;
        switch (draw(random_, 3)) {
        case 0:
            add("Das Konzert beginnt ");
            addKey(timeWithDayPart(DayPartPlace::after, time.hour, time.minute, sprechweise_).spoken);
            add(". Wann beginnt es?");
            break;
        case 1:
            add("Sie ruft ");
            addKey(timeWithDayPart(DayPartPlace::before, time.hour, time.minute, sprechweise_).spoken);
            add(" an. Wann ruft sie an?");
            break;
        default:
            add("Wir treffen uns ");
            addKey(timeWithDayPart(DayPartPlace::today, time.hour, time.minute, sprechweise_).spoken);
            add(". Wann treffen wir uns?");
            break;
        }
    }

    RandomGenerator& random_;
    int level_;
    Sprechweise sprechweise_;
    EverydayQuestion question_;
};

std::string dotDigits(QuestionTime time) { return std::to_string(time.hour) + "." + twoDigits(time.minute); }

}  // namespace

std::string EverydayQuestion::text() const {
    std::string all;
    for (const SentencePiece& piece : pieces) all += piece.text;
    return all;
}

QuestionTime EverydayQuestion::shownTime() const {
    return timeOf(hour * 60 + minute + (earliestMinutes + latestMinutes) / 2);
}

EverydayQuestion makeEverydayQuestion(RandomGenerator& random, SentenceKind kind, int level, Sprechweise sprechweise) {
    return QuestionMaker(random, std::clamp(level, 1, levelCount), sprechweise).make(kind);
}

bool answersQuestion(const EverydayQuestion& question, int hour, int minute, ClockType clockType) {
    const bool wholeDay = clockType == ClockType::twentyFourHour && question.saysHalfOfDay;
    for (int offset = question.earliestMinutes; offset <= question.latestMinutes; ++offset) {
        const QuestionTime right = timeOf(question.hour * 60 + question.minute + offset);
        if (right.minute != minute) continue;
        if (wholeDay ? right.hour == hour % 24 : right.hour % 12 == hour % 12) return true;
    }
    return false;
}

std::vector<SentenceLine> sentenceLines(const EverydayQuestion& question, std::size_t width) {
    std::string text;
    std::vector<bool> keyWords;
    for (const SentencePiece& piece : question.pieces) {
        text += piece.text;
        keyWords.insert(keyWords.end(), piece.text.size(), piece.keyWords);
    }
    std::vector<SentenceLine> lines(1);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        SentenceLine* line = &lines.back();
        if (!line->text.empty() && line->text.size() + 1 + (end - start) > width) line = &lines.emplace_back();
        if (!line->text.empty()) {
            line->text += ' ';
            line->keyWords.push_back(keyWords[start - 1] && keyWords[start]);
        }
        line->text += text.substr(start, end - start);
        line->keyWords.insert(line->keyWords.end(), keyWords.begin() + static_cast<std::ptrdiff_t>(start),
                              keyWords.begin() + static_cast<std::ptrdiff_t>(end));
        start = end + 1;
    }
    return lines;
}

std::string rightSpan(const EverydayQuestion& question) {
    if (question.earliestMinutes == question.latestMinutes) return {};
    const int named = question.hour * 60 + question.minute;
    const auto onDial = [](QuestionTime time) { return QuestionTime{dialHour(time.hour), time.minute}; };
    return dotDigits(onDial(timeOf(named + question.earliestMinutes))) + " bis " +
           dotDigits(onDial(timeOf(named + question.latestMinutes)));
}

}  // namespace quendolin
