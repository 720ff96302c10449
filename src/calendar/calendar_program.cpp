// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_program.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "calendar/month_sheet.h"
#include "calendar/title_and_help.h"
#include "device/cp437.h"
#include "device/device.h"

namespace quendolin {

namespace {

constexpr std::string_view firstWeekdaySetting = "first-weekday";

struct DateField {
    int lower;
    int upper;
    int digits;
    int value;
};

std::string fieldText(const DateField& field) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", field.digits, field.value);
    return text;
}

// Up raises and Down lowers by one, PgUp and PgDn by ten; a step down past
// the lower bound or up past the upper one wraps round.
bool changeField(DateField& field, const KeyPress& key) {
    int step = 0;
    if (key.isExtended(scan::up)) step = 1;
    else if (key.isExtended(scan::down)) step = -1;
    else if (key.isExtended(scan::pageUp)) step = 10;
    else if (key.isExtended(scan::pageDown)) step = -10;
    else return false;
    int value = field.value + step;
    const int span = field.upper - field.lower;
    if (step < 0 && value < field.lower) value = step == -1 ? field.upper : value + span;
    if (step > 0 && value > field.upper) value = step == 1 ? field.lower : value - span;
    field.value = value;
    return true;
}

// Row 3 from column 15: dd.mm.yyyy, the field being set in light cyan.
void writeFields(Display& display, const std::array<DateField, 3>& fields, std::size_t editing) {
    display.locate(3, 15);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            display.setColor(15, 0);
            display.printText(".", false);
        }
        display.setColor(i == editing ? 11 : 15, 0);
        display.printText(fieldText(fields[i]), false);
    }
}

// Page 0 keeps the clean sheet; the bar goes on page 1, in view, with a black
// field for the date inside it and the arrows to its left and right.
void openDateBar(Display& display) {
    display.copyPage(1, 0);
    display.setPages(1, 1);
    display.fillBox(65, 25, 230, 44, 14);
    display.setViewport(105, 27, 195, 42, std::nullopt, std::nullopt, true);
    display.clearScreen();
    display.writeAt(3, 10, " ↓ "_cp);
    display.writeAt(3, 26, " ↑ "_cp);
}

// The order of the fields stands in the field for a moment; a key cuts it short.
void showFieldPattern(Device& device) {
    device.display.writeAt(3, 15, "TT.MM.JJJJ");
    device.screenShown(ScreenKind::dateEntry);
    // The arrows beside the field are its Down and Up keys: the down arrow
    // on the left lowers, the up arrow on the right raises.
    device.keyboard.addHitArea(cellArea(3, 10, 3, KeyPress::extended(scan::down)));
    device.keyboard.addHitArea(cellArea(3, 26, 3, KeyPress::extended(scan::up)));
    // The date's own field finishes the field being set, as Enter does.
    device.keyboard.addHitArea({105, 27, 195, 42, KeyPress::character(chars::enter)});
    device.keyboard.waitForKey(2);
}

// Enter or Esc finishes the field; Esc cancels nothing.
void editField(Device& device, std::array<DateField, 3>& fields, std::size_t editing) {
    writeFields(device.display, fields, editing);
    for (;;) {
        const KeyPress key = device.keyboard.pollKey();
        if (key.isCharacter(chars::enter) || key.isCharacter(chars::escape)) return;
        if (changeField(fields[editing], key)) writeFields(device.display, fields, editing);
    }
}

// Only the sign changes until the next step key; the clean copy on page 1
// takes it too, so an overlay does not bring the old sign back.
void showDirection(Display& display, StepDirection direction) {
    display.writeAt(1, directionColumn, std::string(1, directionSign(direction)));
    display.copyPage(0, 1);
}

// Whether midnight has come since the sheet of `shownAt` (a reading of
// secondsSinceMidnight) was drawn. A sheet drawn at midnight itself waits
// for the last hundredth of its day and is then drawn again.
bool midnightPassed(Device& device, double shownAt) {
    constexpr double daySeconds = 24 * 3600;
    const double untilMidnight = shownAt > 0 ? daySeconds - shownAt : daySeconds - 0.01;
    return secondsBetween(shownAt, device.clock.secondsSinceMidnight()) >= untilMidnight;
}

// The record's choice where it keeps one; otherwise the choice of this run.
void readFirstWeekday(Device& device, FirstWeekday& first) {
    if (const auto kept = device.record.setting(firstWeekdaySetting)) {
        if (const auto chosen = firstWeekdayFromWord(*kept)) first = *chosen;
    }
}

