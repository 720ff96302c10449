// SPDX-License-Identifier: GPL-3.0-or-later
// The record's writes and reads: each change committed as it comes, kept in
// memory while the disk refuses it (full, a size limit, a file deleted under
// the suite) and written at the next chance; the answers and games by the
// columns of the schema.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "io/quoted_text.h"
#include "io/signal_held_back.h"
#include "record/record_columns.h"
#include "record/record_file.h"
#include "record/record_sqlite.h"

namespace quendolin {

namespace {

// A whole copy of an open record, its WAL included, in the partial file at `path`.
std::string copyRecordInto(sqlite3* from, const std::filesystem::path& path) {
    return fillPartialRecord(path, [from](sqlite3* db) {
        std::string failed;
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", from, "main");
        const int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db);
        if (rc != SQLITE_DONE) failed = sqlite3_errstr(rc);
        if (sqlite3_backup_finish(backup) != SQLITE_OK && failed.empty()) failed = sqlite3_errmsg(db);
        return failed;
    });
}


// A name beside the record for its copy when another file took its place.
std::string keptName(const std::string& name) {
    const std::filesystem::path file(name);
    return file.stem().string() + "-" + std::to_string(::getpid()) + file.extension().string();
}


std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A column's value into the statement's parameter `index`, and back from
// the statement's `column`.
void bindValue(Statement& statement, int index, const CivilTime& time, bool) {
    statement.bind(index, recordTimeText(time));
}
void bindValue(Statement& statement, int index, const std::string& text, bool nullable) {
    if (nullable) {
        statement.bindOptional(index, text);
    } else {
        statement.bind(index, text);
    }
}
void bindValue(Statement& statement, int index, int number, bool) { statement.bind(index, number); }
void bindValue(Statement& statement, int index, bool flag, bool) { statement.bind(index, flag ? 1 : 0); }
void bindValue(Statement& statement, int index, double number, bool) { statement.bind(index, number); }
void bindValue(Statement& statement, int index, const std::optional<int>& number, bool) {
    if (number) statement.bind(index, *number);  // else NULL
}

void readValue(Statement& statement, int column, CivilTime& time) { time = parseRecordTime(statement.text(column)); }
void readValue(Statement& statement, int column, std::string& text) { text = statement.text(column); }
void readValue(Statement& statement, int column, int& number) { number = static_cast<int>(statement.integer(column)); }
void readValue(Statement& statement, int column, bool& flag) { flag = statement.integer(column) != 0; }
void readValue(Statement& statement, int column, double& number) { number = statement.real(column); }
void readValue(Statement& statement, int column, std::optional<int>& number) {
    number = statement.isNull(column) ? std::nullopt : std::optional<int>(static_cast<int>(statement.integer(column)));
}

template <class Row, class Columns>
int insertRow(sqlite3* db, std::string_view table, const Columns& columns, const Row& row) {
    std::string names, places;
    forEachColumn(columns, [&](const auto& column, std::size_t index) {
        names += (index > 0 ? ", " : "") + std::string(column.name);
        places += (index > 0 ? ", ?" : "?") + std::to_string(index + 1);
    });
    Statement insert(db, "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + places + ")");
    if (!insert.ok()) return sqlite3_errcode(db);
    forEachColumn(columns, [&](const auto& column, std::size_t index) {
        bindValue(insert, static_cast<int>(index) + 1, row.*column.member, column.nullable);
    });
    return insert.run();
}

// The rows of the table, all of them or those `rest` (the SQL after the
// table's name, its parameters bound by `bind`) chooses; a column newer than
// a record of `version` reads as what such a record held.
template <class Row, class Columns, class Bind = void (*)(Statement&)>
std::vector<Row> readRows(sqlite3* db, std::string_view table, const Columns& columns, int version,
                          std::string_view rest = "ORDER BY id", Bind bind = [](Statement&) {}) {
    std::string names;
    forEachColumn(columns, [&](const auto& column, std::size_t index) {
        if (index > 0) names += ", ";
        names += column.sinceVersion <= version ? column.name : column.olderValue;
    });
    Statement select(db, "SELECT " + names + " FROM " + std::string(table) + " " + std::string(rest));
    bind(select);
    std::vector<Row> rows;
    while (select.step() == SQLITE_ROW) {
        Row row;
        forEachColumn(columns, [&](const auto& column, std::size_t index) {
            readValue(select, static_cast<int>(index), row.*column.member);
        });
        rows.push_back(std::move(row));
    }
    return rows;
}

// "game IN (?2, ?3)" for the games from parameter `first` on, or "1" for every game.
std::string gamesAmong(const std::vector<std::string_view>& games, int first) {
    if (games.empty()) return "1";
    std::string list = "game IN (";
    for (std::size_t i = 0; i < games.size(); ++i) list += (i > 0 ? ", ?" : "?") + std::to_string(first + static_cast<int>(i));
    return list + ")";
}

void bindGames(Statement& statement, const std::vector<std::string_view>& games, int first) {
    for (std::size_t i = 0; i < games.size(); ++i) statement.bind(first + static_cast<int>(i), games[i]);
}

// The record's sums, kept since the version that keeps them; an older
// record, only read, has them summed from its answers.
constexpr int summedSinceVersion = 5;

}  // namespace

