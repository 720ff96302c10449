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

constexpr KeyLine keyBlockLines[] = {
    {18, 3, "↑   PgUp"_cp}, {19, 3, "↓   PgDn"_cp}, {21, 2, "f1   Help"},
    {22, 2, "f2   DM rate"}, {23, 2, "f10  base "}, {24, 2, "f7   Say row"},
};

// A unit label stands one blank after its number, or right after it where
// the blank would push the label onto the cell's border.
int labelColumn(int numberColumn, std::string_view number, std::string_view label, int cellLastColumn) {
    const int afterNumber = numberColumn + static_cast<int>(number.size());
    const int lastFitting = cellLastColumn - static_cast<int>(label.size()) + 1;
    return std::max(afterNumber, std::min(afterNumber + 1, lastFitting));
}

// The American units in the singular, for a row that shows exactly one.
std::string_view unitLabel(std::string_view label, std::string_view number) {
    struct Singular {
        std::string_view plural;
        std::string_view one;
    };
    constexpr Singular singulars[] = {{"degrees", "degree"}, {"miles", "mile"}, {"inches", "inch"}, {"lbs.", "lb."}};
    if (!isExactlyOne(number)) return label;
    for (const Singular& s : singulars) {
        if (s.plural == label) return s.one;
    }
    return label;
}

