// SPDX-License-Identifier: GPL-3.0-or-later
// What lies on the disk at a record's place, read without changing a byte:
// the file's first page, the journals beside it and whether another process
// holds it; and a new file that is put at the place only once it is whole.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace quendolin {

// A file descriptor, closed at the end of its scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release();
    void reset();

private:
    int descriptor_ = -1;
};

// Where a record is kept: its folder with every link on the way resolved
// (so that only the file itself can be refused as a link), and its name.
struct RecordPlace {
    std::filesystem::path folder;
    std::string name;
    std::filesystem::path file() const { return folder / name; }
    std::filesystem::path beside(const char* suffix) const { return folder / (name + suffix); }
};

// The place of `path`, its folder made when `makeFolder` and it is missing;
// "" or the reason it has none ("cannot be made (...)").
std::string findRecordPlace(const std::filesystem::path& path, bool makeFolder, RecordPlace& place);

// Whether another process holds one of SQLite's locks on the file: any lock
// (a suite or a reader), or with `writersOnly` a suite's own.
bool lockedElsewhere(int file, bool writersOnly);

// Takes a reader's lock as SQLite's readers do, so that no suite begins to
// write while the file is read; false when a suite holds it.
bool holdReadersLock(int file);

// Whether `file` is still the one at `path` (not replaced, moved or deleted).
bool stillAt(int file, const std::filesystem::path& path);

// What the bytes of the file and its journals say, before SQLite opens it.
struct RecordLook {
    std::string refusal;    // why the suite cannot use it; empty when it can
    bool unborn = false;    // left by a first start that ended before it was made
    bool walCommitted = false;  // a WAL of its own with committed changes lies beside it
};
RecordLook lookAtRecord(int file, const RecordPlace& place, long long applicationId, int version);

// A new file made under a partial name in a record's folder and put at the
// record's place once it is whole; removed when it is never put. The
// partial name is the process's own and the file is locked while it lives,
// so a leftover of a process that ended early is known as such.
enum class Placing { placed, taken, failed };
class PartialFile {
public:
    // "" or the reason it could not be made.
    std::string make(const RecordPlace& place);
    ~PartialFile();
    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Puts the whole file at `target` (in the same folder): without
    // replacing anything there, or replacing what is there with `replace`.
    Placing put(const RecordPlace& target, bool replace, std::string& why);

private:
    std::filesystem::path path_;
    FileHandle file_;
};

// Makes a partial file, lets `fill` write it (given its path; it returns ""
// or what failed) and puts it at the place.
Placing placeNewFile(const RecordPlace& place, const std::function<std::string(const std::filesystem::path&)>& fill,
                     bool replace, std::string& why);

// Partial files of the place left by processes that ended while making them.
void removeLeftoverPartials(const RecordPlace& place);

}  // namespace quendolin
