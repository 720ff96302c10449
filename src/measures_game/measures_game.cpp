// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures_game/measures_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "conversion/mesurio.h"
#include "conversion/mesurio_screen.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/legend.h"
#include "german/measure_words.h"
#include "scoring/report_card.h"

namespace quendolin {

namespace {

using enum Category;

// How a sentence's measure stands in it, written and said by the German room.
enum class Said { none, temperature, height, weight, price, speed, number, fuelUse, kilometres, litres };

std::string writtenMeasure(Said said, long long value) {
    switch (said) {
    case Said::none: break;
    case Said::temperature: return germanMeasure(value, 0, "°C"_cp);
    case Said::height: return germanMeasure(value, 2, "m");
    case Said::weight: return germanMeasure(value / 100, 1, "kg");
    case Said::price: return germanMeasure(value, 2, "Euro");
    case Said::speed: return germanMeasure(value, 0, "km/h");
    case Said::number: return germanDecimal(value, 0);
    case Said::fuelUse: return germanMeasure(value / 10, 0, "l auf 100 km");
    case Said::kilometres: return germanMeasure(value, 0, "km");
    case Said::litres: return germanMeasure(value / 1000, 0, "Liter");
    }
    return {};
}

std::string spokenMeasure(Said said, long long value) {
    const int v = static_cast<int>(value);
    switch (said) {
    case Said::none: break;
    case Said::temperature: return spokenTemperature(v);
    case Said::height: return spokenHeight(v);
    case Said::weight: return spokenWeight(v);
    case Said::price: return spokenEuros(v);
    case Said::speed: return spokenSpeed(v);
    case Said::number: return spokenCardinal(v);
    case Said::fuelUse: return spokenFuelUse(v);
    case Said::kilometres: return spokenCardinal(v) + " Kilometer";
    case Said::litres: return spokenVolume(v);
    }
    return {};
}

// A sentence's frame, its measure in the German room's units (grams,
// centimetres, cents, tenths of litres, millilitres) and the measure asked
// in the table's metric unit.
struct SentenceFrame {
    Category category;
    long long metricScaled;
    int decimals;
    std::string_view before;
    Said said;
    long long value;
    std::string_view after;
    std::string_view sense;
};
constexpr std::array<SentenceFrame, 20> frames = {{
    {temperature, -5, 0, "Draußen sind es "_cp, Said::temperature, -5, ".", "kalt"},
    {temperature, 30, 0, "Heute hat es ", Said::temperature, 30, ".", "heiß"_cp},
    {temperature, 20, 0, "Im Zimmer sind es ", Said::temperature, 20, ".", "angenehm"},
    {temperature, 100, 0, "Das Wasser kocht bei ", Said::temperature, 100, ".", "kochend"},
    {bodyHeight, 180, 0, "Ich bin ", Said::height, 180, " groß."_cp, "groß"_cp},
    {bodyHeight, 165, 0, "Meine Schwester ist ", Said::height, 165, " groß."_cp, "mittelgroß"_cp},
    {weight, 25, 1, "Das Paket wiegt ", Said::weight, 2500, ".", "leicht zu tragen"},
    {weight, 5, 1, "Ein Pfund Tomaten kostet ", Said::price, 250, ".", "ein Pfund sind 500 g"},
    {weight, 50, 0, "Der Sack Kartoffeln wiegt einen Zentner", Said::none, 0, ".", "ein Zentner sind 50 kg"},
    {weight, 1, 0, "Ein Kilo Äpfel kostet "_cp, Said::price, 300, ".", "zwei Pfund"},
    {euro, 99, 2, "Das Brötchen kostet "_cp, Said::price, 99, ".", "billig"},
    {euro, 1250, 2, "Die Pizza kostet ", Said::price, 1250, ".", "ein Abendessen"},
    {euro, 500, 2, "Der Eintritt kostet ", Said::price, 500, ".", "günstig"_cp},
    {speed, 130, 0, "Auf der Autobahn sind ", Said::speed, 130, " empfohlen.", "schnell"},
    {speed, 30, 0, "Hier gilt Tempo ", Said::number, 30, ".", "langsam"},
    {speed, 50, 0, "In der Stadt fährt man "_cp, Said::speed, 50, ".", "in der Stadt"},
    {fuel, 6, 0, "Das Auto braucht ", Said::fuelUse, 60, ".", "sparsam"},
    {distance, 10, 0, "Bis zum See sind es ", Said::kilometres, 10, ".", "ein langer Spaziergang"},
    {distance, 42, 0, "Der Lauf ist ", Said::kilometres, 42, " lang.", "ein Marathon"},
    {liquidMeasure, 50, 0, "Der Tank fasst ", Said::litres, 50000, ".", "ein voller Tank"},
}};

std::vector<MeasureSentence> builtSentences() {
    std::vector<MeasureSentence> built;
    for (const SentenceFrame& f : frames) {
        const std::string before(f.before);
        const std::string after(f.after);
        built.push_back({f.category, f.metricScaled, f.decimals, before + writtenMeasure(f.said, f.value) + after,
                         before + spokenMeasure(f.said, f.value) + after, f.sense});
    }
    return built;
}
const std::vector<MeasureSentence> sentences = builtSentences();

// The American unit after a number; money carries its sign before it.
struct AmericanUnit {
    Category category;
    std::string_view unit;
    std::string_view kind;  // the record's name of the category's kind
};
constexpr std::array<AmericanUnit, 8> americanUnits = {{
    {temperature, "°F"_cp, "temperature"}, {bodyHeight, "", "body-height"}, {weight, "lb", "weight"},
    {euro, "", "euro"},                    {speed, "mph", "speed"},        {fuel, "mpg", "fuel"},
    {distance, "mi", "distance"},          {liquidMeasure, "gal", "liquid-measure"},
}};

const AmericanUnit& americanUnit(Category category) {
    for (const AmericanUnit& unit : americanUnits) {
        if (unit.category == category) return unit;
    }
    return americanUnits.front();
}

// The metric side as the conversion line writes it, from the sentence's measure.
std::string metricText(const MeasureSentence& s) {
    switch (s.category) {
    case temperature: return germanMeasure(s.metricScaled, 0, "°C"_cp);
    case bodyHeight: return germanMeasure(s.metricScaled, 2, "m");  // the table counts centimetres
    case euro: return germanMeasure(s.metricScaled, s.decimals, "Euro");
    case weight: return germanMeasure(s.metricScaled, s.decimals, "kg");
    case speed: return germanMeasure(s.metricScaled, s.decimals, "km/h");
    case fuel: return germanMeasure(s.metricScaled, s.decimals, "l/100 km");
    case distance: return germanMeasure(s.metricScaled, s.decimals, "km");
    default: return germanMeasure(s.metricScaled, s.decimals, "l");
    }
}

// The number as a cell writes it, with the 0 a sentence has before a point.
std::string withLeadingZero(std::string number) {
    if (number.starts_with('.')) number.insert(0, "0");
    if (number.starts_with("-.")) number.insert(1, "0");
    return number;
}

std::string equivalentOf(Category category, long long scaled, int decimals, int euroRate) {
    return withLeadingZero(
        equivalentText(category, ConversionDirection::fromMetric, scaled, decimals, euroRate));
}

std::string shownAmerican(Category category, const std::string& number) {
    if (category == euro) return "$" + number;
    const std::string_view unit = americanUnit(category).unit;
    return unit.empty() ? number : number + " " + std::string(unit);
}

// Numbers on a line: "5 ft 11 in" -> 5 11; "13,2" -> 13.2.
std::vector<std::string> numbersIn(std::string_view text) {
    std::vector<std::string> numbers;
    std::string current;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || ((c == '.' || c == ',') && !current.empty()) || (c == '-' && current.empty())) {
            current += c == ',' ? '.' : c;
        } else if (!current.empty()) {
            numbers.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) numbers.push_back(current);
    return numbers;
}

// A number text as hundredths-and-more: the same value whatever its trailing zeros.
std::optional<long long> scaledValue(const std::string& number, int places) {
    const std::size_t point = number.find('.');
    const std::string whole = number.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    if (fraction.size() > static_cast<std::size_t>(places) || whole.empty() || whole == "-") return std::nullopt;
    fraction.resize(static_cast<std::size_t>(places), '0');
    long long value = std::llabs(std::stoll(whole));
    for (const char digit : fraction) value = value * 10 + (digit - '0');
    return whole.starts_with('-') ? -value : value;
}

// Layout of the game on the 80 columns of the graphics screen, where the report card stands too.
constexpr int headingRow = 2;
constexpr int sentenceRow = 6;
constexpr int firstOptionRow = 11;
constexpr int judgementRow = 20;
constexpr int conversionRow = 21;
constexpr int pressAKeyRow = 23;
constexpr int legendRow = 25;
constexpr int optionColumn = 30;
constexpr int optionCount = 4;
constexpr std::size_t lineWidth = 80;

void writeLine(Display& display, int row, std::string_view text, Colour foreground = Colour::white,
               Colour background = Colour::black) {
    std::string line(text.substr(0, lineWidth));
    const std::size_t left = (lineWidth - line.size()) / 2;
    line.insert(0, left, ' ');
    line.resize(lineWidth, ' ');
    display.writeAt(row, 1, line, foreground, background);
}

// A sentence on two lines where it is longer than one.
void writeSentence(Display& display, std::string_view sentence) {
    std::string_view first = sentence;
    std::string_view second;
    if (sentence.size() > lineWidth - 2) {
        const std::size_t cut = sentence.rfind(' ', lineWidth - 2);
        first = sentence.substr(0, cut);
        second = sentence.substr(cut + 1);
    }
    writeLine(display, sentenceRow, first, Colour::yellow);
    writeLine(display, sentenceRow + 1, second, Colour::yellow);
}

// Settings

constexpr std::string_view settingsLegend = " Enter Start    ESC zurück"_cp;
constexpr int settingsColumn = 28;
struct SettingLine {
    int row;
    std::string_view key;
    std::uint8_t scanCode;
    std::array<std::string_view, 2> choices;
};
constexpr std::array<SettingLine, 2> settingLines = {{
    {10, "f7  ", scan::f7, {"Lesen", "Hören"_cp}},
    {12, "f6  ", scan::f6, {"Wählen"_cp, "Tippen"}},
}};
constexpr int settingsLegendRow = 15;

// Under the panel: how the sentences write and say their measures.
constexpr std::array<std::string_view, 6> notationHelp = {
    "German writes a decimal comma and a blank before the unit: 1,80 m, 2,50 Euro.",
    "It says 1,8 \"eins Komma acht\", but a height 1,80 m \"eins achtzig\",",
    "a price 2,50 Euro \"zwei Euro fünfzig\" and 0,99 Euro \"neunundneunzig Cent\"."_cp,
    "At a market ein Pfund is 500 g and ein Zentner 50 kg; in a café or a pub"_cp,
    "ein Viertel is 0,25 l and ein halber Liter 0,5 l. 130 km/h is \"hundertdreißig"_cp,
    "Stundenkilometer\", 6 l/100 km \"sechs Liter auf hundert Kilometer\".",
};
constexpr int notationHelpRow = 18;

void drawSettings(Display& display, const MeasuresGameSettings& settings) {
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    writeLine(display, headingRow, measuresGameName, Colour::white, Colour::red);
    writeLine(display, 6, "Einstellungen");
    const std::array<int, 2> chosen = {settings.given == SentenceGiven::heard ? 1 : 0,
                                       settings.answer == MeasureAnswer::typing ? 1 : 0};
    for (std::size_t i = 0; i < settingLines.size(); ++i) {
        const SettingLine& line = settingLines[i];
        display.writeAt(line.row, settingsColumn, line.key, Colour::white, Colour::black);
        int column = settingsColumn + static_cast<int>(line.key.size());
        for (int c = 0; c < 2; ++c) {
            const std::string_view choice = line.choices[static_cast<std::size_t>(c)];
            display.writeAt(line.row, column, choice, chosen[i] == c ? Colour::yellow : Colour::darkGrey, Colour::black);
            column += static_cast<int>(choice.size());
            if (c == 0) display.writeAt(line.row, column, " / ", Colour::white, Colour::black);
            column += 3;
        }
    }
    display.writeAt(settingsLegendRow, settingsColumn, settingsLegend, Colour::white, Colour::black);
    for (std::size_t i = 0; i < notationHelp.size(); ++i) {
        writeLine(display, notationHelpRow + static_cast<int>(i), notationHelp[i], Colour::lightGrey);
    }
}

bool chooseSettings(Device& device, MeasuresGameSettings& settings) {
    drawSettings(device.display, settings);
    for (;;) {
        device.screenShown(ScreenKind::measuresGameSettings);
        for (const SettingLine& line : settingLines) {
            device.keyboard.addHitArea(cellArea(line.row, settingsColumn, 24, KeyPress::extended(line.scanCode)));
        }
        addLegend(device.keyboard, settingsLegendRow, settingsColumn, settingsLegend);
        const KeyPress key = mesurio::readKey(device.keyboard);
        if (key.isCharacter(chars::enter)) return true;
        if (key.isCharacter(chars::escape)) return false;
        if (key.isExtended(scan::f7)) {
            settings.given = settings.given == SentenceGiven::read ? SentenceGiven::heard : SentenceGiven::read;
        } else if (key.isExtended(scan::f6)) {
            settings.answer = settings.answer == MeasureAnswer::choosing ? MeasureAnswer::typing : MeasureAnswer::choosing;
        } else {
            continue;
        }
        drawSettings(device.display, settings);
    }
}

// Practice: a Leitner box per category, as the clock's games keep theirs per kind of time.

struct Memory {
    std::map<std::string, PracticeBox, std::less<>> boxes;
    long long answers = 0;
};
Memory& memory() {
    static Memory kept;
    return kept;
}

long long practiceClock(Device& device) {
    return device.record.kept() ? device.record.answerCount(measuresRecordName) : memory().answers;
}

std::map<std::string, PracticeBox, std::less<>> boxesOf(Device& device) {
    if (!device.record.kept()) return memory().boxes;
    std::map<std::string, PracticeBox, std::less<>> boxes;
    for (PracticeBox& box : device.record.practiceBoxes(measuresRecordName)) boxes[box.timeKind] = box;
    return boxes;
}

// A box rests twice as long after each right answer, as in the clock's games.
constexpr int boxCount = 5;
int restAfterRight(int box) { return 2 << std::clamp(box - 1, 0, boxCount); }
constexpr int restAfterWrong = 2;

void moveBox(Device& device, Category category, bool right) {
    const std::string kind(measureKindName(category));
    const long long now = practiceClock(device) + 1;
    auto boxes = boxesOf(device);
    PracticeBox box = boxes.contains(kind) ? boxes[kind] : PracticeBox{kind, 1, 0};
    box.box = right ? std::min(box.box + 1, boxCount) : 1;
    box.dueAfter = now + (right ? restAfterRight(box.box) : restAfterWrong);
    if (device.record.kept()) {
        device.record.keepPracticeBox(measuresRecordName, box);
    } else {
        memory().boxes[kind] = box;
        memory().answers = now;
    }
}

std::size_t drawIndex(RandomGenerator& random, std::size_t count) {
    const auto index = static_cast<std::size_t>(std::floor(random.randomUnit() * static_cast<double>(count)));
    return std::min(index, count - 1);
}

// The category due in the lowest box (the longest overdue where none is
// due), then one of its sentences other than the last question's.
std::size_t chooseSentence(Device& device, std::size_t previous) {
    const auto boxes = boxesOf(device);
    const long long now = practiceClock(device);
    const auto rank = [&](Category category) {
        const auto found = boxes.find(measureKindName(category));
        const PracticeBox box = found == boxes.end() ? PracticeBox{{}, 1, 0} : found->second;
        const bool due = box.dueAfter <= now;
        return std::tuple(due ? 0 : 1, due ? box.box : 0, due ? 0 : box.dueAfter);
    };
    std::vector<Category> best;
    for (const AmericanUnit& unit : americanUnits) {
        if (best.empty() || rank(unit.category) < rank(best.front())) {
            best = {unit.category};
        } else if (rank(unit.category) == rank(best.front())) {
            best.push_back(unit.category);
        }
    }
    const Category category = best[drawIndex(device.random, best.size())];
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (sentences[i].category == category && i != previous) candidates.push_back(i);
    }
    if (candidates.empty()) candidates.push_back(previous);
    return candidates[drawIndex(device.random, candidates.size())];
}