RecordFile::~RecordFile() {
    // Closing folds the WAL into the file, which may meet the file size limit too.
    const SignalHeldBack sizeLimitIsAnError(SIGXFSZ);
    if (!readOnly_) {
        keepAtPlace();
        flushPending();
        if (!pending_.empty() && notice_) notice_(lostLine());
    }
    sqlite3_close(db_);
    if (removeMemoryFile_) ::unlink(place_.beside("-shm").c_str());
}

void RecordFile::limitGrowth(int pages) {
    int rc = SQLITE_OK;
    const long long count = pragmaNumber(db_, "PRAGMA page_count", rc).value_or(0);
    execute(db_, "PRAGMA max_page_count = " + std::to_string(count + pages));
}

bool RecordFile::keepAtPlace() {
    if (db_ == nullptr) return false;
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0 || status.st_nlink > 0) return true;
    return remakeDeleted();
}

bool RecordFile::remakeDeleted() {
    const std::string shown = quotedText(path_.string(), 256);
    PartialFile copy;
    std::string why = copy.make(place_);
    if (why.empty()) why = copyRecordInto(db_, copy.path());
    RecordPlace target = place_;
    Placing placing = why.empty() ? copy.put(target, false, why) : Placing::failed;
    if (placing == Placing::taken) {
        target.name = keptName(place_.name);
        placing = copy.put(target, false, why);
    }
    if (placing != Placing::placed) {
        if (placing == Placing::taken) why = "every name for it is taken";
        if (!toldDeleted_ && notice_) {
            notice_("the record " + shown + " was deleted while the suite ran and cannot be made again (" + why +
                    "): answers are kept in memory and written at the next chance");
        }
        toldDeleted_ = true;
        stopReason_ = "it was deleted and could not be made again";
        return false;
    }
    // The deleted file's connection goes first: closing it takes its WAL's name away.
    sqlite3_close(db_);
    db_ = nullptr;
    file_.reset();
    RecordOpening reopened = open(target.file(), {}, version_);
    if (!reopened.file) {
        if (notice_) notice_(reopened.refusal);
        stopReason_ = "it was deleted and its copy could not be opened";
        return false;
    }
    const bool samePlace = target.name == place_.name;
    db_ = std::exchange(reopened.file->db_, nullptr);
    file_ = std::move(reopened.file->file_);
    place_ = target;
    if (notice_) {
        notice_(samePlace ? "the record " + shown +
                                " was deleted while the suite ran: it is made again with all it held, and the answers go on into it"
                          : "the record " + shown +
                                " was deleted while the suite ran and another file took its place: all it held and the answers to come are kept in " +
                                quotedText(target.file().string(), 256));
    }
    if (!samePlace) path_ = target.file();
    toldDeleted_ = false;
    return true;
}

