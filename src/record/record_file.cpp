// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "io/quoted_text.h"
#include "io/signal_held_back.h"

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

constexpr const char* inUse = "is in use by another Quendolin";
constexpr const char* aLink = "is a symbolic link, not a file of its own";

// Why SQLite would not read the file, as the learner's line says it.
std::string unreadableReason(int rc) {
    if (rc == SQLITE_READONLY_DIRECTORY) return "cannot be written (its folder cannot be written)";
    if (rc == SQLITE_CANTOPEN_SYMLINK) return aLink;
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return inUse;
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

// The checks of the file as SQLite reads it (its WAL taken in), made while
// nothing has been written to it: whose it is, which version, whether it is
// whole, or whether it was never finished.
std::string refusalOfOpened(sqlite3* db, int version, bool& unborn) {
    int rc = SQLITE_OK;
    const auto id = pragmaNumber(db, "PRAGMA application_id", rc);
    if (!id) return unreadableReason(rc);
    const auto found = pragmaNumber(db, "PRAGMA user_version", rc);
    if (!found) return unreadableReason(rc);
    const auto tables = pragmaNumber(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (!tables) return unreadableReason(rc);
    unborn = *id == 0 && *tables == 0 && *found == 0;
    if (unborn) return {};
    if (*id != applicationId) return "is not a Quendolin record";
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

// Takes the record to `version`, each version's step in a transaction of
// its own, in the journal mode the file has.
std::string migrate(sqlite3* db, int version) {
    int rc = SQLITE_OK;
    const long long found = pragmaNumber(db, "PRAGMA user_version", rc).value_or(0);
    for (const RecordMigration& migration : recordMigrations()) {
        if (migration.version <= found || migration.version > version) continue;
        const std::string sql = "BEGIN IMMEDIATE;\n" + migration.sql + "\nPRAGMA user_version = " +
                                std::to_string(migration.version) + ";\nCOMMIT;";
        rc = execute(db, sql);
        if (rc != SQLITE_OK) {
            // The reason first: a rollback of its own would overwrite it.
            const std::string reason = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
            return "could not be brought to version " + std::to_string(migration.version) + " (" + reason + ")";
        }
    }
    return {};
}

// Makes a whole record of `version` in the partial file at `path`, which no
// other connection opens: in memory's journal while it is made, in WAL mode
// when it is done.
std::string makeRecordIn(const std::filesystem::path& path, int version) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::string failed;
    if (rc != SQLITE_OK) {
        failed = sqlite3_errstr(rc);
    } else {
        execute(db, "PRAGMA locking_mode = EXCLUSIVE");
        execute(db, "PRAGMA journal_mode = MEMORY");
        failed = migrate(db, version);
        if (failed.empty() && !walJournal(db)) failed = sqlite3_errmsg(db);
    }
    if (sqlite3_close(db) != SQLITE_OK && failed.empty()) failed = sqlite3_errmsg(db);
    return failed;
}

// A whole copy of an open record, its WAL included, in the partial file at `path`.
std::string copyRecordInto(sqlite3* from, const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::string failed;
    if (rc != SQLITE_OK) {
        failed = sqlite3_errstr(rc);
    } else {
        execute(db, "PRAGMA locking_mode = EXCLUSIVE");
        execute(db, "PRAGMA journal_mode = MEMORY");
        sqlite3_backup* backup = sqlite3_backup_init(db, "main", from, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db);
        if (rc != SQLITE_DONE) failed = sqlite3_errstr(rc);
        if (sqlite3_backup_finish(backup) != SQLITE_OK && failed.empty()) failed = sqlite3_errmsg(db);
        if (failed.empty() && !walJournal(db)) failed = sqlite3_errmsg(db);
    }
    if (sqlite3_close(db) != SQLITE_OK && failed.empty()) failed = sqlite3_errmsg(db);
    return failed;
}

// What stands at the record's place, when it is not a regular file.
std::string refusalOfKind(mode_t mode) {
    if (S_ISLNK(mode)) return aLink;
    if (S_ISDIR(mode)) return "is a folder, not a file";
    return "is not a regular file";
}

// A name beside the record for its copy when another file took its place.
std::string keptName(const std::string& name) {
    const std::filesystem::path file(name);
    return file.stem().string() + "-" + std::to_string(::getpid()) + file.extension().string();
}

// The record's file as an SQLite URI, for the parameters of reading only.
std::string fileUri(const std::filesystem::path& path, bool immutable) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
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

RecordFile::RecordFile(sqlite3* db, FileHandle file, RecordPlace place, std::filesystem::path path,
                       RecordNotice notice, int version, bool readOnly)
    : db_(db), file_(std::move(file)), place_(std::move(place)), path_(std::move(path)), notice_(std::move(notice)),
      version_(version), readOnly_(readOnly) {}

RecordOpening RecordFile::open(const std::filesystem::path& path, RecordNotice notice, int version) {
    // Making the record writes it: past the file size limit that is a failure to tell, not the end.
    const SignalHeldBack sizeLimitIsAnError(SIGXFSZ);
    RecordPlace place;
    if (std::string why = findRecordPlace(path, true, place); !why.empty()) return {nullptr, ignoredLine(path, why)};
    removeLeftoverPartials(place);
    // A pass begins again when the file changed under it (another suite put
    // the record in place first, or it was made afresh); a few passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        if (auto opening = openOnce(path, place, notice, version)) return std::move(*opening);
    }
    return {nullptr, ignoredLine(path, "changed each time it was opened")};
}

std::optional<RecordOpening> RecordFile::openOnce(const std::filesystem::path& path, const RecordPlace& place,
                                                  const RecordNotice& notice, int version) {
    const std::filesystem::path file = place.file();
    const auto refuse = [&](const std::string& reason) { return RecordOpening{nullptr, ignoredLine(path, reason)}; };
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno != ENOENT) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
        std::string why;
        const auto make = [version](const std::filesystem::path& partial) { return makeRecordIn(partial, version); };
        if (placeNewFile(place, make, false, why) == Placing::failed) return refuse("cannot be made (" + why + ")");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) return refuse(refusalOfKind(status.st_mode));
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!handle.valid()) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP) return refuse(aLink);
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (!stillAt(handle.get(), file)) return std::nullopt;
    if (lockedElsewhere(handle.get(), false)) return refuse(inUse);
    const RecordLook look = lookAtRecord(handle.get(), place, applicationId, version);
    if (!look.refusal.empty()) return refuse(look.refusal);
    if (look.unborn) return remakeUnborn(path, place, std::move(handle), notice, version);

    const std::filesystem::path wal = place.beside("-wal");
    const bool walThere = ::access(wal.c_str(), F_OK) == 0;
    bool locked = false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // A file refused after SQLite took the lock loses the empty WAL that
    // SQLite made for it, while nobody else can have begun to use it.
    const auto close = [&] {
        struct stat made {};
        if (locked && !walThere && ::lstat(wal.c_str(), &made) == 0 && S_ISREG(made.st_mode) && made.st_size == 0)
            ::unlink(wal.c_str());
        sqlite3_close(db);
        db = nullptr;
    };
    if (rc != SQLITE_OK) {
        close();
        return refuse(unreadableReason(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    // Until the record is taken, closing it must not fold its WAL in.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // One suite at a time: the lock taken here is held until the record closes.
    execute(db, "PRAGMA locking_mode = EXCLUSIVE");
    rc = execute(db, "BEGIN EXCLUSIVE");
    // Anything but a busy file means the lock was had (a damaged file fails after it).
    locked = (rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED && !lockedElsewhere(handle.get(), false);
    if (rc != SQLITE_OK) {
        close();
        return refuse(unreadableReason(rc));
    }
    if (!stillAt(handle.get(), file)) {
        close();
        return std::nullopt;
    }
    bool unborn = false;
    const std::string refusal = refusalOfOpened(db, version, unborn);
    execute(db, "ROLLBACK");
    if (!refusal.empty() || unborn || sqlite3_db_readonly(db, "main") == 1) {
        close();
        if (!refusal.empty()) return refuse(refusal);
        if (unborn) return remakeUnborn(path, place, std::move(handle), notice, version);
        return refuse("cannot be written");
    }
    if (std::string failed = migrate(db, version); !failed.empty()) {
        close();
        return refuse(failed);
    }
    if (!walJournal(db)) {
        rc = sqlite3_extended_errcode(db);
        close();
        return refuse(unreadableReason(rc));
    }
    // With WAL, NORMAL keeps every commit through a crash of the suite.
    execute(db, "PRAGMA synchronous = NORMAL");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return RecordOpening{
        std::unique_ptr<RecordFile>(new RecordFile(db, std::move(handle), place, path, notice, version, false)), {}};
}

std::optional<RecordOpening> RecordFile::remakeUnborn(const std::filesystem::path& path, const RecordPlace& place,
                                                      FileHandle file, const RecordNotice& notice, int version) {
    const auto refuse = [&](const std::string& reason) { return RecordOpening{nullptr, ignoredLine(path, reason)}; };
    // The suite that holds this lock makes it afresh now: another Quendolin has it.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return refuse(inUse);
    if (!stillAt(file.get(), place.file())) return std::nullopt;
    if (lockedElsewhere(file.get(), false)) return refuse(inUse);
    // Journals beside an unfinished file are its own and go with it.
    for (const char* suffix : {"-wal", "-journal"}) {
        struct stat status {};
        const std::filesystem::path journal = place.beside(suffix);
        if (::lstat(journal.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(journal.c_str());
    }
    std::string why;
    const auto make = [version](const std::filesystem::path& partial) { return makeRecordIn(partial, version); };
    if (placeNewFile(place, make, true, why) != Placing::placed)
        return refuse("was left unfinished by an earlier start and cannot be made afresh (" + why + ")");
    if (notice) {
        notice("the record " + quotedText(path.string(), 256) +
               " was left unfinished by a start that ended early (it held no tables yet); it is made afresh");
    }
    return std::nullopt;
}

RecordOpening RecordFile::openToRead(const std::filesystem::path& path, RecordNotice notice) {
    const auto refuse = [&](const std::string& reason) { return RecordOpening{nullptr, "the record " + quotedText(path.string(), 256) + " " + reason}; };
    RecordPlace place;
    if (std::string why = findRecordPlace(path, false, place); !why.empty()) return refuse(why);
    const std::filesystem::path file = place.file();
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(status.st_mode)) return refuse(refusalOfKind(status.st_mode));
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!handle.valid()) return refuse(errno == ELOOP ? aLink : std::string("cannot be read (") + std::strerror(errno) + ")");
    // A suite that writes it now holds a writer's lock; a reader's is no hindrance.
    if (lockedElsewhere(handle.get(), true) || !holdReadersLock(handle.get())) return refuse(inUse);
    const RecordLook look = lookAtRecord(handle.get(), place, applicationId, latestRecordVersion());
    if (!look.refusal.empty()) return refuse(look.refusal);
    if (look.unborn) return refuse("holds no answers: an earlier start ended before it was made");

    // Without a WAL the file is all there is and is read as it stands; a
    // WAL of a suite that did not end is read through SQLite's memory file.
    const std::filesystem::path memoryFile = place.beside("-shm");
    const bool memoryFileThere = ::access(memoryFile.c_str(), F_OK) == 0;
    sqlite3* db = nullptr;
    const auto openAs = [&](bool immutable) {
        sqlite3_close(db);
        db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
        const int rc = sqlite3_open_v2(fileUri(file, immutable).c_str(), &db, flags, nullptr);
        int unused = SQLITE_OK;
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        return pragmaNumber(db, "SELECT count(*) FROM sqlite_schema", unused) ? SQLITE_OK : unused;
    };
    int rc = openAs(!look.walCommitted);
    bool removeMemoryFile = false;
    if (look.walCommitted) {
        removeMemoryFile = !memoryFileThere && ::access(memoryFile.c_str(), F_OK) == 0;
        if (rc != SQLITE_OK) {
            rc = openAs(true);
            if (rc == SQLITE_OK && notice) {
                notice("the record " + quotedText(path.string(), 256) + " has its last answers in " +
                       quotedText(place.name + "-wal", 64) +
                       " (from a suite that did not end), which cannot be read here: they are not in the report, "
                       "and the suite's next start takes them in");
            }
        }
    }
    const auto close = [&] {
        sqlite3_close(db);
        if (removeMemoryFile) ::unlink(memoryFile.c_str());
    };
    if (rc != SQLITE_OK) {
        close();
        return refuse(unreadableReason(rc));
    }
    bool unborn = false;
    if (std::string refusal = refusalOfOpened(db, latestRecordVersion(), unborn); !refusal.empty() || unborn) {
        close();
        return refuse(unborn ? "holds no answers: an earlier start ended before it was made" : refusal);
    }
    int unused = SQLITE_OK;
    const int version = static_cast<int>(pragmaNumber(db, "PRAGMA user_version", unused).value_or(0));
    auto record = std::unique_ptr<RecordFile>(new RecordFile(db, std::move(handle), place, path, std::move(notice), version, true));
    record->removeMemoryFile_ = removeMemoryFile;
    return {std::move(record), {}};
}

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
    write(WriteKind::answer, [a](sqlite3* db) {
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
    write(WriteKind::game, [g](sqlite3* db) {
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

// Version 1 knew no practice: its games were all at random.
std::string RecordFile::practiceColumn() const { return version_ >= 2 ? "practice" : "'random'"; }

std::vector<RecordedAnswer> RecordFile::answers() {
    flushPending();
    std::vector<RecordedAnswer> rows;
    Statement select(db_, "SELECT at, game, mode, level, clock_hours, coalesce(sprechweise, ''), " + practiceColumn() +
                              ", asked_hour, asked_minute, time_kind, answer, right, wrong_count, wrong_input, seconds"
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
    Statement select(db_, "SELECT at, game, mode, level, clock_hours, coalesce(sprechweise, ''), " + practiceColumn() +
                              ", right_count, wrong_count, percent, grade, completed FROM games ORDER BY id");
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

DefaultRecordPath defaultRecordPath() {
    const std::filesystem::path inData = std::filesystem::path("quendolin") / "record.sqlite3";
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') return {dataHome / inData, {}};
    const std::filesystem::path inHome = std::filesystem::path(".local") / "share" / inData;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return {home / inHome, {}};
    if (home == nullptr || home[0] == '\0') {
        return {std::nullopt, "HOME is not set, so the record has no place (it is kept in HOME/" + inHome.string() +
                                  ", or in XDG_DATA_HOME/" + inData.string() + "): the suite runs without a record"};
    }
    return {std::nullopt, "HOME is " + quotedText(home, 256) + ", not an absolute path, so the record has no place (it would be " +
                              quotedText((home / inHome).string(), 256) + "): the suite runs without a record"};
}

std::string recordTimeText(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace quendolin
