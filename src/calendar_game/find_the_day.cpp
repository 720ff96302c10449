// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar_game/find_the_day.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/dates.h"
#include "calendar/month_sheet.h"
#include "clock/clock.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "german/date_sentences.h"
#include "german/number_words.h"
#include "scoring/practice_boxes.h"
#include "scoring/progress_screen.h"
#include "scoring/report_card.h"

namespace quendolin {

namespace {

// A day in a sentence of everyday use, in the case its words ask for.
struct QuestionPattern {
    std::string_view before;
    DateLead lead;
    std::string_view after;
};
constexpr std::array<QuestionPattern, 5> questionPatterns = {{
    {"Wir treffen uns ", DateLead::am, "."},
    {"Sie kommt ", DateLead::am, " zurück."_cp},
    {"Heute ist ", DateLead::der, "."},
    {"Wir haben heute ", DateLead::den, "."},
    {"Der Brief ist ", DateLead::vom, "."},
}};
// Each sentence is a kind of its own in the record, and the weekday round one more.
static_assert(questionPatterns.size() + 1 == dateKindNames.size());

constexpr int firstWeekdayYear = 1950;
constexpr int lastWeekdayYear = 2050;

constexpr Colour textColour = Colour::white;
constexpr Colour lineColour = Colour::lightCyan;
constexpr Colour panelColour = Colour::yellow;
constexpr Colour dimColour = Colour::darkGrey;
constexpr int bandColumn = 26;
constexpr std::size_t bandWidth = 51;
constexpr int legendWidth = graphicsColumns;

// The question panel's three bands: the question, the judgement, and after a
// wrong answer the line that waits for a key. The game's name and the
// question's number stand in the heading, beside the month.
constexpr int questionRow = 23;
constexpr int judgementRow = 24;
constexpr int pressAKeyRow = 25;
constexpr int headingRow = 3;
constexpr int gameNameColumn = 6;
constexpr int headingLastColumn = 73;

// A day moved by one or by a week, kept inside its month.
int movedDay(int day, int step, int length) { return std::clamp(day + step, 1, length); }

int randomBelow(RandomGenerator& random, int count) {
    return static_cast<int>(std::floor(random.randomUnit() * count));
}

// A line of the question panel: its band blanked, the text centred in it.
void writeBand(Display& display, int row, std::string_view text, Colour colour = lineColour) {
    display.setColor(colour, 0);
    display.writeAt(row, bandColumn, std::string(bandWidth, ' '));
    const std::string_view shown = text.substr(0, bandWidth);
    display.writeAt(row, bandColumn + static_cast<int>((bandWidth - shown.size()) / 2), shown);
    display.setColor(textColour, 0);
}

void writeLegend(Display& display, std::string_view legend) {
    display.setColor(lineColour, 0);
    std::string line(legend);
    line.resize(legendWidth, ' ');
    display.writeAt(1, 1, line);
    display.setColor(textColour, 0);
}

// Settings

struct SettingLine {
    int row;
    std::string_view key;
    std::uint8_t scanCode;
    std::array<std::string_view, 2> choices;
};
constexpr std::array<SettingLine, 4> settingLines = {{
    {10, " f7  ", scan::f7, {"Lesen", "Hören"_cp}},
    {11, " f5  ", scan::f5, {"Monat gegeben", "Monat finden"}},
    {12, " f6  ", scan::f6, {"Tag finden", "Wochentag finden"}},
    {13, " f8  ", scan::f8, {"Üben: Zufall"_cp, "Üben: Schwächen"_cp}},
}};
constexpr int settingsColumn = 21;
constexpr int settingsLegendRow = 14;
constexpr std::string_view settingsLegend = " Enter = Start          ESC = zurück"_cp;
constexpr std::string_view choiceGap = " / ";

std::array<int, 4> chosenSettings(const FindTheDaySettings& settings) {
    return {settings.dateGiven == DateGiven::heard ? 1 : 0, settings.monthGiven == MonthGiven::toFind ? 1 : 0,
            settings.roundKind == RoundKind::findWeekday ? 1 : 0, settings.practiseWeaknesses ? 1 : 0};
}

// Each line shows its two choices, the one in force bright.
void drawSettingsPanel(Display& display, const FindTheDaySettings& settings) {
    display.fillBox(144, 110, 496, 206, panelColour);
    display.fillBox(150, 115, 490, 201, 0);
    display.writeAt(9, 21, "       Finde den Tag!  Einstellungen");
    const std::array<int, 4> chosen = chosenSettings(settings);
    for (std::size_t i = 0; i < settingLines.size(); ++i) {
        const SettingLine& line = settingLines[i];
        display.setColor(textColour, 0);
        display.writeAt(line.row, settingsColumn, line.key);
        for (int c = 0; c < 2; ++c) {
            display.setColor(chosen[i] == c ? panelColour : dimColour, 0);
            display.printText(line.choices[static_cast<std::size_t>(c)], false);
            display.printText(c == 0 ? choiceGap : "", false);
        }
    }
    display.setColor(textColour, 0);
    display.writeAt(settingsLegendRow, settingsColumn, settingsLegend);
}

// A whole setting line, from its key to its second choice, is its key.
void addSettingsHitAreas(Keyboard& keyboard) {
    for (const SettingLine& line : settingLines) {
        const std::size_t width = line.key.size() + line.choices[0].size() + choiceGap.size() + line.choices[1].size();
        keyboard.addHitArea(
            cellArea(line.row, settingsColumn, static_cast<int>(width), KeyPress::extended(line.scanCode)));
    }
    addLegend(keyboard, settingsLegendRow, settingsColumn, settingsLegend);
}

// What a screen reader hears of the panel: the choices in force, which the
// panel shows brighter than the others.
std::string chosenChoices(const FindTheDaySettings& settings) {
    const auto chosen = chosenSettings(settings);
    std::string said;
    for (std::size_t i = 0; i < settingLines.size(); ++i) {
        if (i > 0) said += ", ";
        said += settingLines[i].choices[static_cast<std::size_t>(chosen[i])];
    }
    return said;
}

// f7, f5, f6 and f8 turn their setting over; Enter starts the game, Esc goes back.
bool chooseSettings(Device& device, FindTheDaySettings& settings) {
    drawSettingsPanel(device.display, settings);
    device.screenShown(ScreenKind::findTheDaySettings);
    device.announcer.say(chosenChoices(settings));
    addSettingsHitAreas(device.keyboard);
    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::enter)) return true;
        if (key.isCharacter(chars::escape)) return false;
        if (key.isExtended(scan::f7)) {
            settings.dateGiven = settings.dateGiven == DateGiven::read ? DateGiven::heard : DateGiven::read;
        } else if (key.isExtended(scan::f5)) {
            settings.monthGiven = settings.monthGiven == MonthGiven::given ? MonthGiven::toFind : MonthGiven::given;
        } else if (key.isExtended(scan::f6)) {
            settings.roundKind =
                settings.roundKind == RoundKind::findDay ? RoundKind::findWeekday : RoundKind::findDay;
        } else if (key.isExtended(scan::f8)) {
            settings.practiseWeaknesses = !settings.practiseWeaknesses;
        } else {
            continue;
        }
        drawSettingsPanel(device.display, settings);
        device.announcer.say(chosenChoices(settings));
    }
}

