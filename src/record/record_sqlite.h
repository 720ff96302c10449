// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite as the record's files use it: prepared statements, statements run
// whole, a pragma's number, WAL, and a new record made whole in a partial file.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quendolin {
// A prepared statement, finalised at the end of its scope.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        if (db == nullptr || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    Statement& bind(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, long long value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, int value) { return bind(index, static_cast<long long>(value)); }
    Statement& bind(int index, double value) {
        sqlite3_bind_double(statement_, index, value);
        return *this;
    }
    Statement& bindOptional(int index, std::string_view text) {
        if (text.empty()) {
            sqlite3_bind_null(statement_, index);
            return *this;
        }
        return bind(index, text);
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    // Runs a statement that returns no rows.
    int run() {
        const int rc = step();
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }
    bool isNull(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    long long integer(int column) { return sqlite3_column_int64(statement_, column); }
    double real(int column) { return sqlite3_column_double(statement_, column); }
    std::string text(int column) {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

inline int execute(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

inline std::optional<long long> pragmaNumber(sqlite3* db, std::string_view pragma, int& rc) {
    Statement statement(db, pragma);
    rc = statement.step();
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return statement.integer(0);
}

// Whether the record now keeps its journal in WAL.
inline bool walJournal(sqlite3* db) {
    Statement wal(db, "PRAGMA journal_mode = WAL");
    return wal.step() == SQLITE_ROW && wal.text(0) == "wal";
}

// Makes a whole record in the partial file at `path`, which no other
// connection opens: `fill` writes it in memory's journal, and it is in WAL
// mode when done. Why it could not be made, or "".
template <class Fill>
std::string fillPartialRecord(const std::filesystem::path& path, Fill&& fill) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::string failed;
    if (rc != SQLITE_OK) {
        failed = sqlite3_errstr(rc);
    } else {
        execute(db, "PRAGMA locking_mode = EXCLUSIVE");
        execute(db, "PRAGMA journal_mode = MEMORY");
        failed = fill(db);
        if (failed.empty() && !walJournal(db)) failed = sqlite3_errmsg(db);
    }
    if (sqlite3_close(db) != SQLITE_OK && failed.empty()) failed = sqlite3_errmsg(db);
    return failed;
}

}  // namespace quendolin
