// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of the record's answers and games, which the native record and
// the page's record bridge write and read back: the build takes them from
// schema.sql (recordAnswersColumns, recordGamesColumns), each with the member
// of RecordedAnswer or FinishedGame that holds it. A column added to the
// schema is written and read everywhere once its member is there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "device/record.h"

namespace quendolin {

enum class ColumnType { text, integer, real };

template <class Row, class Value>
struct RecordColumn {
    std::string_view name;
    Value Row::*member;
    int sinceVersion;  // the record version whose step added it
    bool nullable;     // NULL for none: an empty text, or no number
    std::string_view olderValue;  // what a record from before sinceVersion holds, in SQL
};

template <class Value>
inline constexpr bool optionalNumber = std::is_same_v<Value, std::optional<int>>;

// Whether a member of type Value holds a column of `type`.
template <ColumnType type, class Value>
inline constexpr bool holds =
    type == ColumnType::text      ? std::is_same_v<Value, std::string> || std::is_same_v<Value, CivilTime>
    : type == ColumnType::integer ? std::is_same_v<Value, int> || std::is_same_v<Value, bool> || optionalNumber<Value>
                                  : std::is_same_v<Value, double>;

// A column of the schema and its member; a member that cannot hold the
// column's values, or cannot say none for a column that may be NULL (or
// says none for one that may not), stops the build.
template <ColumnType type, class Row, class Value>
consteval RecordColumn<Row, Value> recordColumn(std::string_view name, Value Row::*member, int sinceVersion,
                                                bool nullable, std::string_view olderValue) {
    static_assert(holds<type, Value>, "a record column's member cannot hold the column's values");
    if (optionalNumber<Value> != nullable && !std::is_same_v<Value, std::string>) {
        throw "a record column's member and the schema disagree on whether it may be NULL";
    }
    return {name, member, sinceVersion, nullable, olderValue};
}

#include "record_columns.inc"

// Calls visit(column, index) for every column, in the schema's order.
template <class Columns, class Visit>
constexpr void forEachColumn(const Columns& columns, Visit&& visit) {
    std::apply(
        [&](const auto&... column) {
            std::size_t index = 0;
            (visit(column, index++), ...);
        },
        columns);
}

template <class Columns>
inline constexpr std::size_t columnCount = std::tuple_size_v<std::remove_cvref_t<Columns>>;

// Local time as the record keeps it, "YYYY-MM-DD HH:MM:SS", and back (a
// field that is not there reads as 0).
inline std::string recordTimeText(const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

inline CivilTime parseRecordTime(std::string_view text) {
    const auto field = [text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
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

}  // namespace quendolin