FirstWeekday otherFirstWeekday(FirstWeekday first) {
    return first == FirstWeekday::montag ? FirstWeekday::sonntag : FirstWeekday::montag;
}

}  // namespace

CalendarState& calendarState() {
    static CalendarState state;
    return state;
}

std::string enterDate(Device& device, std::string_view date) {
    Display& display = device.display;
    openDateBar(display);
    const std::chrono::year_month_day parts = readDate(date);
    std::array<DateField, 3> fields = {{{1, 31, 2, dayOf(parts)},
                                        {1, 12, 2, monthOf(parts)},
                                        {firstCalendarYear, lastCalendarYear, 4, yearOf(parts)}}};
    showFieldPattern(device);
    for (std::size_t editing = 0; editing < fields.size(); ++editing) editField(device, fields, editing);
    // The bar vanishes: page 1 gets the clean sheet back.
    display.copyPage(0, 1);
    const int month = fields[1].value;
    const int year = fields[2].value;
    // A day the month does not have (31.02.) becomes the month's last day.
    return dateText(month, std::min(fields[0].value, monthLength(month, year)), year);
}

void runCalendar(Device& device) { runCalendar(device, CalendarGames{}); }

void runCalendar(Device& device, const CalendarGames& games) {
    Display& display = device.display;
    StepDirection& direction = calendarState().stepDirection;
    FirstWeekday& firstWeekday = calendarState().firstWeekday;
    std::string& date = calendarState().date;
    display.setGraphicsMode();
    display.clearScreen();
    date = device.clock.today();
    readFirstWeekday(device, firstWeekday);
    // The sheet moves on with the days while it shows the day it started with.
    std::string followedDay = date;
    bool firstDraw = true;
    for (;;) {
        drawMonthSheet(device, date, firstDraw, direction, firstWeekday);
        // The title once per visit, then the sheet again.
        if (firstDraw) {
            showCalendarTitle(device);
            firstDraw = false;
            continue;
        }
        device.screenShown(ScreenKind::calendar);
        // A screen reader hears the chosen day with its sentence, as f7 says it.
        device.announcer.say(spokenSheetSentences(date));
        const double shownAt = device.clock.secondsSinceMidnight();
        addSheetHitAreas(device, date, direction);
        TapTracker dayTap;
        // Keys without a meaning here are ignored.
        for (bool redraw = false; !redraw;) {
            if (date == followedDay && midnightPassed(device, shownAt)) {
                date = followedDay = device.clock.today();
                break;
            }
            const KeyPress key = device.keyboard.pollKey();
            // A day tapped (let go in the cell it was pressed in) is chosen, as with f2.
            if (key.isPointer()) {
                const int day = dayTap.tapped(key, dayAt(date, firstWeekday, key.x, key.y));
                if (day == 0) continue;
                const std::chrono::year_month_day parts = readDate(date);
                date = dateText(monthOf(parts), day, yearOf(parts));
                redraw = true;
                continue;
            }
            if (key.isCharacter(chars::escape)) {
                display.setViewport(0, 0, 639, 349, std::nullopt, std::nullopt, true);
                return;
            }
            if (key.isCharacter('+') || key.isCharacter('-')) {
                direction = key.isCharacter('+') ? StepDirection::forward : StepDirection::backward;
                showDirection(display, direction);
                // The sign's area now turns it the other way.
                device.screenShown(ScreenKind::calendar);
                addSheetHitAreas(device, date, direction);
                continue;
            }
            if (key.kind != KeyPress::Kind::extended) continue;
            redraw = true;
            switch (key.code) {
            case scan::f1:
                showCalendarHelp(device, date);
                display.copyPage(1, 0);
                break;
            case scan::f2: date = enterDate(device, date); break;
            case scan::f4: date = stepDate(date, StepKind::day, direction); break;
            case scan::f5: date = stepDate(date, StepKind::month, direction); break;
            case scan::f6: date = stepDate(date, StepKind::year, direction); break;
            case scan::f8:
                if (games.findTheDay == nullptr) redraw = false;
                else games.findTheDay(device, readDate(date));
                break;
            case scan::f7:
                device.speaker.speak(spokenSheetSentences(date));
                redraw = false;
                break;
            case scan::f9:
                firstWeekday = otherFirstWeekday(firstWeekday);
                device.record.keepSetting(firstWeekdaySetting, firstWeekdayWord(firstWeekday));
                break;
            default: redraw = false; break;
            }
        }
    }
}

}  // namespace quendolin
