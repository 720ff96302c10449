// SPDX-License-Identifier: GPL-3.0-or-later
// What the suite and the page's record worker say to each other: the values
// of a change or a question as a JSON array (an answer's or a game's as an
// object by the record's columns), and the rows of an answer as "LENGTH:TEXT"
// fields (LENGTH in bytes of UTF-8), so that any text the learner typed comes
// back as it went in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/record.h"
#include "record/record_columns.h"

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
    // The name of the value that comes next, for an object.
    JsonValues& key(std::string_view name);
    std::string array() const { return "[" + joined_ + "]"; }
    std::string object() const { return "{" + joined_ + "}"; }

private:
    void add(const std::string& json);
    std::string joined_;
    bool afterKey_ = false;
};

// The fields of a reply in rows of `width`; none when the reply is not whole.
std::optional<std::vector<std::vector<std::string>>> splitReply(std::string_view reply, std::size_t width);

// The worker's texts of numbers: a whole number (named apart from the command
// line's wholeNumber, which the test program links beside it), and one as
// JavaScript writes it.
long long replyWholeNumber(std::string_view text);
double decimalNumber(std::string_view text);

// The values of an answer or a game for the record, by its columns' names,
// and its row of the worker's SELECT back, in the columns' order.
std::string answerValues(const RecordedAnswer& answer);
std::string gameValues(const FinishedGame& game);
RecordedAnswer answerFromRow(const std::vector<std::string>& row);
FinishedGame gameFromRow(const std::vector<std::string>& row);
constexpr std::size_t answerColumns = columnCount<decltype(recordAnswersColumns)>;
constexpr std::size_t gameColumns = columnCount<decltype(recordGamesColumns)>;

}  // namespace quendolin