// Three wrong equivalents from the measure taken a half, three quarters,
// one and a half, twice ... as much; the four in random order.
std::vector<std::string> optionsFor(Device& device, const MeasureSentence& s, int euroRate) {
    const std::string right = americanText(s, euroRate);
    std::vector<std::string> options = {right};
    constexpr std::array<std::pair<int, int>, 6> factors = {{{1, 2}, {3, 2}, {2, 1}, {3, 4}, {5, 4}, {3, 1}}};
    for (const auto& [numerator, denominator] : factors) {
        if (options.size() == optionCount) break;
        const long long scaled = s.metricScaled * numerator * 100 / denominator;
        const std::string option = shownAmerican(s.category, equivalentOf(s.category, scaled, s.decimals + 2, euroRate));
        if (std::find(options.begin(), options.end(), option) == options.end()) options.push_back(option);
    }
    for (std::size_t i = options.size() - 1; i > 0; --i) std::swap(options[i], options[drawIndex(device.random, i + 1)]);
    return options;
}

constexpr std::string_view choosingLegend = " 1-4 \x18\x19 Wahl  Enter  f7 Satz  ESC Ende";
constexpr std::string_view typingLegend = " Zahl tippen  Enter  f7 Satz  ESC Ende";

struct Question {
    const MeasureSentence& sentence;
    int number;
    std::vector<std::string> options;  // empty while typing
};