// Money is never negative: an amount whose unit would not fit after it with
// a blank (3000.00 DM) takes the sign's place, its digits standing where the
// other rows' digits stand.
std::string moneyCellText(const std::string& amount, std::string_view label, int cellWidth) {
    const bool tooLong = static_cast<int>(amount.size() + 1 + label.size()) > cellWidth;
    return tooLong && amount.front() == ' ' ? amount.substr(1) : amount;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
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

void writeCategoryNames(Display& display, int chosen) {
    for (int category = 1; category <= categoryCount; ++category) {
        display.writeAt(3 + 2 * category, 1, categoryNames[static_cast<std::size_t>(category - 1)], Colour::white,
                category == chosen ? Colour::red : Colour::black);
    }
}

void buildMainScreen(Display& display) {
    display.setColor(Colour::white, Colour::black);
    display.clearScreen();
    drawTableBox(display);
    for (int row = 1; row <= 24; ++row) display.writeAt(row, 1, std::string(15, ' '), Colour::white, Colour::black);
    for (int row = 1; row <= 3; ++row) display.writeAt(row, 1, std::string(14, ' '), Colour::white, Colour::red);
    display.writeAt(2, 3, "Mesurio", Colour::white, Colour::red);
    writeCategoryNames(display, 0);
    for (int row = 17; row <= 25; ++row) display.writeAt(row, 1, std::string(14, ' '), Colour::white, Colour::red);
    for (const KeyLine& line : keyBlockLines) display.writeAt(line.row, line.column, line.text,
                                                              Colour::white, Colour::red);
}

// The rate (or for marks to dollars the inverse rate) in the formula line's
// gap; blanked to the gap's width so that a shorter number leaves no digits.
void writeRateField(Display& display, int conversion, int dmRate) {
    if (!isMoneyConversion(conversion)) return;
    const std::string rate = conversion == 6 ? moneyText(dmRate) : inverseRateText(dmRate);
    display.writeAt(25, rateColumn, padded(rate + " ", rateFieldWidth), Colour::white, Colour::black);
}

// Blanked through the last cell column: a shorter line leaves nothing behind.
void writeFormulaLine(Display& display, int conversion, int dmRate) {
    display.writeAt(25, 17, padded(formulaLine(conversion), lastCellColumn - 17 + 1), Colour::white, Colour::black);
    writeRateField(display, conversion, dmRate);
}

void writeColumnHeaders(Display& display, int conversion) {
    const Conversion& table = conversions[static_cast<std::size_t>(conversion)];
    display.writeAt(1, 16, "  " + std::string(table.leftHeader), Colour::white, Colour::black);
    display.writeAt(1, 30, table.rightHeader, Colour::white, Colour::black);
}

void writeTableRows(Display& display, const MesurioState& state) {
    for (int row = 1; row <= tableRows; ++row) {
        writeTableRow(display, tableFirstScreenRow + row - 1, state.conversion, state.tableOffset + row,
                      state.dmRate, row == state.tableCursor);
    }
}

void openTable(Display& display, MesurioState& state) {
    state.conversion = conversionNumber(state.direction, state.menuChoice);
    state.tableOffset = conversions[static_cast<std::size_t>(state.conversion)].firstPageBase - 1;
    state.tableCursor = 1;
    writeFormulaLine(display, state.conversion, state.dmRate);
    writeColumnHeaders(display, state.conversion);
}

// Moves the highlight and the page offset for one key; the offset stays
// within the conversion's range.
void stepTable(MesurioState& state, std::uint8_t scanCode) {
    const int lowest = lowestOffset(state.conversion);
    const int highest = highestOffset(state.conversion);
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

// The key block's entries answer taps; the categories or the table's rows
// hand on the pointer.
void addMesurioHitAreas(Keyboard& keyboard, bool table) {
    constexpr int cellPixels = screenWidth / textColumns;
    for (const KeyLine& line : keyBlockLines) addLegend(keyboard, line.row, line.column, line.text, cellPixels);
    if (table) {
        // Each cell's column, the line between them left out.
        for (const auto& [first, last] : {std::pair{17, leftCellLastColumn}, std::pair{leftCellLastColumn + 2, lastCellColumn}}) {
            keyboard.addHitArea({(first - 1) * cellPixels, (tableFirstScreenRow - 1) * cellHeight, last * cellPixels - 1,
                                 (tableFirstScreenRow - 1 + tableRows) * cellHeight - 1, HitArea::handOnPointer()});
        }
    } else {
        for (int category = 1; category <= categoryCount; ++category)
            keyboard.addHitArea(textModeCellArea(3 + 2 * category, 1, 15, HitArea::handOnPointer()));
    }
}

// The category or table row (1-based) whose line a point lies on; 0 elsewhere.
int categoryAt(const KeyPress& key) {
    const int row = key.y / cellHeight + 1;
    const int category = (row - 3) / 2;
    return (row - 3) % 2 == 0 && category >= 1 && category <= categoryCount ? category : 0;
}
int tableRowAt(const KeyPress& key) { return key.y / cellHeight + 1 - (tableFirstScreenRow - 1); }

// The table view until Enter or Esc; the screen is then cleared.
void runTable(Device& device, MesurioState& state) {
    Display& display = device.display;
    openTable(display, state);
    TapTracker rowTap;
    for (;;) {
        writeRateField(display, state.conversion, state.dmRate);
        writeTableRows(display, state);
        device.screenShown(ScreenKind::conversionTable);
        // A screen reader hears the highlighted row as f7 says it.
        device.announcer.say(spokenRow(state.conversion, state.tableOffset + state.tableCursor, state.dmRate));
        addMesurioHitAreas(device.keyboard, true);
        const KeyPress key = readKey(device.keyboard);
        // A tapped row is highlighted.
        if (key.isPointer()) {
            if (const int row = rowTap.tapped(key, tableRowAt(key)); row >= 1 && row <= tableRows) state.tableCursor = row;
            continue;
        }
        if (key.isCharacter(chars::enter) || key.isCharacter(chars::escape)) {
            display.setColor(Colour::white, Colour::black);
            display.clearScreen();
            return;
        }
        if (key.kind != KeyPress::Kind::extended) continue;
        if (key.code == scan::f10) {
            state.direction = reversed(state.direction);
            openTable(display, state);
        } else if (key.code == scan::f1) {
            showMesurioHelp(device);
        } else if (key.code == scan::f2) {
            enterDmRate(device, state.dmRate);
        } else if (key.code == scan::f7) {
            device.speaker.speak(spokenRow(state.conversion, state.tableOffset + state.tableCursor, state.dmRate));
        } else {
            stepTable(state, key.code);
        }
    }
}

// The category menu, on the category last used; false when the user leaves Mesurio.
bool runCategoryMenu(Device& device, MesurioState& state) {
    Display& display = device.display;
    TapTracker categoryTap;
    for (;;) {
        writeCategoryNames(display, state.menuChoice);
        writeFormulaLine(display, conversionNumber(state.direction, state.menuChoice), state.dmRate);
        device.screenShown(ScreenKind::conversionMenu);
        if (state.menuChoice >= 1 && state.menuChoice <= categoryCount)
            device.announcer.say(categoryNames[static_cast<std::size_t>(state.menuChoice - 1)], Language::english);
        addMesurioHitAreas(device.keyboard, false);
        const KeyPress key = readKey(device.keyboard);
        // A tapped category is chosen; tapped again, its table opens.
        if (key.isPointer()) {
            const int category = categoryTap.tapped(key, categoryAt(key));
            if (category != 0 && category == state.menuChoice) return true;
            if (category != 0) state.menuChoice = category;
            continue;
        }
        if (key.isCharacter(chars::enter)) return true;
        if (key.isCharacter(chars::escape)) return false;
        if (key.kind != KeyPress::Kind::extended) continue;
        switch (key.code) {
        case scan::up: state.menuChoice = std::max(state.menuChoice - 1, 1); break;
        case scan::down: state.menuChoice = std::min(state.menuChoice + 1, categoryCount); break;
        case scan::f10: state.direction = reversed(state.direction); break;
        case scan::f1: showMesurioHelp(device); break;
        case scan::f2: enterDmRate(device, state.dmRate); break;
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

void mesurio::writeTableRow(Display& display, int screenRow, int conversion, int base, int dmRate,
                            bool highlighted) {
    const Conversion& table = conversions[static_cast<std::size_t>(conversion)];
    const Colour foreground = highlighted ? Colour::white : Colour::black;
    const Colour background = highlighted ? Colour::red : Colour::lightGrey;
    RowTexts texts = computeRow(conversion, base, dmRate);
    if (isMoneyConversion(conversion)) {
        texts.right = moneyCellText(texts.right, table.rightLabel, lastCellColumn - 30 + 1);
        display.writeAt(screenRow, 17, highlighted ? "$" : " ", foreground, background);
        display.writeAt(screenRow, 18, padded(texts.left, 11), foreground, background);
    } else {
        display.writeAt(screenRow, 17, padded(texts.left, 12), foreground, background);
    }
    display.writeAt(screenRow, 30, padded(texts.right, 10), foreground, background);
    if (!highlighted) return;
    if (!table.leftLabel.empty()) {
        const std::string_view label = unitLabel(table.leftLabel, texts.left);
        display.writeAt(screenRow, labelColumn(17, texts.left, label, leftCellLastColumn), label, foreground,
                background);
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

void runMesurio(Device& device, MesurioState& state) {
    Display& display = device.display;
    display.setTextMode();
    display.locate(1, 1, false);
    state.direction = ConversionDirection::fromAmerican;
    state.dmRate = startDmRate;
    state.menuChoice = 1;
    for (;;) {
        buildMainScreen(display);
        if (!runCategoryMenu(device, state)) return;
        runTable(device, state);
    }
}

void enterDmRate(Device& device, int& dmRate) {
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
        display.writeAt(16, 17, padded(moneyText(dmRate) + " ", 7), Colour::white, Colour::black);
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
        dmRate = std::clamp(dmRate + step, lowestDmRate, highestDmRate);
    }
    display.setPages(0, 0);
}

}  // namespace quendolin
