// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_record_messages.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace quendolin {

// The page builds without the C library's readers of numbers (scanf and
// strtod bring a large part of it along): the worker's texts are plain.
long long replyWholeNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A number as JavaScript writes it: -12.25, 3, 1e-7.
double decimalNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    double value = 0.0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10.0 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double place = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, place /= 10.0) value += (text[i] - '0') * place;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string_view exponent = text.substr(i + 1);
        if (exponent.starts_with('+')) exponent.remove_prefix(1);
        value *= std::pow(10.0, static_cast<double>(replyWholeNumber(exponent)));
    }
    return negative ? -value : value;
}

void JsonValues::add(const std::string& json) {
    if (!joined_.empty() && !afterKey_) joined_ += ",";
    joined_ += json;
    afterKey_ = false;
}

JsonValues& JsonValues::key(std::string_view name) {
    text(name);
    joined_ += ":";
    afterKey_ = true;
    return *this;
}

JsonValues& JsonValues::text(std::string_view value) {
    std::string json = "\"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    add(json + "\"");
    return *this;
}

JsonValues& JsonValues::nested(const JsonValues& values) {
    add(values.array());
    return *this;
}

JsonValues& JsonValues::optionalText(std::string_view value) {
    if (value.empty()) {
        add("null");
        return *this;
    }
    return text(value);
}

JsonValues& JsonValues::optionalNumber(std::optional<int> value) {
    if (!value) {
        add("null");
        return *this;
    }
    return number(static_cast<long long>(*value));
}

JsonValues& JsonValues::number(long long value) {
    add(std::to_string(value));
    return *this;
}

JsonValues& JsonValues::number(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    add(text);
    return *this;
}

std::optional<std::vector<std::vector<std::string>>> splitReply(std::string_view reply, std::size_t width) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    while (!reply.empty()) {
        const std::size_t colon = reply.find(':');
        if (colon == 0 || colon == std::string_view::npos || colon > 10) return std::nullopt;
        std::size_t length = 0;
        for (const char digit : reply.substr(0, colon)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            length = length * 10 + static_cast<std::size_t>(digit - '0');
        }
        reply.remove_prefix(colon + 1);
        if (length > reply.size()) return std::nullopt;
        row.emplace_back(reply.substr(0, length));
        reply.remove_prefix(length);
        if (row.size() == width) rows.push_back(std::exchange(row, {}));
    }
    if (!row.empty()) return std::nullopt;
    return rows;
}

namespace {

// A column's value in JSON, and back from the worker's text of it.
void addValue(JsonValues& values, const CivilTime& time, bool) { values.text(recordTimeText(time)); }
void addValue(JsonValues& values, const std::string& text, bool nullable) {
    if (nullable) {
        values.optionalText(text);
    } else {
        values.text(text);
    }
}
void addValue(JsonValues& values, int number, bool) { values.number(static_cast<long long>(number)); }
void addValue(JsonValues& values, bool flag, bool) { values.number(flag ? 1LL : 0LL); }
void addValue(JsonValues& values, double number, bool) { values.number(number); }
void addValue(JsonValues& values, const std::optional<int>& number, bool) { values.optionalNumber(number); }

void readValue(const std::string& text, CivilTime& time) { time = parseRecordTime(text); }
void readValue(const std::string& text, std::string& value) { value = text; }
void readValue(const std::string& text, int& number) { number = static_cast<int>(replyWholeNumber(text)); }
void readValue(const std::string& text, bool& flag) { flag = replyWholeNumber(text) != 0; }
void readValue(const std::string& text, double& number) { number = decimalNumber(text); }
// NULL comes as an empty text.
void readValue(const std::string& text, std::optional<int>& number) {
    number = text.empty() ? std::nullopt : std::optional<int>(static_cast<int>(replyWholeNumber(text)));
}

template <class Row, class Columns>
std::string rowValues(const Row& row, const Columns& columns) {
    JsonValues values;
    forEachColumn(columns, [&](const auto& column, std::size_t) {
        addValue(values.key(column.name), row.*column.member, column.nullable);
    });
    return values.object();
}

template <class Row, class Columns>
Row rowFrom(const std::vector<std::string>& fields, const Columns& columns) {
    Row row;
    forEachColumn(columns, [&](const auto& column, std::size_t index) { readValue(fields[index], row.*column.member); });
    return row;
}

}  // namespace

std::string answerValues(const RecordedAnswer& answer) { return rowValues(answer, recordAnswersColumns); }

std::string gameValues(const FinishedGame& game) { return rowValues(game, recordGamesColumns); }

RecordedAnswer answerFromRow(const std::vector<std::string>& row) {
    return rowFrom<RecordedAnswer>(row, recordAnswersColumns);
}

FinishedGame gameFromRow(const std::vector<std::string>& row) { return rowFrom<FinishedGame>(row, recordGamesColumns); }

}  // namespace quendolin