bool RecordFile::flushPending() {
    if (pending_.empty()) return true;
    if (!keepAtPlace()) return false;
    if (execute(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    for (const auto& pending : pending_) {
        if (const int rc = pending.change(db_); rc != SQLITE_OK) {
            stopped(rc);
            if (!sqlite3_get_autocommit(db_)) execute(db_, "ROLLBACK");
            return false;
        }
    }
    if (const int rc = execute(db_, "COMMIT"); rc != SQLITE_OK) {
        stopped(rc);
        if (!sqlite3_get_autocommit(db_)) execute(db_, "ROLLBACK");
        return false;
    }
    pending_.clear();
    if (toldFull_ && notice_) notice_("the answers kept in memory are now written to the record");
    toldFull_ = false;
    return true;
}

void RecordFile::stopped(int rc) {
    const int error = sqlite3_system_errno(db_);
    std::string line;
    if (error == EFBIG || heldBackSignalRaised(SIGXFSZ)) {
        stopReason_ = "the file size limit was reached";
        line = "the record has reached the file size limit of this run (ulimit -f): answers are kept in memory and "
               "written to the record when there is room";
    } else if ((rc & 0xFF) == SQLITE_FULL || error == ENOSPC || error == EDQUOT) {
        stopReason_ = "the disk is full";
        line = "the disk is full: answers are kept in memory and written to the record when there is room";
    } else {
        stopReason_ = sqlite3_errmsg(db_);
        line = "the record cannot be written (" + stopReason_ + "): answers are kept in memory and written at the next chance";
    }
    if (!toldFull_ && notice_) notice_(line);
    toldFull_ = true;
}

std::string RecordFile::lostLine() const {
    std::size_t answers = 0;
    std::size_t games = 0;
    for (const PendingWrite& pending : pending_) {
        answers += pending.kind == WriteKind::answer ? 1 : 0;
        games += pending.kind == WriteKind::game ? 1 : 0;
    }
    std::string what = answers > 0 && games > 0 ? plural(answers, "answer", "answers") + " and " + plural(games, "game result", "game results")
                       : answers > 0          ? plural(answers, "answer", "answers")
                       : games > 0            ? plural(games, "game result", "game results")
                                              : std::string("the last settings");
    return what + " could not be written to the record " + quotedText(path_.string(), 256) + " (" + stopReason_ +
           (answers + games == 1 ? ") and is lost" : ") and are lost");
}

void RecordFile::write(WriteKind kind, std::function<int(sqlite3*)> change) {
    if (readOnly_) return;
    const SignalHeldBack sizeLimitIsAnError(SIGXFSZ);
    if (!keepAtPlace()) {
        pending_.push_back({kind, std::move(change)});
        return;
    }
    if (pending_.empty()) {
        const int rc = change(db_);
        if (rc == SQLITE_OK) return;
        pending_.push_back({kind, std::move(change)});
        stopped(rc);
        return;
    }
    pending_.push_back({kind, std::move(change)});
    flushPending();
}

void RecordFile::answerJudged(const RecordedAnswer& a) {
    write(WriteKind::answer, [a](sqlite3* db) { return insertRow(db, "answers", recordAnswersColumns, a); });
}

void RecordFile::gameFinished(const FinishedGame& g) {
    write(WriteKind::game, [g](sqlite3* db) { return insertRow(db, "games", recordGamesColumns, g); });
}

void RecordFile::keepSetting(std::string_view key, std::string_view value) {
    write(WriteKind::setting, [k = std::string(key), v = std::string(value)](sqlite3* db) {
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
    write(WriteKind::setting, [g = std::string(game), box](sqlite3* db) {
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
    return readRows<RecordedAnswer>(db_, "answers", recordAnswersColumns, version_);
}

std::vector<FinishedGame> RecordFile::games() {
    flushPending();
    return readRows<FinishedGame>(db_, "games", recordGamesColumns, version_);
}

std::vector<FinishedGame> RecordFile::lastGames(std::string_view game, int count) {
    flushPending();
    auto last = readRows<FinishedGame>(db_, "games", recordGamesColumns, version_, "WHERE game = ?1 ORDER BY id DESC LIMIT ?2",
                                       [&](Statement& select) { select.bind(1, game).bind(2, count); });
    std::reverse(last.begin(), last.end());
    return last;
}

std::vector<KindTotal> RecordFile::kindTotals(const std::vector<std::string_view>& games) {
    flushPending();
    const std::string from = version_ >= summedSinceVersion ? "SELECT time_kind, sum(asked), sum(right) FROM kind_totals"
                                                            : "SELECT time_kind, count(*), sum(right) FROM answers";
    Statement select(db_, from + " WHERE " + gamesAmong(games, 1) + " GROUP BY time_kind ORDER BY time_kind");
    bindGames(select, games, 1);
    std::vector<KindTotal> totals;
    while (select.step() == SQLITE_ROW) totals.push_back({select.text(0), select.integer(1), select.integer(2)});
    return totals;
}

std::vector<DaySeconds> RecordFile::daySeconds(const std::vector<std::string_view>& games, long long fromDay) {
    flushPending();
    const std::string sql =
        version_ >= summedSinceVersion
            ? "SELECT day, sum(seconds) FROM day_seconds WHERE day >= ?1 AND " + gamesAmong(games, 2) +
                  " GROUP BY day ORDER BY day"
            : "SELECT unixepoch(substr(at, 1, 10)) / 86400 AS day, total(seconds) FROM answers WHERE " +
                  gamesAmong(games, 2) + " GROUP BY day HAVING day >= ?1 ORDER BY day";
    Statement select(db_, sql);
    select.bind(1, fromDay);
    bindGames(select, games, 2);
    std::vector<DaySeconds> days;
    while (select.step() == SQLITE_ROW) days.push_back({select.integer(0), select.real(1)});
    return days;
}

}  // namespace quendolin