// Questions

struct Answer {
    int day;  // the highlighted day (day round)
    int month;
    int column;  // the highlighted weekday column 1-7 (weekday round)
};

FirstWeekday sheetFirstWeekday() { return calendarState().firstWeekday; }

int weekdayColumnOf(const DayQuestion& q) {
    return weekdayColumn(weekdayOf(dayNumber(q.date)), sheetFirstWeekday());
}

// "Finde den Tag!" at the left of the month's heading, "Frage 3 von 20" at its right.
void writeHeading(Display& display, int number) {
    const std::string count = "Frage " + std::to_string(number) + " von " + std::to_string(questionsPerGame);
    display.setColor(lineColour, 0);
    display.writeAt(headingRow, gameNameColumn, "Finde den Tag!");
    display.writeAt(headingRow, headingLastColumn + 1 - static_cast<int>(count.size()), count);
    display.setColor(textColour, 0);
}

// What stands on the second band: the question, or in a heard game a hint
// until a wrong answer writes it out.
std::string shownQuestion(const DayQuestion& q, RoundKind kind, DateGiven given, bool reveal) {
    if (given == DateGiven::heard && !reveal) return "Hör zu!   f7 = noch einmal"_cp;
    return writtenQuestion(q, kind);
}

constexpr std::string_view dayLegend = " ← → ↑ ↓ Tag     Enter Antwort     f7 Vorlesen     ESC Ende"_cp;
constexpr std::string_view dayAndMonthLegend =
    " ← → ↑ ↓ Tag   PgUp PgDn Monat   Enter Antwort   f7 Vorlesen   ESC Ende"_cp;