void drawQuestion(Device& device, const MeasuresGameSettings& settings, const Question& q, int chosen,
                  std::string_view typed) {
    Display& display = device.display;
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    const std::string count = "Frage " + std::to_string(q.number) + " von " + std::to_string(questionsPerGame);
    std::string heading = " " + std::string(measuresGameName);
    heading.resize(lineWidth - count.size() - 1, ' ');
    writeLine(display, headingRow, heading + count + " ", Colour::white, Colour::red);
    if (settings.given == SentenceGiven::read) {
        writeSentence(display, q.sentence.written);
    } else {
        writeLine(display, sentenceRow, "Hör zu!   f7 = noch einmal"_cp, Colour::yellow);
    }
    writeLine(display, firstOptionRow - 2, "Wie viel ist das in den USA?");
    if (settings.answer == MeasureAnswer::choosing) {
        for (int i = 0; i < optionCount && i < static_cast<int>(q.options.size()); ++i) {
            const bool on = i == chosen;
            // The graphics screen writes no background: the chosen answer has a pointer before it.
            std::string line(1, on ? cp437Char(U'►') : ' ');
            line += " " + std::to_string(i + 1) + "  " + q.options[static_cast<std::size_t>(i)];
            line.resize(26, ' ');
            display.writeAt(firstOptionRow + 2 * i, optionColumn - 2, line, on ? Colour::yellow : Colour::lightGrey,
                            Colour::black);
        }
        writeLine(display, legendRow, choosingLegend, Colour::lightCyan);
    } else {
        std::string field(typed);
        field += '_';
        field.resize(16, ' ');
        display.writeAt(firstOptionRow + 2, optionColumn, "> " + field, Colour::white, Colour::black);
        writeLine(display, legendRow, typingLegend, Colour::lightCyan);
    }
}

