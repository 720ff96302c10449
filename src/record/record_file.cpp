// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the record: made whole where there is none, refused as it stands
// where the suite cannot use it, migrated, locked against a second suite;
// or opened only to be read.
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
#include <ctime>
#include <sstream>
#include <utility>

#include "io/quoted_text.h"
#include "io/signal_held_back.h"
#include "record/record_sqlite.h"

namespace quendolin {

namespace {

#include "record_schema.inc"

// "QDLN", which the schema's first version sets: told apart from other programs' databases.
constexpr int applicationId = 0x51444C4E;

std::string_view schemaText() {
    return {reinterpret_cast<const char*>(recordSchemaBytes), sizeof recordSchemaBytes};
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

// The whole file is checked (PRAGMA quick_check, whose cost grows with the
// record) on a schedule: when the last check is a week old or more, and
// whenever the file does not look as a suite that closed it cleanly leaves
// it: a WAL beside it (a suite or another program did not end), or a size
// other than its header gives (cut short or grown outside SQLite). The day
// of the last check is a setting of the record.
constexpr long long checkEveryDays = 7;
constexpr std::string_view checkedOnKey = "record.checked-on";

long long todaySince1970() { return static_cast<long long>(std::time(nullptr)) / 86400; }

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Whether the file's size is the one its header gives (where the header's
// page count is up to date, as SQLite keeps it since 3.7.0).
bool sizeAsItsHeaderSays(int file) {
    unsigned char header[100];
    struct stat status {};
    if (::pread(file, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) || ::fstat(file, &status) != 0)
        return false;
    const unsigned field = (unsigned{header[16]} << 8) | header[17];
    const long long pageSize = field == 1 ? 65536 : field;
    if (bigEndian(header + 24) != bigEndian(header + 92)) return false;
    return static_cast<long long>(bigEndian(header + 28)) * pageSize == static_cast<long long>(status.st_size);
}

// Whether the record's last check is less than a week old.
bool checkedLately(sqlite3* db) {
    Statement select(db, "SELECT value FROM settings WHERE key = ?1");
    if (!select.ok() || select.bind(1, checkedOnKey).step() != SQLITE_ROW) return false;
    const long long day = std::atoll(select.text(0).c_str());
    const long long today = todaySince1970();
    return day <= today && today - day < checkEveryDays;
}

// The checks of the file as SQLite reads it (its WAL taken in), made while
// nothing has been written to it: whose it is, which version, whether it is
// whole (checked when `wholeToCheck`), or whether it was never finished.
std::string refusalOfOpened(sqlite3* db, int version, bool& unborn, bool wholeToCheck = true) {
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
    if (!wholeToCheck) return {};
    Statement check(db, "PRAGMA quick_check");
    rc = check.step();
    if (rc != SQLITE_ROW) return unreadableReason(rc);
    if (check.text(0) != "ok") return "is damaged";
    return {};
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

// Makes a whole record of `version` in the partial file at `path`.
std::string makeRecordIn(const std::filesystem::path& path, int version) {
    return fillPartialRecord(path, [version](sqlite3* db) { return migrate(db, version); });
}

// What stands at the record's place, when it is not a regular file.
std::string refusalOfKind(mode_t mode) {
    if (S_ISLNK(mode)) return aLink;
    if (S_ISDIR(mode)) return "is a folder, not a file";
    return "is not a regular file";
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
    // Suites started at once each take the file's shared lock on the way to
    // the exclusive one, and without a moment's wait both could find the
    // other in the way and both go without the record. Waiting a little,
    // the losers let go and the first to get the lock keeps it, for as long
    // as it runs.
    sqlite3_busy_timeout(db, 50);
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
    const bool wholeToCheck = walThere || !sizeAsItsHeaderSays(handle.get()) || !checkedLately(db);
    const std::string refusal = refusalOfOpened(db, version, unborn, wholeToCheck);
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
    if (wholeToCheck) {
        Statement checked(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)"
                              " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        checked.bind(1, checkedOnKey).bind(2, std::to_string(todaySince1970())).run();
    }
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

}  // namespace quendolin