constexpr std::string_view weekdayLegend = " ← → Wochentag     Enter Antwort     f7 Vorlesen     ESC Ende"_cp;

// The arrows and PgUp PgDn, side by side, are each its own key; from
// "Enter" on the legend reads as any other.
void addGameLegendAreas(Keyboard& keyboard, std::string_view legend) {
    struct MoveKey {
        std::string_view name;
        std::uint8_t scanCode;
    };
    constexpr std::array<MoveKey, 6> moveKeys = {{{"←"_cp, scan::left},
                                                  {"→"_cp, scan::right},
                                                  {"↑"_cp, scan::up},
                                                  {"↓"_cp, scan::down},
                                                  {"PgUp", scan::pageUp},
                                                  {"PgDn", scan::pageDown}}};
    const std::size_t rest = legend.find("Enter");
    const std::string_view moves = legend.substr(0, rest);
    for (const MoveKey& key : moveKeys) {
        const std::size_t at = moves.find(key.name);
        if (at == std::string_view::npos) continue;
        keyboard.addHitArea(cellArea(1, 1 + static_cast<int>(at), static_cast<int>(key.name.size()),
                                     KeyPress::extended(key.scanCode)));
    }
    addLegend(keyboard, 1, 1 + static_cast<int>(rest), legend.substr(rest));
}

std::string_view gameLegend(const FindTheDaySettings& settings) {
    if (settings.roundKind == RoundKind::findWeekday) return weekdayLegend;
    return settings.monthGiven == MonthGiven::toFind ? dayAndMonthLegend : dayLegend;
}

// The legend's entries answer taps; the day cells, or in the weekday round
// the header cells, hand on the pointer.
void addQuestionHitAreas(Keyboard& keyboard, const FindTheDaySettings& settings) {
    addGameLegendAreas(keyboard, gameLegend(settings));
    if (settings.roundKind == RoundKind::findWeekday) {
        keyboard.addHitArea({0, 50, 639, 78, HitArea::handOnPointer()});
    } else {
        keyboard.addHitArea({0, 79, 639, 349, HitArea::handOnPointer()});
    }
}

struct Round {
    const FindTheDaySettings& settings;
    DayQuestion question;
    int number;
    int startMonth;
};

// The day or weekday column a point lies on for this round, 0 on a line or elsewhere.
int tapPlace(const Round& round, const Answer& answer, const KeyPress& key) {
    if (round.settings.roundKind == RoundKind::findWeekday) return weekdayHeaderAt(key.x, key.y);
    return dayAt(dateText(answer.month, 1, yearOf(round.question.date)), sheetFirstWeekday(), key.x, key.y);
}

// The month sheet with the answer so far, then the game's own lines over
// the legend and the question panel.
void drawQuestionScreen(Device& device, const Round& round, const Answer& answer, std::string_view feedback,
                        bool reveal) {
    Display& display = device.display;
    const RoundKind kind = round.settings.roundKind;
    const DayQuestion& q = round.question;
    if (kind == RoundKind::findDay) {
        drawMonthSheet(device, dateText(answer.month, answer.day, yearOf(q.date)), false, StepDirection::forward,
                       sheetFirstWeekday());
        writeLegend(display, gameLegend(round.settings));
    } else {
        // No day is chosen on the sheet: only the header cell of the answer.
        const int shownDay = reveal ? dayOf(q.date) : 0;
        drawMonthSheet(device, dateText(monthOf(q.date), shownDay, yearOf(q.date)), false, StepDirection::forward,
                       sheetFirstWeekday());
        if (!reveal) highlightWeekdayHeader(display, answer.column);
        writeLegend(display, gameLegend(round.settings));
    }
    writeHeading(display, round.number);
    writeBand(display, questionRow, shownQuestion(q, kind, round.settings.dateGiven, reveal));
    writeBand(display, judgementRow, feedback);
    writeBand(display, pressAKeyRow, "");
}

