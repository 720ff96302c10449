// SPDX-License-Identifier: GPL-3.0-or-later
// The perpetual calendar program.
#pragma once

#include <string>
#include <string_view>

#include "calendar/dates.h"

namespace quendolin {

struct Device;

// Calendar state that outlives a visit: the direction of the step keys holds
// for the whole run of the suite, the week's first day (f9) is kept in the
// learner's record as well. Montag first, as a learner meets it in Germany.
struct CalendarState {
    StepDirection stepDirection = StepDirection::forward;
    FirstWeekday firstWeekday = FirstWeekday::montag;
    // The date on the sheet (mm-dd-yyyy) while the calendar runs; kept here
    // so that it can be read back from outside the key loop.
    std::string date;
};
CalendarState& calendarState();

// The game the month sheet starts with f8, from the date on the sheet. It
// stands on the calendar (and on the report card and the cuckoo's call), so
// whoever starts the calendar hands it in; left null, f8 is a key without a
// meaning.
struct CalendarGames {
    void (*findTheDay)(Device&, std::chrono::year_month_day date) = nullptr;
};

// From today's month sheet until Esc; returns with the whole screen as viewport.
void runCalendar(Device& device, const CalendarGames& games);
void runCalendar(Device& device);

// The date-entry bar over the sheet: day, month and year, each set with the
// arrow and page keys and finished with Enter or Esc. Returns mm-dd-yyyy.
std::string enterDate(Device& device, std::string_view date);

}  // namespace quendolin