void addChoiceHitAreas(Keyboard& keyboard, bool choosing) {
    if (choosing) {
        for (int i = 0; i < optionCount; ++i) {
            keyboard.addHitArea(cellArea(firstOptionRow + 2 * i, optionColumn, 24,
                                                 KeyPress::character(static_cast<std::uint8_t>('1' + i))));
        }
    }
    const std::string_view legend = choosing ? choosingLegend : typingLegend;
    addLegend(keyboard, legendRow, 1 + static_cast<int>((lineWidth - legend.size()) / 2), legend);
}

enum class QuestionEnd { answered, quit };

// The answer by number keys, arrows and Enter, or a tap; typed digits and
// Enter at the higher level. Esc ends the game.
QuestionEnd askQuestion(Device& device, const MeasuresGameSettings& settings, const Question& q, int euroRate,
                        bool& right, std::string& given) {
    const bool choosing = settings.answer == MeasureAnswer::choosing;
    int chosen = 0;
    std::string typed;
    drawQuestion(device, settings, q, chosen, typed);
    if (settings.given == SentenceGiven::heard) device.speaker.speak(q.sentence.spoken);
    for (;;) {
        device.screenShown(choosing ? ScreenKind::measuresGame : ScreenKind::measuresGameTyping);
        addChoiceHitAreas(device.keyboard, choosing);
        const KeyPress key = mesurio::readKey(device.keyboard);
        if (key.isPointer()) continue;
        if (key.isCharacter(chars::escape)) return QuestionEnd::quit;
        if (key.isExtended(scan::f7)) {
            device.speaker.speak(q.sentence.spoken);
            continue;
        }
        if (key.isCharacter(chars::enter)) {
            if (!choosing && typed.empty()) continue;
            break;
        }
        if (choosing) {
            if (key.kind == KeyPress::Kind::character && key.code >= '1' && key.code < '1' + optionCount) {
                chosen = key.code - '1';
                break;
            }
            if (key.isExtended(scan::up)) chosen = std::max(chosen - 1, 0);
            if (key.isExtended(scan::down)) chosen = std::min(chosen + 1, optionCount - 1);
        } else if (key.kind == KeyPress::Kind::character) {
            const char c = static_cast<char>(key.code);
            if (c == chars::backspace) {
                if (!typed.empty()) typed.pop_back();
            } else if (((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == ' ' || c == '\'') &&
                       typed.size() < 12) {
                typed += c;
            }
        }
        drawQuestion(device, settings, q, chosen, typed);
    }
    if (choosing) {
        given = q.options[static_cast<std::size_t>(chosen)];
        right = given == americanText(q.sentence, euroRate);
    } else {
        given = typed;
        right = typedNumberIsRight(typed, q.sentence, euroRate);
    }
    drawQuestion(device, settings, q, chosen, typed);
    // The sentence stands written after the answer, whichever way it came.
    writeSentence(device.display, q.sentence.written);
    writeLine(device.display, conversionRow, conversionLine(q.sentence, euroRate), Colour::lightCyan);
    if (right) {
        writeLine(device.display, judgementRow, "Richtig!", Colour::lightGreen);
    } else {
        device.speaker.beep();
        writeLine(device.display, judgementRow, "Falsch! Richtig ist " + americanText(q.sentence, euroRate) + ".",
                  Colour::lightRed);
    }
    writeLine(device.display, pressAKeyRow, pressAKey);
    device.keyboard.clearHitAreas();
    device.keyboard.addHitArea({0, 0, screenWidth - 1, screenHeight - 1, KeyPress::character(chars::space)});
    device.keyboard.waitForKey(0);
    device.keyboard.discardPendingKeys();
    return QuestionEnd::answered;
}

void recordAnswer(Device& device, const MeasuresGameSettings& settings, const MeasureSentence& s, bool right,
                  const std::string& given, double seconds) {
    moveBox(device, s.category, right);
    if (!device.record.kept()) return;
    RecordedAnswer answer;
    answer.game = measuresRecordName;
    answer.mode = settings.given == SentenceGiven::heard ? "heard" : "read";
    answer.level = settings.answer == MeasureAnswer::typing ? 2 : 1;
    answer.practice = "weak";
    answer.timeKind = measureKindName(s.category);
    answer.answer = cp437ToUtf8(given);
    answer.right = right;
    answer.wrongCount = right ? 0 : 1;
    answer.wrongInput = right ? "" : cp437ToUtf8(given);
    answer.seconds = seconds;
    device.record.answerJudged(std::move(answer));
}

void recordGame(Device& device, const MeasuresGameState& state, bool completed) {
    if (!device.record.kept() || state.rightCount + state.wrongCount == 0) return;
    FinishedGame game;
    game.game = measuresRecordName;
    game.mode = state.settings.given == SentenceGiven::heard ? "heard" : "read";
    game.level = state.settings.answer == MeasureAnswer::typing ? 2 : 1;
    game.practice = "weak";
    game.rightCount = state.rightCount;
    game.wrongCount = state.wrongCount;
    game.percent = answerSharePercent(state.rightCount, state.wrongCount);
    game.grade = verdictFor(game.percent, state.rightCount + state.wrongCount).grade;
    game.completed = completed;
    device.record.gameFinished(game);
}

}  // namespace