std::string wrongFeedback(const DayQuestion& q, RoundKind kind) {
    const int weekday = weekdayOf(dayNumber(q.date));
    if (kind == RoundKind::findWeekday) {
        return "Falsch! Der " + std::to_string(dayOf(q.date)) + ". " + monthNameOf(monthOf(q.date)) + " " +
               std::to_string(yearOf(q.date)) + " ist ein " + weekdayNameOf(weekday) + ".";
    }
    std::string inUse = writtenDateInUse(weekday, dayOf(q.date), monthOf(q.date), std::to_string(yearOf(q.date)));
    inUse[0] = 'A';
    return "Falsch! " + inUse + ".";
}

bool isRight(const Round& round, const Answer& answer) {
    if (round.settings.roundKind == RoundKind::findWeekday) return answer.column == weekdayColumnOf(round.question);
    return answer.day == dayOf(round.question.date) && answer.month == monthOf(round.question.date);
}

enum class QuestionEnd { answered, answeredThenLeft, quit };

std::string_view modeName(DateGiven given) { return given == DateGiven::heard ? "heard" : "read"; }

std::string_view roundName(const FindTheDaySettings& settings) {
    if (settings.roundKind == RoundKind::findWeekday) return "weekday";
    return settings.monthGiven == MonthGiven::toFind ? "day-and-month" : "day";
}

std::string_view practiceName(const FindTheDaySettings& settings) {
    return settings.practiseWeaknesses ? "weak" : "random";
}

// "2026-12-03", as the record keeps dates.
std::string isoDate(int year, int month, int day) {
    return std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

// The weekday whose header the answer chose, in German.
std::string weekdayInColumn(int column) {
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (weekdayColumn(weekday, sheetFirstWeekday()) == column) return weekdayNameOf(weekday);
    }
    return {};
}

// What a screen reader hears of the answer chosen so far: the day and month,
// or the weekday of the chosen column.
std::string chosenAnswer(const Round& round, const Answer& answer) {
    if (round.settings.roundKind == RoundKind::findDay)
        return writtenDayAndMonth(DateLead::der, answer.day, answer.month);
    return weekdayInColumn(answer.column);
}

// The judged answer into the learner's record and, in practice of weak
// spots, its kind's box.
void recordAnswer(Device& device, const Round& round, const Answer& answer, bool right, double seconds) {
    const std::string_view kind = dateKindOf(round.question, round.settings.roundKind);
    if (round.settings.practiseWeaknesses) movePracticeBox(device, findTheDayName, kind, right);
    if (!device.record.kept()) return;
    const std::chrono::year_month_day asked = round.question.date;
    RecordedAnswer recorded;
    recorded.game = findTheDayName;
    recorded.mode = modeName(round.settings.dateGiven);
    recorded.practice = practiceName(round.settings);
    recorded.timeKind = kind;
    recorded.answer = round.settings.roundKind == RoundKind::findWeekday
                          ? cp437ToUtf8(weekdayInColumn(answer.column))
                          : isoDate(yearOf(asked), answer.month, answer.day);
    recorded.right = right;
    recorded.wrongCount = right ? 0 : 1;
    recorded.wrongInput = right ? std::string() : recorded.answer;
    recorded.seconds = seconds;
    recorded.round = roundName(round.settings);
    recorded.askedDate = isoDate(yearOf(asked), monthOf(asked), dayOf(asked));
    device.record.answerJudged(std::move(recorded));
}

