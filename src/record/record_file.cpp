// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_file.h"

#include "io/quoted_text.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace quendolin {

namespace {

#include "record_schema.inc"

// "QDLN", which the schema's first version sets: told apart from other programs' databases.
constexpr int applicationId = 0x51444C4E;

std::string_view schemaText() {
    return {reinterpret_cast<const char*>(recordSchemaBytes), sizeof recordSchemaBytes};
}

// A prepared statement, finalised at the end of its scope.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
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
    long long integer(int column) { return sqlite3_column_int64(statement_, column); }
    double real(int column) { return sqlite3_column_double(statement_, column); }
    std::string text(int column) {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

int execute(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

std::optional<long long> pragmaNumber(sqlite3* db, std::string_view pragma, int& rc) {
    Statement statement(db, pragma);
    rc = statement.step();
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return statement.integer(0);
}

CivilTime parseRecordTime(const std::string& text) {
    CivilTime time{};
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &time.year, &time.month, &time.day, &time.hour, &time.minute,
                &time.second);
    return time;
}

// Why SQLite would not read the file, as the learner's line says it.
std::string unreadableReason(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "is in use by another Quendolin";
    case SQLITE_NOTADB: return "is not a Quendolin record";
    case SQLITE_CORRUPT: return "is damaged";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "cannot be written";
    default: return std::string("cannot be read (") + sqlite3_errstr(rc) + ")";
    }
}

std::string ignoredLine(const std::filesystem::path& path, const std::string& reason) {
    return "the record " + quotedText(path.string(), 256) + " " + reason + "; the suite runs without a record and leaves the file as it is";
}

// The checks of a file that is already there, made while nothing has been
// written to it: what it is, whose it is, which version, whether it is whole.
std::string refusalOfExisting(sqlite3* db, int version) {
    int rc = SQLITE_OK;
    const auto id = pragmaNumber(db, "PRAGMA application_id", rc);
    if (!id) return unreadableReason(rc);
    const auto found = pragmaNumber(db, "PRAGMA user_version", rc);
    if (!found) return unreadableReason(rc);
    const auto tables = pragmaNumber(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (!tables) return unreadableReason(rc);
    if (*id != applicationId && (*tables != 0 || *found != 0 || *id != 0)) return "is not a Quendolin record";
    if (*found > version) {
        return "was written by a newer Quendolin (record version " + std::to_string(*found) + ", this one knows " +
               std::to_string(version) + ")";
    }
    Statement check(db, "PRAGMA quick_check");
    rc = check.step();
    if (rc != SQLITE_ROW) return unreadableReason(rc);
    if (check.text(0) != "ok") return "is damaged";
    return {};
}

bool walJournal(sqlite3* db) {
    Statement wal(db, "PRAGMA journal_mode = WAL");
    return wal.step() == SQLITE_ROW && wal.text(0) == "wal";
}

std::string migrate(sqlite3* db, int version) {
    int rc = SQLITE_OK;
    const long long found = pragmaNumber(db, "PRAGMA user_version", rc).value_or(0);
    for (const RecordMigration& migration : recordMigrations()) {
        if (migration.version <= found || migration.version > version) continue;
        const std::string sql = "BEGIN IMMEDIATE;\n" + migration.sql + "\nPRAGMA user_version = " +
                                std::to_string(migration.version) + ";\nCOMMIT;";
        rc = execute(db, sql);
        if (rc != SQLITE_OK) {
            execute(db, "ROLLBACK");
            return std::string("could not be brought to version ") + std::to_string(migration.version) + " (" +
                   sqlite3_errmsg(db) + ")";
        }
    }
    return {};
}

// The file as it stands before SQLite opens it: a regular file of its own,
// not empty, or nothing yet.
std::string refusalOfPath(const std::filesystem::path& path, bool& exists) {
    struct stat status {};
    exists = ::lstat(path.c_str(), &status) == 0;
    if (!exists) {
        if (errno != ENOENT) return std::string("cannot be read (") + std::strerror(errno) + ")";
        std::error_code error;
        std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path(), error);
        if (error) return "cannot be made (" + error.message() + ")";
        return {};
    }
    if (S_ISLNK(status.st_mode)) return "is a link, not a file";
    if (S_ISDIR(status.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(status.st_mode)) return "is not a regular file";
    if (status.st_size == 0) return "is empty";
    return {};
}

}  // namespace

std::vector<RecordMigration> recordMigrations() {
    std::vector<RecordMigration> migrations;
    std::istringstream lines{std::string(schemaText())};
    constexpr std::string_view marker = "-- version ";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(marker)) {
            migrations.push_back({std::atoi(line.c_str() + marker.size()), {}});
        } else if (!migrations.empty()) {
            migrations.back().sql += line + "\n";
        }
    }
    return migrations;
}

