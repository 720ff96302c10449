// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record in an SQLite file: the schema of schema.sql, WAL, one
// transaction per judged answer, and a file it cannot use left as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/record.h"
#include "record/record_disk.h"

struct sqlite3;

namespace quendolin {

// The schema's sections: the SQL that takes a record to each version.
struct RecordMigration {
    int version;
    std::string sql;
};
std::vector<RecordMigration> recordMigrations();
int latestRecordVersion();

// A line for the learner (the disk is full, the answers are written again).
using RecordNotice = std::function<void(const std::string&)>;

class RecordFile;

// An open record, or the one line that says why there is none.
struct RecordOpening {
    std::unique_ptr<RecordFile> file;
    std::string refusal;
};

class RecordFile final : public RecordStore {
public:
    // Opens or makes the record at path, migrated to `version` (the latest
    // but for the fixtures of earlier ones). A record that is not there is
    // made whole under a partial name and put in place only then, never
    // over one another suite put there first. It stays locked against a
    // second suite until closed.
    static RecordOpening open(const std::filesystem::path& path, RecordNotice notice = {},
                              int version = latestRecordVersion());
    // Opens the record only to read it, as it is: nothing is migrated,
    // written, folded in or taken away.
    static RecordOpening openToRead(const std::filesystem::path& path, RecordNotice notice = {});
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void answerJudged(const RecordedAnswer& answer) override;
    void gameFinished(const FinishedGame& game) override;
    void keepSetting(std::string_view key, std::string_view value) override;
    std::optional<std::string> setting(std::string_view key) override;
    std::vector<PracticeBox> practiceBoxes(std::string_view game) override;
    void keepPracticeBox(std::string_view game, const PracticeBox& box) override;
    long long answerCount(std::string_view game) override;
    std::vector<RecordedAnswer> answers() override;
    std::vector<FinishedGame> games() override;
    std::vector<FinishedGame> lastGames(std::string_view game, int count) override;
    std::vector<KindTotal> kindTotals(const std::vector<std::string_view>& games) override;
    std::vector<DaySeconds> daySeconds(const std::vector<std::string_view>& games, long long fromDay) override;

    // The version the record has (an older one when only read).
    int version() const { return version_; }
    // What waits in memory for room on the disk.
    std::size_t pendingWrites() const { return pending_.size(); }
    // Lets the file grow by at most `pages` more pages: a full disk, for tests.
    void limitGrowth(int pages);
    sqlite3* handle() { return db_; }

private:
    enum class WriteKind { answer, game, setting };
    struct PendingWrite {
        WriteKind kind;
        std::function<int(sqlite3*)> change;
    };
    RecordFile(sqlite3* db, FileHandle file, RecordPlace place, std::filesystem::path path, RecordNotice notice,
               int version, bool readOnly);
    // One pass of opening: the opening, or none when the file changed
    // under it and the pass begins again.
    static std::optional<RecordOpening> openOnce(const std::filesystem::path& path, const RecordPlace& place,
                                                 const RecordNotice& notice, int version);
    static std::optional<RecordOpening> remakeUnborn(const std::filesystem::path& path, const RecordPlace& place,
                                                     FileHandle file, const RecordNotice& notice, int version);
    // Runs one write, after whatever waits; keeps it in memory when the disk refuses.
    void write(WriteKind kind, std::function<int(sqlite3*)> change);
    bool flushPending();
    void stopped(int rc);
    // A record deleted while the suite runs is made again from what the
    // open file still holds; false while that cannot be done.
    bool keepAtPlace();
    bool remakeDeleted();
    std::string lostLine() const;

    sqlite3* db_;
    FileHandle file_;  // the record's own file, which tells when it was deleted
    RecordPlace place_;
    std::filesystem::path path_;  // as the learner named it
    RecordNotice notice_;
    int version_;
    bool readOnly_;
    bool removeMemoryFile_ = false;  // the -shm file made to read a WAL, taken away at the end
    std::vector<PendingWrite> pending_;
    bool toldFull_ = false;
    bool toldDeleted_ = false;
    std::string stopReason_;  // why writing stopped, for the line at the end
};

// The record's place for the window: $XDG_DATA_HOME/quendolin/record.sqlite3,
// with ~/.local/share where XDG_DATA_HOME is unset or not absolute; none
// without a home, or a home that is not an absolute path, and then the line
// that says so.
struct DefaultRecordPath {
    std::optional<std::filesystem::path> path;
    std::string missing;
};
DefaultRecordPath defaultRecordPath();

}  // namespace quendolin