void recordGame(Device& device, const FindTheDayState& state, bool completed) {
    if (!device.record.kept() || state.rightCount + state.wrongCount == 0) return;
    FinishedGame game;
    game.game = findTheDayName;
    game.mode = modeName(state.settings.dateGiven);
    game.practice = practiceName(state.settings);
    game.round = roundName(state.settings);
    game.rightCount = state.rightCount;
    game.wrongCount = state.wrongCount;
    game.percent = answerSharePercent(state.rightCount, state.wrongCount);
    game.grade = verdictFor(game.percent, state.rightCount + state.wrongCount).grade;
    game.completed = completed;
    device.record.gameFinished(std::move(game));
}

// Arrow keys move the highlight, Enter answers, Esc ends the game.
QuestionEnd askQuestion(Device& device, const Round& round, bool& right) {
    const RoundKind kind = round.settings.roundKind;
    const bool monthToFind = kind == RoundKind::findDay && round.settings.monthGiven == MonthGiven::toFind;
    Answer answer{1, monthToFind ? round.startMonth : monthOf(round.question.date), 1};
    const std::string said = spokenQuestion(round.question, kind);
    drawQuestionScreen(device, round, answer, "", false);
    device.screenShown(ScreenKind::findTheDay);
    addQuestionHitAreas(device.keyboard, round.settings);
    device.announcer.say(shownQuestion(round.question, kind, round.settings.dateGiven, false));
    if (round.settings.dateGiven == DateGiven::heard) device.speaker.speak(said);
    const double askedAt = device.host.monotonicSeconds();
    TapTracker tap;
    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        // A day or weekday tapped is the answer, highlighted as with the arrows.
        if (key.isPointer()) {
            const int place = tap.tapped(key, tapPlace(round, answer, key));
            if (place == 0) continue;
            (kind == RoundKind::findWeekday ? answer.column : answer.day) = place;
            drawQuestionScreen(device, round, answer, "", false);
            break;
        }
        if (key.isCharacter(chars::escape)) return QuestionEnd::quit;
        if (key.isCharacter(chars::enter)) break;
        if (key.kind != KeyPress::Kind::extended) continue;
        const int length = monthLength(answer.month, yearOf(round.question.date));
        Answer moved = answer;
        if (key.code == scan::f7) {
            device.speaker.speak(said);
            continue;
        }
        if (kind == RoundKind::findWeekday) {
            if (key.code == scan::left) moved.column = std::max(1, answer.column - 1);
            if (key.code == scan::right) moved.column = std::min(7, answer.column + 1);
        } else {
            if (key.code == scan::left) moved.day = movedDay(answer.day, -1, length);
            if (key.code == scan::right) moved.day = movedDay(answer.day, 1, length);
            if (key.code == scan::up) moved.day = movedDay(answer.day, -7, length);
            if (key.code == scan::down) moved.day = movedDay(answer.day, 7, length);
            if (monthToFind && (key.code == scan::pageUp || key.code == scan::pageDown)) {
                moved.month = (answer.month + (key.code == scan::pageDown ? 0 : 10)) % 12 + 1;
                moved.day = std::min(answer.day, monthLength(moved.month, yearOf(round.question.date)));
            }
        }
        if (moved.day == answer.day && moved.month == answer.month && moved.column == answer.column) continue;
        answer = moved;
        drawQuestionScreen(device, round, answer, "", false);
        device.announcer.say(chosenAnswer(round, answer));
    }
    right = isRight(round, answer);
    recordAnswer(device, round, answer, right, device.host.monotonicSeconds() - askedAt);
    if (right) {
        writeBand(device.display, judgementRow, "Richtig!");
        device.announcer.say("Richtig!");
        cuckooNotes(device, device.sound.soundOff(), 1);
        return QuestionEnd::answered;
    }
    // The right day comes into view with its sentence; a key goes on.
    device.speaker.beep();
    const Answer shown{dayOf(round.question.date), monthOf(round.question.date), weekdayColumnOf(round.question)};
    const std::string feedback = wrongFeedback(round.question, kind);
    drawQuestionScreen(device, round, shown, feedback, true);
    device.announcer.say(feedback);
    writeBand(device.display, pressAKeyRow, pressAKey, textColour);
    // Any key goes on, and so does a tap anywhere; Esc ends the game.
    return device.keyboard.waitToGoOn() ? QuestionEnd::answeredThenLeft : QuestionEnd::answered;
}

}  // namespace

