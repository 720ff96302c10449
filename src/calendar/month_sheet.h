// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's one screen: the month of the current date under a German
// weekday header, the day highlighted, and the answer to "which day is it?".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calendar/dates.h"
#include "german/date_sentences.h"

namespace quendolin {

struct Device;
class Display;

// Where day n of a month whose first day stands in firstColumn lies:
// columns 1-7 from the week's first day, week rows 1-6 from the top.
struct SheetCell {
    int week;
    int column;
};
SheetCell sheetCellOf(int day, int firstColumn);
// The column 1-7 of a weekday (0 Samstag ... 6 Freitag) in a week that
// starts on `first`.
int weekdayColumn(int weekday, FirstWeekday first);
// Column of the month's first day.
int firstColumnOf(std::string_view date, FirstWeekday first);
// The weekday names over the columns, written from text column 3.
std::string weekdayHeaderLine(FirstWeekday first);
// The record's word for a first weekday ("montag", "sonntag"), and back.
std::string_view firstWeekdayWord(FirstWeekday first);
std::optional<FirstWeekday> firstWeekdayFromWord(std::string_view word);
// The day of the date's month whose cell holds a screen point, inside its
// lines; 0 on a line, outside the month's cells or off the sheet.
int dayAt(std::string_view date, FirstWeekday first, int x, int y);
// The weekday column 1-7 of the header cell that holds a screen point,
// inside its lines; 0 elsewhere.
int weekdayHeaderAt(int x, int y);
// The sheet's legend, its direction sign and the month's name and year in
// its heading answer taps; the sheet hands on the pointer for its days.
void addSheetHitAreas(Device& device, std::string_view date, StepDirection direction);

// "Samstag, der 1. Januar 2000"
std::string answerSentence(std::string_view date);
// "am Samstag, dem 1. Januar 2000": the line under the answer.
std::string dateInUseLine(std::string_view date);
// What f7 says: the question and its answer, then the date in use.
std::string spokenSheetSentences(std::string_view date);
// The question and its answer as they are said, with the day as an ordinal
// and the year in words: "... Heute ist Samstag, der erste Januar zweitausend."
std::string spokenDateSentence(std::string_view date);

// Builds the sheet on page 0 while page 1 is shown, then shows page 0 and
// copies it to page 1. firstDraw clears both pages first.
void drawMonthSheet(Device& device, std::string_view date, bool firstDraw, StepDirection direction,
                    FirstWeekday first);
// The key legend on text row 1 with the direction sign; leaves white on black.
void drawCalendarLegend(Device& device, StepDirection direction);
char directionSign(StepDirection direction);
// Where the legend's row shows the direction sign.
inline constexpr int directionColumn = 76;
// The header cell of column 1-7 outlined and filled blue, as over the chosen day.
void highlightWeekdayHeader(Display& display, int column);

}  // namespace quendolin
