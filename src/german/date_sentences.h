// SPDX-License-Identifier: GPL-3.0-or-later
// The German for a date: the names of the months and weekdays, the date as
// the calendar writes it ("Samstag, der 1. Januar 2000") and as it is said
// ("Samstag, der erste Januar zweitausend"), and the date in use: after
// den, dem, am, vom, zum and bis zum, with the month as a name or as an
// ordinal ("am 1. Januar", "der erste Erste"). Code page 437 texts.
#pragma once

#include <string>
#include <string_view>

namespace quendolin {

// Month 1-12; an empty text outside.
std::string monthNameOf(int month);
// Weekday 0 Saturday, 1 Sunday ... 6 Friday, as the day count gives them; an
// empty text outside.
std::string weekdayNameOf(int weekday);

// With the month in words the day takes no leading zero; the year stands as
// its digits are given.
std::string writtenDate(int weekday, int day, int month, std::string_view yearDigits);
// The day as the ordinal after "der" and the year in words.
std::string spokenDate(int weekday, int day, int month, int year);

// What stands before the day. "der" takes the nominative, "den" the
// accusative; "dem" and the prepositions that swallow it (am = an dem,
// vom = von dem, zum = zu dem) the dative.
enum class DateLead { der, den, dem, am, vom, zum, bisZum };  // bisZum last: the count below
inline constexpr std::size_t dateLeadCount = static_cast<std::size_t>(DateLead::bisZum) + 1;
enum class DateCase { nominative, accusative, dative };
DateCase caseAfter(DateLead lead);
std::string_view leadWord(DateLead lead);  // "der" ... "bis zum"

enum class MonthAs { name, number };

// The ordinal of a day with the weak ending the article asks for:
// nominative "dritte", accusative and dative "dritten".
std::string dayOrdinal(int day, DateCase dateCase);
// "am dritten Oktober"; with the month as a number "am dritten Zehnten".
std::string spokenDayAndMonth(DateLead lead, int day, int month, MonthAs monthAs = MonthAs::name);
// "am 3. Oktober"; with the month as a number "am 3.10.".
std::string writtenDayAndMonth(DateLead lead, int day, int month, MonthAs monthAs = MonthAs::name);
// "vom ersten bis zum dritten Oktober"; "vom 1. bis zum 3. Oktober".
std::string spokenDaySpan(int firstDay, int lastDay, int month);
std::string writtenDaySpan(int firstDay, int lastDay, int month);
// A whole date as it stands in a sentence: "am Samstag, dem ersten Januar
// zweitausend"; on screen "am Samstag, dem 1. Januar 2000".
std::string spokenDateInUse(int weekday, int day, int month, int year);
std::string writtenDateInUse(int weekday, int day, int month, std::string_view yearDigits);

}  // namespace quendolin