std::size_t questionPatternCount() { return questionPatterns.size(); }

DayQuestion drawQuestion(RandomGenerator& random, RoundKind kind, int year) {
    const bool weekdays = kind == RoundKind::findWeekday;
    const std::chrono::year_month_day date =
        randomDate(random, weekdays ? firstWeekdayYear : year, weekdays ? lastWeekdayYear : year);
    const std::size_t pattern = static_cast<std::size_t>(randomBelow(random, static_cast<int>(questionPatterns.size())));
    return {date, pattern};
}

DayQuestion drawPracticeQuestion(Device& device, RoundKind kind, int year) {
    if (kind == RoundKind::findWeekday) return drawQuestion(device.random, kind, year);
    const std::chrono::year_month_day date = randomDate(device.random, year, year);
    std::vector<std::string_view> kinds;
    for (std::size_t pattern = 0; pattern < questionPatterns.size(); ++pattern) kinds.push_back(dateKindNames[pattern].record);
    return {date, choosePracticeKind(device, findTheDayName, kinds)};
}

std::string_view dateKindOf(const DayQuestion& question, RoundKind kind) {
    if (kind == RoundKind::findWeekday) return dateKindNames.back().record;
    return dateKindNames[question.pattern % questionPatterns.size()].record;
}

std::string spokenQuestion(const DayQuestion& q, RoundKind kind) {
    if (kind == RoundKind::findWeekday) {
        return "Welcher Wochentag ist " + spokenDayAndMonth(DateLead::der, dayOf(q.date), monthOf(q.date)) + " " +
               yearWords(yearOf(q.date)) + "?";
    }
    const QuestionPattern& p = questionPatterns[q.pattern % questionPatterns.size()];
    return std::string(p.before) + spokenDayAndMonth(p.lead, dayOf(q.date), monthOf(q.date)) + std::string(p.after);
}

std::string writtenQuestion(const DayQuestion& q, RoundKind kind) {
    if (kind == RoundKind::findWeekday) {
        return "Welcher Wochentag ist " + writtenDayAndMonth(DateLead::der, dayOf(q.date), monthOf(q.date)) + " " +
               std::to_string(yearOf(q.date)) + "?";
    }
    // The day round is read in words: reading the ordinal is the exercise.
    return spokenQuestion(q, kind);
}

FindTheDayState& findTheDayState() {
    static FindTheDayState state;
    return state;
}

void runFindTheDay(Device& device, std::chrono::year_month_day date) {
    FindTheDayState& state = findTheDayState();
    if (!chooseSettings(device, state.settings)) return;
    state.rightCount = 0;
    state.wrongCount = 0;
    device.random.seedRandom(device.clock.secondsSinceMidnight());
    for (state.questionNumber = 1; state.questionNumber <= questionsPerGame; ++state.questionNumber) {
        const RoundKind kind = state.settings.roundKind;
        const Round round{state.settings,
                          state.settings.practiseWeaknesses ? drawPracticeQuestion(device, kind, yearOf(date))
                                                            : drawQuestion(device.random, kind, yearOf(date)),
                          state.questionNumber, monthOf(date)};
        bool right = false;
        const QuestionEnd end = askQuestion(device, round, right);
        if (end == QuestionEnd::quit) break;
        ++(right ? state.rightCount : state.wrongCount);
        // Left after its answer: the question counts as played (the last makes the game whole).
        if (end == QuestionEnd::answeredThenLeft) {
            ++state.questionNumber;
            break;
        }
    }
    recordGame(device, state, state.questionNumber > questionsPerGame);
    state.questionNumber = 0;
    device.speaker.stopSpeech();
    // The report card draws on the page in view and keeps a copy on the other.
    int percent = 0;
    showReportCard(device, CardPages{0, 1}, state.rightCount, state.wrongCount, percent, ProgressOf::findTheDay);
}

}  // namespace quendolin