const std::vector<MeasureSentence>& measureSentences() { return sentences; }

std::string_view measureKindName(Category category) { return americanUnit(category).kind; }

std::string americanNumber(const MeasureSentence& s, int euroRate) {
    const std::string text = equivalentOf(s.category, s.metricScaled, s.decimals, euroRate);
    if (s.category != bodyHeight) return text;
    const std::vector<std::string> numbers = numbersIn(text);
    return numbers.size() == 2 ? numbers[0] + " " + numbers[1] : text;
}

std::string americanText(const MeasureSentence& s, int euroRate) {
    return shownAmerican(s.category, equivalentOf(s.category, s.metricScaled, s.decimals, euroRate));
}

bool typedNumberIsRight(std::string_view typed, const MeasureSentence& s, int euroRate) {
    const std::vector<std::string> want = numbersIn(americanNumber(s, euroRate));
    const std::vector<std::string> got = numbersIn(typed);
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::size_t point = want[i].find('.');
        const int places = point == std::string::npos ? 0 : static_cast<int>(want[i].size() - point - 1);
        const std::optional<long long> a = scaledValue(got[i], places);
        if (!a || a != scaledValue(want[i], places)) return false;
    }
    return true;
}

std::string conversionLine(const MeasureSentence& s, int euroRate) {
    return metricText(s) + " ≈ "_cp + americanText(s, euroRate) + ": " + std::string(s.sense);
}

