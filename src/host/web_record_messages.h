// SPDX-License-Identifier: GPL-3.0-or-later
// What the suite and the page's record worker say to each other: the values
// of a change or a question as a JSON array, and the rows of an answer as
// "LENGTH:TEXT" fields (LENGTH in bytes of UTF-8), so that any text the
// learner typed comes back as it went in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/record.h"

namespace quendolin {

class JsonValues {
public:
    JsonValues& text(std::string_view value);
    // null for an empty text: the record's "none".
    JsonValues& optionalText(std::string_view value);
    JsonValues& number(long long value);
    JsonValues& number(double value);
    // null where there is none.
    JsonValues& optionalNumber(std::optional<int> value);
    // Another array as one value.
    JsonValues& nested(const JsonValues& values);
    std::string array() const { return "[" + joined_ + "]"; }

private:
    void add(const std::string& json);
    std::string joined_;
};

// The fields of a reply in rows of `width`; none when the reply is not whole.
std::optional<std::vector<std::vector<std::string>>> splitReply(std::string_view reply, std::size_t width);

// Local time as the record writes it, "YYYY-MM-DD HH:MM:SS", and back.
std::string recordTime(const CivilTime& time);
CivilTime parseRecordTime(const std::string& text);

// The worker's texts of numbers: a whole number, and one as JavaScript writes it.
long long wholeNumber(std::string_view text);
double decimalNumber(std::string_view text);

// The values of an answer or a game for the record, in the order of the
// worker's INSERT, and its row of the worker's SELECT back.
std::string answerValues(const RecordedAnswer& answer);
std::string gameValues(const FinishedGame& game);
RecordedAnswer answerFromRow(const std::vector<std::string>& row);
FinishedGame gameFromRow(const std::vector<std::string>& row);
constexpr std::size_t answerColumns = 15;
constexpr std::size_t gameColumns = 12;

}  // namespace quendolin
