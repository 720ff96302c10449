// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web_record_messages.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace quendolin {

// The page builds without the C library's readers of numbers (scanf and
// strtod bring a large part of it along): the worker's texts are plain.
long long wholeNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

namespace {

int integer(std::string_view text) { return static_cast<int>(wholeNumber(text)); }

}  // namespace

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
        value *= std::pow(10.0, static_cast<double>(wholeNumber(exponent)));
    }
    return negative ? -value : value;
}

void JsonValues::add(const std::string& json) {
    if (!joined_.empty()) joined_ += ",";
    joined_ += json;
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

std::string recordTime(const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

CivilTime parseRecordTime(const std::string& text) {
    // YYYY-MM-DD HH:MM:SS
    const auto field = [&](std::size_t at, std::size_t length) {
        return at < text.size() ? integer(std::string_view(text).substr(at, length)) : 0;
    };
    CivilTime time{};
    time.year = field(0, 4);
    time.month = field(5, 2);
    time.day = field(8, 2);
    time.hour = field(11, 2);
    time.minute = field(14, 2);
    time.second = field(17, 2);
    return time;
}

std::string answerValues(const RecordedAnswer& a) {
    JsonValues values;
    values.text(recordTime(a.at)).text(a.game).text(a.mode).number(static_cast<long long>(a.level));
    values.number(static_cast<long long>(a.clockHours)).optionalText(a.sprechweise).text(a.practice);
    values.number(static_cast<long long>(a.askedHour)).number(static_cast<long long>(a.askedMinute));
    values.text(a.timeKind).text(a.answer).number(a.right ? 1LL : 0LL).number(static_cast<long long>(a.wrongCount));
    values.text(a.wrongInput).number(a.seconds);
    return values.array();
}

std::string gameValues(const FinishedGame& g) {
    JsonValues values;
    values.text(recordTime(g.at)).text(g.game).text(g.mode).number(static_cast<long long>(g.level));
    values.number(static_cast<long long>(g.clockHours)).optionalText(g.sprechweise).text(g.practice);
    values.number(static_cast<long long>(g.rightCount)).number(static_cast<long long>(g.wrongCount));
    values.number(static_cast<long long>(g.percent)).number(static_cast<long long>(g.grade));
    values.number(g.completed ? 1LL : 0LL).optionalNumber(g.letterPercent);
    return values.array();
}

RecordedAnswer answerFromRow(const std::vector<std::string>& row) {
    RecordedAnswer a;
    a.at = parseRecordTime(row[0]);
    a.game = row[1];
    a.mode = row[2];
    a.level = integer(row[3]);
    a.clockHours = integer(row[4]);
    a.sprechweise = row[5];
    a.practice = row[6];
    a.askedHour = integer(row[7]);
    a.askedMinute = integer(row[8]);
    a.timeKind = row[9];
    a.answer = row[10];
    a.right = integer(row[11]) != 0;
    a.wrongCount = integer(row[12]);
    a.wrongInput = row[13];
    a.seconds = decimalNumber(row[14]);
    return a;
}

FinishedGame gameFromRow(const std::vector<std::string>& row) {
    FinishedGame g;
    g.at = parseRecordTime(row[0]);
    g.game = row[1];
    g.mode = row[2];
    g.level = integer(row[3]);
    g.clockHours = integer(row[4]);
    g.sprechweise = row[5];
    g.practice = row[6];
    g.rightCount = integer(row[7]);
    g.wrongCount = integer(row[8]);
    g.percent = integer(row[9]);
    g.grade = integer(row[10]);
    g.completed = integer(row[11]) != 0;
    return g;
}

}  // namespace quendolin
