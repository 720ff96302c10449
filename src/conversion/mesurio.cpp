// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mesurio.h"

#include <algorithm>
#include <utility>
#include <string>
#include <string_view>

#include "conversion/mesurio_screen.h"
#include "device/cp437.h"
#include "device/device.h"
#include "german/number_words.h"
#include "device/legend.h"

namespace quendolin {

using namespace mesurio;

namespace {

// The state of the one Mesurio of the suite.
MesurioState mesurioState;

constexpr int leftCellLastColumn = 28;
constexpr int lastCellColumn = 39;
constexpr int rateColumn = 21;
constexpr int rateFieldWidth = 6;  // the gap of the money formula lines
constexpr int tableFirstScreenRow = 3;

struct KeyLine {
    int row;
    int column;
    std::string_view text;
};

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

constexpr KeyLine keyBlockLines[] = {
    {18, 3, "↑   PgUp"_cp}, {19, 3, "↓   PgDn"_cp}, {21, 2, "f1   Help"},
    {22, 2, "f2   DM rate"}, {23, 2, "f10  base "}, {24, 2, "f7   Say row"}, {25, 2, "Esc  Back"},
};
// Handed a game, the key block names it.
constexpr KeyLine gameLine{20, 2, "f8   Spiel"};

// Where the euro table is chosen, f2 sets the euro's rate and says so.
constexpr KeyLine euroRateLine{22, 2, "f2   EUR rate"};
constexpr int rateLineWidth = 13;

bool followsEuroRate(Category category) { return categoryTable(category).money == MoneyRate::euro; }
bool followsUserRate(Category category) {
    const MoneyRate money = categoryTable(category).money;
    return money == MoneyRate::mark || money == MoneyRate::euro;
}

const KeyLine& rateKeyLine(Category category) { return followsEuroRate(category) ? euroRateLine : keyBlockLines[3]; }

void writeRateKeyLine(Display& display, Category category) {
    const KeyLine& line = rateKeyLine(category);
    display.writeAt(line.row, line.column, padded(std::string(line.text), rateLineWidth), Colour::white, Colour::red);
}

// A unit label stands one blank after its number, or right after it where
// the blank would push the label onto the cell's border.
int labelColumn(int numberColumn, std::string_view number, std::string_view label, int cellLastColumn) {
    const int afterNumber = numberColumn + static_cast<int>(number.size());
    const int lastFitting = cellLastColumn - static_cast<int>(label.size()) + 1;
    return std::max(afterNumber, std::min(afterNumber + 1, lastFitting));
}

// The American unit in the singular for a row that shows exactly one.
std::string_view leftUnitLabel(const Conversion& table, std::string_view number) {
    return isExactlyOne(number) ? table.leftLabelOne : table.leftLabel;
}

// Money is never negative: an amount whose unit would not fit after it with
// a blank (3000.00 DM) takes the sign's place, its digits standing where the
// other rows' digits stand.
std::string moneyCellText(const std::string& amount, std::string_view label, int cellWidth) {
    const bool tooLong = static_cast<int>(amount.size() + 1 + label.size()) > cellWidth;
    return tooLong && amount.front() == ' ' ? amount.substr(1) : amount;
}

ConversionDirection reversed(ConversionDirection direction) {
    return direction == ConversionDirection::fromAmerican ? ConversionDirection::fromMetric
                                                          : ConversionDirection::fromAmerican;
}

// One row of the table box: its sides or corners and the divider between the cells.
std::string tableBoxRow(char left, char fill, char middle, char right) {
    std::string row = frameRow(left, fill, 12, middle);
    row.append(10, fill);
    row.push_back(right);
    return row;
}

constexpr int firstMenuRow = 4;
constexpr int lastMenuRow = 16;

// The names of one menu page; nothing is highlighted while the main screen is built.
void writeCategoryNames(Display& display, int page, const Category* chosen) {
    for (const CategoryTable& table : categoryTables) {
        if (table.menuPage != page) continue;
        const bool highlighted = chosen != nullptr && table.category == *chosen;
        display.writeAt(table.menuRow, 1, table.menuName, Colour::white, highlighted ? Colour::red : Colour::black);
    }
}

// Another menu page takes the place of the names shown.
void turnMenuPage(Display& display, int page) {
    for (int row = firstMenuRow; row <= lastMenuRow; ++row) {
        display.writeAt(row, 1, std::string(15, ' '), Colour::white, Colour::black);
    }
    writeCategoryNames(display, page, nullptr);
}

void buildMainScreen(Display& display, const MesurioGames& games) {
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    drawTableBox(display);
    for (int row = 1; row <= 24; ++row) display.writeAt(row, 1, std::string(15, ' '), Colour::white, Colour::black);
    for (int row = 1; row <= 3; ++row) display.writeAt(row, 1, std::string(14, ' '), Colour::white, Colour::red);
    display.writeAt(2, 3, "Mesurio", Colour::white, Colour::red);
    writeCategoryNames(display, 0, nullptr);
    for (int row = 17; row <= 25; ++row) display.writeAt(row, 1, std::string(14, ' '), Colour::white, Colour::red);
    for (const KeyLine& line : keyBlockLines) display.writeAt(line.row, line.column, line.text,
                                                              Colour::white, Colour::red);
    if (games.measuresGame != nullptr) display.writeAt(gameLine.row, gameLine.column, gameLine.text, Colour::white, Colour::red);
}

// The rate (or for marks to dollars the inverse rate) in the formula line's
// gap; blanked to the gap's width so that a shorter number leaves no digits.
void writeRateField(Display& display, Category category, ConversionDirection direction, int rate) {
    if (!followsUserRate(category)) return;
    const std::string text = direction == ConversionDirection::fromAmerican ? moneyText(rate) : inverseRateText(rate);
    // The gap follows the formula's "=": "DM =" and "$ =" leave it at one column, "EUR =" one further on.
    const std::string_view pattern = conversionOf(category, direction).formulaPattern;
    const int column = std::max(rateColumn, 17 + static_cast<int>(pattern.find('=')) + 1);
    display.writeAt(25, column, padded(text + " ", rateFieldWidth), Colour::white, Colour::black);
}

// Blanked through the last cell column: a shorter line leaves nothing behind.
void writeFormulaLine(Display& display, Category category, ConversionDirection direction, int dmRate) {
    display.writeAt(25, 17, padded(formulaLine(category, direction), lastCellColumn - 17 + 1), Colour::white,
                    Colour::black);
    writeRateField(display, category, direction, dmRate);
}

void writeColumnHeaders(Display& display, Category category, ConversionDirection direction) {
    const Conversion& table = conversionOf(category, direction);
    // Blanked first: a longer header of the table before leaves no letters.
    display.writeAt(1, 16, std::string(textColumns - 16 + 1, ' '), Colour::white, Colour::black);
    display.writeAt(1, 16, "  " + std::string(table.leftHeader), Colour::white, Colour::black);
    display.writeAt(1, 30, table.rightHeader, Colour::white, Colour::black);
}

void writeTableRows(Display& display, const MesurioState& state) {
    for (int row = 1; row <= tableRows; ++row) {
        writeTableRow(display, tableFirstScreenRow + row - 1, state.category, state.direction,
                      state.tableOffset + row, rateOf(state, state.category), row == state.tableCursor);
    }
}

void openTable(Display& display, MesurioState& state) {
    state.category = state.menuChoice;
    state.tableOffset = conversionOf(state.category, state.direction).firstPageBase - 1;
    state.tableCursor = 1;
    writeFormulaLine(display, state.category, state.direction, rateOf(state, state.category));
    writeColumnHeaders(display, state.category, state.direction);
}

// Moves the highlight and the page offset for one key; the offset stays
// within the conversion's range.
void stepTable(MesurioState& state, std::uint8_t scanCode) {
    const int lowest = lowestOffset(state.category, state.direction);
    const int highest = highestOffset(state.category, state.direction);
    switch (scanCode) {
    case scan::up:
        if (--state.tableCursor < 1) {
            state.tableOffset = std::max(state.tableOffset - 1, lowest);
            state.tableCursor = 1;
        }
        break;
    case scan::down:
        if (++state.tableCursor > tableRows) {
            state.tableOffset = std::min(state.tableOffset + 1, highest);
            state.tableCursor = tableRows;
        }
        break;
    case scan::pageUp:
        state.tableOffset -= tableRows;
        if (state.tableOffset < lowest) {
            state.tableOffset = lowest;
            state.tableCursor = 1;
        }
        break;
    case scan::pageDown:
        state.tableOffset += tableRows;
        if (state.tableOffset > highest) {
            state.tableOffset = highest;
            state.tableCursor = tableRows;
        }
        break;
    default: break;
    }
}

constexpr int cellPixels = screenWidth / textColumns;
constexpr int tableFirstColumn = 17;

// The key block's entries answer taps; the categories, and in a table its
// rows, hand on the pointer.
void addMesurioHitAreas(Keyboard& keyboard, bool table, Category category, const MesurioGames& games) {
    for (const KeyLine& line : keyBlockLines) {
        const KeyLine& shown = &line == &keyBlockLines[3] ? rateKeyLine(category) : line;
        addLegend(keyboard, shown.row, shown.column, shown.text, cellPixels);
    }
    if (games.measuresGame != nullptr) addLegend(keyboard, gameLine.row, gameLine.column, gameLine.text, cellPixels);
    if (table) {
        // Each cell's column, the line between them left out.
        for (const auto& [first, last] : {std::pair{tableFirstColumn, leftCellLastColumn}, std::pair{leftCellLastColumn + 2, lastCellColumn}}) {
            keyboard.addHitArea({(first - 1) * cellPixels, (tableFirstScreenRow - 1) * cellHeight, last * cellPixels - 1,
                                 (tableFirstScreenRow - 1 + tableRows) * cellHeight - 1, HitArea::handOnPointer()});
        }
    }
    const int page = categoryTable(category).menuPage;
    for (const CategoryTable& entry : categoryTables) {
        if (entry.menuPage == page) keyboard.addHitArea(textModeCellArea(entry.menuRow, 1, 15, HitArea::handOnPointer()));
    }
}

// The category or table row (1-based) whose line a point lies on; nothing or 0 elsewhere.
const CategoryTable* categoryAt(const KeyPress& key, int page) {
    if (key.x >= 15 * cellPixels) return nullptr;
    return categoryOnMenuRow(page, key.y / cellHeight + 1);
}
int tableRowAt(const KeyPress& key) {
    if (key.x < (tableFirstColumn - 1) * cellPixels) return 0;
    return key.y / cellHeight + 1 - (tableFirstScreenRow - 1);
}

// The table view until Enter or Esc, or f8 where Mesurio has its game
// (true); the screen is then cleared.
bool runTable(Device& device, MesurioState& state, const MesurioGames& games) {
    Display& display = device.display;
    openTable(display, state);
    TapTracker rowTap;
    TapTracker categoryTap;
    for (;;) {
        writeRateField(display, state.category, state.direction, rateOf(state, state.category));
        writeTableRows(display, state);
        device.screenShown(ScreenKind::conversionTable);
        // A screen reader hears the highlighted row as f7 says it.
        device.announcer.say(spokenRow(state.category, state.direction, state.tableOffset + state.tableCursor,
                                       rateOf(state, state.category)));
        addMesurioHitAreas(device.keyboard, true, state.category, games);
        const KeyPress key = readKey(device.keyboard);
        // A tapped row is highlighted; a tapped category opens its table.
        if (key.isPointer()) {
            if (const int row = rowTap.tapped(key, tableRowAt(key)); row >= 1 && row <= tableRows) state.tableCursor = row;
            const int page = categoryTable(state.category).menuPage;
            const CategoryTable* const onRow = categoryAt(key, page);
            if (const int row = categoryTap.tapped(key, onRow != nullptr ? onRow->menuRow : 0); row != 0) {
                state.menuChoice = categoryOnMenuRow(page, row)->category;
                writeCategoryNames(display, page, &state.menuChoice);
                writeRateKeyLine(display, state.menuChoice);
                openTable(display, state);
            }
            continue;
        }
        const bool game = key.isExtended(scan::f8) && games.measuresGame != nullptr;
        if (key.isCharacter(chars::enter) || key.isCharacter(chars::escape) || game) {
            display.setColor(Colour::white, Colour::black);
            display.clearScreen();
            return game;
        }
        if (key.kind != KeyPress::Kind::extended) continue;
        if (key.code == scan::f10) {
            state.direction = reversed(state.direction);
            openTable(display, state);
        } else if (key.code == scan::f1) {
            showMesurioHelp(device, categoryTable(state.category).menuPage > 0);
        } else if (key.code == scan::f2) {
            enterRate(device, state, state.category);
        } else if (key.code == scan::f7) {
            device.speaker.speak(
                spokenRow(state.category, state.direction, state.tableOffset + state.tableCursor,
                          rateOf(state, state.category)));
        } else {
            stepTable(state, key.code);
        }
    }
}

enum class MenuEnd { table, game, leave };

// The category menu, on the category last used, until a table or the game is chosen or the user leaves.
MenuEnd runCategoryMenu(Device& device, MesurioState& state, const MesurioGames& games) {
    Display& display = device.display;
    TapTracker categoryTap;
    int shownPage = 0;  // the main screen is built with the first
    for (;;) {
        const int page = categoryTable(state.menuChoice).menuPage;
        if (page != shownPage) turnMenuPage(display, page);
        shownPage = page;
        writeCategoryNames(display, page, &state.menuChoice);
        writeRateKeyLine(display, state.menuChoice);
        writeFormulaLine(display, state.menuChoice, state.direction, rateOf(state, state.menuChoice));
        device.screenShown(ScreenKind::conversionMenu);
        device.announcer.say(categoryTable(state.menuChoice).menuName, Language::english);
        addMesurioHitAreas(device.keyboard, false, state.menuChoice, games);
        const KeyPress key = readKey(device.keyboard);
        // A tapped category is chosen; tapped again, its table opens.
        if (key.isPointer()) {
            const CategoryTable* const onRow = categoryAt(key, page);
            const int row = categoryTap.tapped(key, onRow != nullptr ? onRow->menuRow : 0);
            if (row == 0) continue;
            const Category category = categoryOnMenuRow(page, row)->category;
            if (category == state.menuChoice) return MenuEnd::table;
            state.menuChoice = category;
            continue;
        }
        if (key.isCharacter(chars::enter)) return MenuEnd::table;
        if (key.isCharacter(chars::escape)) return MenuEnd::leave;
        if (key.isExtended(scan::f8) && games.measuresGame != nullptr) return MenuEnd::game;
        if (key.kind != KeyPress::Kind::extended) continue;
        switch (key.code) {
        case scan::up: state.menuChoice = previousCategory(state.menuChoice); break;
        case scan::down: state.menuChoice = nextCategory(state.menuChoice); break;
        case scan::f10: state.direction = reversed(state.direction); break;
        case scan::f1: showMesurioHelp(device, page > 0); break;
        // The other page of categories, on its first.
        case scan::pageDown: state.menuChoice = firstOnMenuPage(std::min(page + 1, menuPages - 1)); break;
        case scan::pageUp: state.menuChoice = firstOnMenuPage(std::max(page - 1, 0)); break;
        case scan::f2: enterRate(device, state, state.menuChoice); break;
        default: break;
        }
    }
}

}  // namespace

std::string mesurio::frameRow(char left, char fill, int width, char right) {
    std::string row(1, left);
    row.append(static_cast<std::size_t>(width), fill);
    row.push_back(right);
    return row;
}

void mesurio::drawTableBox(Display& display) {
    display.writeAt(2, 16, tableBoxRow(cp437Char(U'╔'), cp437Char(U'═'), cp437Char(U'╦'), cp437Char(U'╗')),
                    Colour::red, Colour::lightGrey);
    const std::string inner = tableBoxRow(cp437Char(U'║'), ' ', cp437Char(U'║'), cp437Char(U'║'));
    for (int row = 3; row <= 22; ++row) display.writeAt(row, 16, inner, Colour::red, Colour::lightGrey);
    display.writeAt(23, 16, tableBoxRow(cp437Char(U'╚'), cp437Char(U'═'), cp437Char(U'╩'), cp437Char(U'╝')),
                    Colour::red, Colour::lightGrey);
}

void mesurio::writeTableRow(Display& display, int screenRow, Category category, ConversionDirection direction,
                            int base, int rate, bool highlighted) {
    const Conversion& table = conversionOf(category, direction);
    const Colour foreground = highlighted ? Colour::white : Colour::black;
    const Colour background = highlighted ? Colour::red : Colour::lightGrey;
    RowTexts texts = computeRow(category, direction, base, rate);
    const bool money = isMoney(category);
    if (money) {
        texts.right = moneyCellText(texts.right, table.rightLabel, lastCellColumn - 30 + 1);
        // Dollars carry their sign; other money its label.
        display.writeAt(screenRow, 17, highlighted && table.leftLabel.empty() ? "$" : " ", foreground, background);
        display.writeAt(screenRow, 18, padded(texts.left, 11), foreground, background);
    } else {
        display.writeAt(screenRow, 17, padded(texts.left, 12), foreground, background);
    }
    display.writeAt(screenRow, 30, padded(texts.right, 10), foreground, background);
    if (!highlighted) return;
    if (!table.leftLabel.empty()) {
        const std::string_view label = leftUnitLabel(table, texts.left);
        display.writeAt(screenRow, labelColumn(money ? 18 : 17, texts.left, label, leftCellLastColumn), label,
                        foreground, background);
    }
    display.writeAt(screenRow, labelColumn(30, texts.right, table.rightLabel, lastCellColumn), table.rightLabel,
            foreground, background);
}

KeyPress mesurio::readKey(Keyboard& keyboard) {
    for (;;) {
        const KeyPress key = keyboard.pollKey();
        if (!key.isNone()) return key;
        // A key may have come in while the poll idled; otherwise sleep until one does.
        if (keyboard.pendingKeys() == 0) keyboard.waitForKey(0);
    }
}

void runMesurio(Device& device) { runMesurio(device, mesurioState); }

void runMesurio(Device& device, const MesurioGames& games) { runMesurio(device, mesurioState, games); }

void runMesurio(Device& device, MesurioState& state, const MesurioGames& games) {
    Display& display = device.display;
    display.setTextMode();
    display.locate(1, 1, false);
    state.direction = ConversionDirection::fromAmerican;
    state.dmRate = startDmRate;
    state.euroRate = startEuroRate;
    state.menuChoice = Category::temperature;
    for (;;) {
        display.setTextMode();
        buildMainScreen(display, games);
        const MenuEnd end = runCategoryMenu(device, state, games);
        if (end == MenuEnd::leave) return;
        if (end == MenuEnd::game || runTable(device, state, games)) games.measuresGame(device, state);
    }
}

int rateOf(const MesurioState& state, Category category) {
    return followsEuroRate(category) ? state.euroRate : state.dmRate;
}

void enterRate(Device& device, MesurioState& state, Category category) {
    const bool euro = followsEuroRate(category);
    int& rate = euro ? state.euroRate : state.dmRate;
    const int lowest = euro ? lowestEuroRate : lowestDmRate;
    const int highest = euro ? highestEuroRate : highestDmRate;
    Display& display = device.display;
    display.copyPage(0, 1);
    display.setPages(1, 1);
    display.writeAt(15, 15, frameRow(cp437Char(U'╔'), cp437Char(U'═'), 9, cp437Char(U'╗')), Colour::red, Colour::black);
    display.writeAt(16, 15, "║↓       ↑║"_cp, Colour::red, Colour::black);
    display.writeAt(17, 15, frameRow(cp437Char(U'╚'), cp437Char(U'═'), 9, cp437Char(U'╝')), Colour::red, Colour::black);
    device.screenShown(ScreenKind::rateDialog);
    // The arrows as they point, the down arrow on the left lowering and the
    // up arrow on the right raising as in every box of the suite; the rate
    // between them is Enter.
    device.keyboard.addHitArea(textModeCellArea(16, 16, 1, KeyPress::extended(scan::down)));
    device.keyboard.addHitArea(textModeCellArea(16, 24, 1, KeyPress::extended(scan::up)));
    device.keyboard.addHitArea(textModeCellArea(16, 17, 7, KeyPress::character(chars::enter)));
    for (;;) {
        // Blanked through column 23 so that "2" leaves no digit of "1.99" behind.
        display.writeAt(16, 17, padded(moneyText(rate) + " ", 7), Colour::white, Colour::black);
        const KeyPress key = readKey(device.keyboard);
        if (key.isCharacter(chars::enter) || key.isCharacter(chars::escape)) break;
        if (key.kind != KeyPress::Kind::extended) continue;
        int step = 0;
        switch (key.code) {
        case scan::up: step = 1; break;
        case scan::down: step = -1; break;
        case scan::pageUp: step = 10; break;
        case scan::pageDown: step = -10; break;
        default: break;
        }
        rate = std::clamp(rate + step, lowest, highest);
    }
    display.setPages(0, 0);
}

}  // namespace quendolin