int latestRecordVersion() {
    const auto migrations = recordMigrations();
    return migrations.empty() ? 0 : migrations.back().version;
}

RecordOpening RecordFile::open(const std::filesystem::path& path, RecordNotice notice, int version) {
    bool exists = false;
    if (std::string refusal = refusalOfPath(path, exists); !refusal.empty()) return {nullptr, ignoredLine(path, refusal)};
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (exists ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    const auto refuse = [&](const std::string& reason) {
        sqlite3_close(db);
        // Only a file made here just now is taken away again.
        if (!exists) std::filesystem::remove(path);
        return RecordOpening{nullptr, ignoredLine(path, reason)};
    };
    if (rc != SQLITE_OK) return refuse(unreadableReason(rc));
    if (sqlite3_db_readonly(db, "main") == 1) return refuse("cannot be written");
    sqlite3_extended_result_codes(db, 1);
    // One suite at a time: the lock taken here is held until the record closes.
    execute(db, "PRAGMA locking_mode = EXCLUSIVE");
    rc = execute(db, "BEGIN EXCLUSIVE");
    if (rc != SQLITE_OK) return refuse(unreadableReason(rc));
    std::string refusal = exists ? refusalOfExisting(db, version) : std::string();
    execute(db, "ROLLBACK");
    if (!refusal.empty()) return refuse(refusal);
    if (!walJournal(db)) return refuse(unreadableReason(sqlite3_errcode(db)));
    // With WAL, NORMAL keeps every commit through a crash of the suite.
    execute(db, "PRAGMA synchronous = NORMAL");
    if (std::string failed = migrate(db, version); !failed.empty()) return refuse(failed);
    return {std::unique_ptr<RecordFile>(new RecordFile(db, std::move(notice))), {}};
}

RecordFile::~RecordFile() {
    flushPending();
    sqlite3_close(db_);
}

void RecordFile::limitGrowth(int pages) {
    int rc = SQLITE_OK;
    const long long count = pragmaNumber(db_, "PRAGMA page_count", rc).value_or(0);
    execute(db_, "PRAGMA max_page_count = " + std::to_string(count + pages));
}

bool RecordFile::flushPending() {
    if (pending_.empty()) return true;
    if (execute(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    for (const auto& change : pending_) {
        if (change(db_) != SQLITE_OK) {
            execute(db_, "ROLLBACK");
            return false;
        }
    }
    if (execute(db_, "COMMIT") != SQLITE_OK) {
        execute(db_, "ROLLBACK");
        return false;
    }
    pending_.clear();
    if (toldFull_ && notice_) notice_("the answers kept in memory are now written to the record");
    toldFull_ = false;
    return true;
}

void RecordFile::write(std::function<int(sqlite3*)> change) {
    if (pending_.empty()) {
        const int rc = change(db_);
        if (rc == SQLITE_OK) return;
        pending_.push_back(std::move(change));
        if (!toldFull_ && notice_) {
            notice_((rc & 0xFF) == SQLITE_FULL
                        ? "the disk is full: answers are kept in memory and written to the record when there is room"
                        : std::string("the record cannot be written (") + sqlite3_errmsg(db_) +
                              "): answers are kept in memory and written at the next chance");
        }
        toldFull_ = true;
        return;
    }
    pending_.push_back(std::move(change));
    flushPending();
}

void RecordFile::answerJudged(const RecordedAnswer& a) {
    write([a](sqlite3* db) {
        Statement insert(db,
                         "INSERT INTO answers (at, game, mode, level, clock_hours, sprechweise, practice, asked_hour,"
                         " asked_minute, time_kind, answer, right, wrong_count, wrong_input, seconds)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        if (!insert.ok()) return sqlite3_errcode(db);
        insert.bind(1, recordTimeText(a.at)).bind(2, a.game).bind(3, a.mode).bind(4, a.level).bind(5, a.clockHours);
        insert.bindOptional(6, a.sprechweise).bind(7, a.practice).bind(8, a.askedHour).bind(9, a.askedMinute);
        insert.bind(10, a.timeKind).bind(11, a.answer).bind(12, a.right ? 1 : 0).bind(13, a.wrongCount);
        insert.bind(14, a.wrongInput).bind(15, a.seconds);
        return insert.run();
    });
}

void RecordFile::gameFinished(const FinishedGame& g) {
    write([g](sqlite3* db) {
        Statement insert(db,
                         "INSERT INTO games (at, game, mode, level, clock_hours, sprechweise, practice, right_count,"
                         " wrong_count, percent, grade, completed, letter_percent)"
                         " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        if (!insert.ok()) return sqlite3_errcode(db);
        insert.bind(1, recordTimeText(g.at)).bind(2, g.game).bind(3, g.mode).bind(4, g.level).bind(5, g.clockHours);
        insert.bindOptional(6, g.sprechweise).bind(7, g.practice).bind(8, g.rightCount).bind(9, g.wrongCount);
        insert.bind(10, g.percent).bind(11, g.grade).bind(12, g.completed ? 1 : 0);
        if (g.letterPercent) insert.bind(13, *g.letterPercent);  // else NULL
        return insert.run();
    });
}

void RecordFile::keepSetting(std::string_view key, std::string_view value) {
    write([k = std::string(key), v = std::string(value)](sqlite3* db) {
        Statement upsert(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)"
                             " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        if (!upsert.ok()) return sqlite3_errcode(db);
        return upsert.bind(1, k).bind(2, v).run();
    });
}

std::optional<std::string> RecordFile::setting(std::string_view key) {
    flushPending();
    Statement select(db_, "SELECT value FROM settings WHERE key = ?1");
    if (select.bind(1, key).step() != SQLITE_ROW) return std::nullopt;
    return select.text(0);
}

std::vector<PracticeBox> RecordFile::practiceBoxes(std::string_view game) {
    flushPending();
    std::vector<PracticeBox> boxes;
    Statement select(db_, "SELECT time_kind, box, due_after FROM practice_boxes WHERE game = ?1 ORDER BY time_kind");
    select.bind(1, game);
    while (select.step() == SQLITE_ROW) {
        boxes.push_back({select.text(0), static_cast<int>(select.integer(1)), select.integer(2)});
    }
    return boxes;
}

void RecordFile::keepPracticeBox(std::string_view game, const PracticeBox& box) {
    write([g = std::string(game), box](sqlite3* db) {
        Statement upsert(db, "INSERT INTO practice_boxes (game, time_kind, box, due_after) VALUES (?1, ?2, ?3, ?4)"
                             " ON CONFLICT (game, time_kind) DO UPDATE SET box = excluded.box,"
                             " due_after = excluded.due_after");
        if (!upsert.ok()) return sqlite3_errcode(db);
        return upsert.bind(1, g).bind(2, box.timeKind).bind(3, box.box).bind(4, box.dueAfter).run();
    });
}

long long RecordFile::answerCount(std::string_view game) {
    flushPending();
    Statement select(db_, "SELECT count(*) FROM answers WHERE game = ?1");
    return select.bind(1, game).step() == SQLITE_ROW ? select.integer(0) : 0;
}

std::vector<RecordedAnswer> RecordFile::answers() {
    flushPending();
    std::vector<RecordedAnswer> rows;
    Statement select(db_, "SELECT at, game, mode, level, clock_hours, coalesce(sprechweise, ''), practice, asked_hour,"
                          " asked_minute, time_kind, answer, right, wrong_count, wrong_input, seconds"
                          " FROM answers ORDER BY id");
    while (select.step() == SQLITE_ROW) {
        RecordedAnswer a;
        a.at = parseRecordTime(select.text(0));
        a.game = select.text(1);
        a.mode = select.text(2);
        a.level = static_cast<int>(select.integer(3));
        a.clockHours = static_cast<int>(select.integer(4));
        a.sprechweise = select.text(5);
        a.practice = select.text(6);
        a.askedHour = static_cast<int>(select.integer(7));
        a.askedMinute = static_cast<int>(select.integer(8));
        a.timeKind = select.text(9);
        a.answer = select.text(10);
        a.right = select.integer(11) != 0;
        a.wrongCount = static_cast<int>(select.integer(12));
        a.wrongInput = select.text(13);
        a.seconds = select.real(14);
        rows.push_back(std::move(a));
    }
    return rows;
}

std::vector<FinishedGame> RecordFile::games() {
    flushPending();
    std::vector<FinishedGame> rows;
    Statement select(db_, "SELECT at, game, mode, level, clock_hours, coalesce(sprechweise, ''), practice,"
                          " right_count, wrong_count, percent, grade, completed FROM games ORDER BY id");
    while (select.step() == SQLITE_ROW) {
        FinishedGame g;
        g.at = parseRecordTime(select.text(0));
        g.game = select.text(1);
        g.mode = select.text(2);
        g.level = static_cast<int>(select.integer(3));
        g.clockHours = static_cast<int>(select.integer(4));
        g.sprechweise = select.text(5);
        g.practice = select.text(6);
        g.rightCount = static_cast<int>(select.integer(7));
        g.wrongCount = static_cast<int>(select.integer(8));
        g.percent = static_cast<int>(select.integer(9));
        g.grade = static_cast<int>(select.integer(10));
        g.completed = select.integer(11) != 0;
        rows.push_back(std::move(g));
    }
    return rows;
}

std::optional<std::filesystem::path> defaultRecordPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return base / "quendolin" / "record.sqlite3";
}

std::string recordTimeText(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace quendolin