MeasuresGameState& measuresGameState() {
    static MeasuresGameState state;
    return state;
}

void runMeasuresGame(Device& device, MesurioState& mesurio) {
    MeasuresGameState& state = measuresGameState();
    device.display.setGraphicsMode();
    if (!chooseSettings(device, state.settings)) return;
    state.rightCount = 0;
    state.wrongCount = 0;
    device.random.seedRandom(device.clock.secondsSinceMidnight());
    std::size_t previous = sentences.size();
    bool completed = true;
    for (state.questionNumber = 1; state.questionNumber <= questionsPerGame; ++state.questionNumber) {
        const std::size_t index = chooseSentence(device, previous);
        previous = index;
        const MeasureSentence& sentence = sentences[index];
        Question question{sentence, state.questionNumber, {}};
        if (state.settings.answer == MeasureAnswer::choosing) question.options = optionsFor(device, sentence, mesurio.euroRate);
        const double asked = device.clock.secondsSinceMidnight();
        bool right = false;
        std::string given;
        if (askQuestion(device, state.settings, question, mesurio.euroRate, right, given) == QuestionEnd::quit) {
            completed = false;
            break;
        }
        recordAnswer(device, state.settings, sentence, right, given, device.clock.secondsSinceMidnight() - asked);
        ++(right ? state.rightCount : state.wrongCount);
    }
    state.questionNumber = 0;
    device.speaker.stopSpeech();
    recordGame(device, state, completed);
    int percent = 0;
    showReportCard(device, CardPages{0, 1}, state.rightCount, state.wrongCount, percent);
}

}  // namespace quendolin
