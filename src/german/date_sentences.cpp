// SPDX-License-Identifier: GPL-3.0-or-later
#include "german/date_sentences.h"

#include <array>

#include "device/cp437.h"
#include "german/number_words.h"

namespace quendolin {

namespace {

constexpr std::array<std::string_view, 7> weekdayNames = {
    "Samstag", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag"};
constexpr std::array<std::string_view, 12> monthNames = {
    "Januar", "Februar", "März"_cp, "April", "Mai", "Juni", "Juli",
    "August", "September", "Oktober", "November", "Dezember"};

struct LeadForm {
    std::string_view word;
    DateCase dateCase;
};
// By DateLead.
constexpr auto leadForms = std::to_array<LeadForm>({
    {"der", DateCase::nominative},
    {"den", DateCase::accusative},
    {"dem", DateCase::dative},
    {"am", DateCase::dative},
    {"vom", DateCase::dative},
    {"zum", DateCase::dative},
    {"bis zum", DateCase::dative},
});
static_assert(leadForms.size() == dateLeadCount);

const LeadForm& formOf(DateLead lead) { return leadForms[static_cast<std::size_t>(lead)]; }

// The month as an ordinal is a noun: "der Erste", "am Zehnten".
std::string monthOrdinal(int month, DateCase dateCase) {
    std::string word = dayOrdinal(month, dateCase);
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

}  // namespace

std::string monthNameOf(int month) {
    if (month < 1 || month > 12) return {};
    return std::string(monthNames[static_cast<std::size_t>(month - 1)]);
}

std::string weekdayNameOf(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    return std::string(weekdayNames[static_cast<std::size_t>(weekday)]);
}

std::string writtenDate(int weekday, int day, int month, std::string_view yearDigits) {
    return weekdayNameOf(weekday) + ", der " + std::to_string(day) + ". " + monthNameOf(month) + " " +
           std::string(yearDigits);
}

std::string spokenDate(int weekday, int day, int month, int year) {
    return weekdayNameOf(weekday) + ", der " + ordinalAfterDer(day) + " " + monthNameOf(month) + " " +
           yearWords(year);
}

DateCase caseAfter(DateLead lead) { return formOf(lead).dateCase; }

std::string_view leadWord(DateLead lead) { return formOf(lead).word; }

std::string dayOrdinal(int day, DateCase dateCase) {
    std::string word = ordinalAfterDer(day);
    if (!word.empty() && dateCase != DateCase::nominative) word += 'n';
    return word;
}

std::string spokenDayAndMonth(DateLead lead, int day, int month, MonthAs monthAs) {
    const DateCase dateCase = caseAfter(lead);
    const std::string monthWord = monthAs == MonthAs::name ? monthNameOf(month) : monthOrdinal(month, dateCase);
    return std::string(leadWord(lead)) + " " + dayOrdinal(day, dateCase) + " " + monthWord;
}

std::string writtenDayAndMonth(DateLead lead, int day, int month, MonthAs monthAs) {
    const std::string head = std::string(leadWord(lead)) + " " + std::to_string(day) + ".";
    if (monthAs == MonthAs::number) return head + std::to_string(month) + ".";
    return head + " " + monthNameOf(month);
}

std::string spokenDaySpan(int firstDay, int lastDay, int month) {
    return "vom " + dayOrdinal(firstDay, DateCase::dative) + " " + spokenDayAndMonth(DateLead::bisZum, lastDay, month);
}

std::string writtenDaySpan(int firstDay, int lastDay, int month) {
    return "vom " + std::to_string(firstDay) + ". " + writtenDayAndMonth(DateLead::bisZum, lastDay, month);
}

std::string spokenDateInUse(int weekday, int day, int month, int year) {
    return "am " + weekdayNameOf(weekday) + ", " + spokenDayAndMonth(DateLead::dem, day, month) + " " +
           yearWords(year);
}

std::string writtenDateInUse(int weekday, int day, int month, std::string_view yearDigits) {
    return "am " + weekdayNameOf(weekday) + ", " + writtenDayAndMonth(DateLead::dem, day, month) + " " +
           std::string(yearDigits);
}

}  // namespace quendolin
