// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_disk.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "io/quoted_text.h"
#include "io/whole_file.h"

namespace quendolin {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        reset();
        descriptor_ = other.release();
    }
    return *this;
}

int FileHandle::release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

void FileHandle::reset() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

namespace {

// SQLite's unix locks sit on the bytes from 1 GiB on: the pending byte,
// the reserved byte and the 510 shared bytes.
constexpr off_t lockBytesStart = 0x40000000;
constexpr off_t lockBytesLength = 512;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at + 3])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes[at])};
}

// Up to `count` bytes from `offset`: fewer only at the file's end or on an error.
std::string readAt(int file, std::size_t count, off_t offset) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(file, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// What a database's first page says of it.
struct PageOne {
    std::string bytes;
    std::uint32_t pageSize = 0;
    std::uint32_t changeCounter = 0;
    std::uint32_t userVersion = 0;
    std::uint32_t applicationId = 0;
    bool rollbackJournal = false;  // the file's own journal mode is not WAL
    bool hasTables = true;
};

constexpr std::string_view sqliteMagic{"SQLite format 3\0", 16};

// Whether `bytes` begin a database's first page, read into `page`.
bool readPageOne(std::string bytes, PageOne& page) {
    if (bytes.size() < 108 || std::string_view(bytes).substr(0, 16) != sqliteMagic) return false;
    const std::uint32_t size = (std::uint32_t{static_cast<unsigned char>(bytes[16])} << 8) |
                               static_cast<unsigned char>(bytes[17]);
    page.pageSize = size == 1 ? 65536 : size;
    if (!validPageSize(page.pageSize)) return false;
    page.rollbackJournal = bytes[18] == 1 && bytes[19] == 1;
    page.changeCounter = bigEndian32(bytes, 24);
    page.userVersion = bigEndian32(bytes, 60);
    page.applicationId = bigEndian32(bytes, 68);
    // The schema's table starts at byte 100: a leaf with no cells holds no table.
    const auto kind = static_cast<unsigned char>(bytes[100]);
    const unsigned cells = (unsigned{static_cast<unsigned char>(bytes[103])} << 8) | static_cast<unsigned char>(bytes[104]);
    page.hasTables = !(kind == 0x0D && cells == 0);
    page.bytes = std::move(bytes);
    return true;
}

// A first page as a first start leaves it before the record's schema is in.
bool unbornPage(const PageOne& page) { return page.applicationId == 0 && page.userVersion == 0 && !page.hasTables; }

// The committed part of a WAL, frame by frame as SQLite checks it: the
// header's salts and the running checksum, up to the last commit.
struct WalFrames {
    std::uint32_t pageSize = 0;
    struct Commit {
        std::uint32_t pages;        // the database's size after it
        std::size_t pageOnesBefore; // page-one frames up to and with it
    };
    std::vector<Commit> commits;
    std::vector<std::string> pageOnes;  // the first page as each commit that wrote it left it
};

void walChecksum(bool bigEndianWords, std::string_view bytes, std::uint32_t& first, std::uint32_t& second) {
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        first += (bigEndianWords ? bigEndian32(bytes, at) : littleEndian32(bytes, at)) + second;
        second += (bigEndianWords ? bigEndian32(bytes, at + 4) : littleEndian32(bytes, at + 4)) + first;
    }
}

WalFrames readWal(int file) {
    WalFrames wal;
    const std::string header = readAt(file, 32, 0);
    if (header.size() < 32) return wal;
    const std::uint32_t magic = bigEndian32(header, 0);
    if ((magic & 0xFFFFFFFE) != 0x377F0682 || bigEndian32(header, 4) != 3007000) return wal;
    const bool bigEndianWords = (magic & 1) != 0;
    const std::uint32_t pageSize = bigEndian32(header, 8);
    if (!validPageSize(pageSize)) return wal;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    walChecksum(bigEndianWords, std::string_view(header).substr(0, 24), first, second);
    if (first != bigEndian32(header, 24) || second != bigEndian32(header, 28)) return wal;
    wal.pageSize = pageSize;
    std::vector<std::string> pageOnesPending;
    for (off_t at = 32;; at += 24 + pageSize) {
        const std::string frame = readAt(file, 24 + pageSize, at);
        if (frame.size() < 24 + pageSize) break;
        const std::string_view view(frame);
        if (bigEndian32(view, 8) != bigEndian32(header, 16) || bigEndian32(view, 12) != bigEndian32(header, 20)) break;
        const std::uint32_t page = bigEndian32(view, 0);
        walChecksum(bigEndianWords, view.substr(0, 8), first, second);
        walChecksum(bigEndianWords, view.substr(24), first, second);
        if (page == 0 || first != bigEndian32(view, 16) || second != bigEndian32(view, 20)) break;
        if (page == 1) pageOnesPending.emplace_back(view.substr(24));
        if (const std::uint32_t pages = bigEndian32(view, 4); pages != 0) {
            for (std::string& image : pageOnesPending) wal.pageOnes.push_back(std::move(image));
            pageOnesPending.clear();
            wal.commits.push_back({pages, wal.pageOnes.size()});
        }
    }
    return wal;
}

// Whether the WAL's committed changes were made to this very file: SQLite
// cannot tell, and applies another file's WAL as readily as its own. A WAL
// goes on from its file: its first commits (before any of them writes the
// first page) keep the file's size, and its first page-one frame has the
// file's change counter or the next one (which each suite's first write of
// that page sets). Or it is folded in up to a commit: then the file has that
// commit's size and first page.
bool walBelongs(const PageOne& file, std::uint64_t filePages, const WalFrames& wal) {
    if (wal.pageSize != file.pageSize) return false;
    const bool unbornFile = unbornPage(file);
    for (const std::string& image : wal.pageOnes) {
        PageOne written;
        if (!readPageOne(image, written)) return false;
        if (!unbornFile && written.applicationId != file.applicationId) return false;
    }
    bool goesOn = true;
    for (const WalFrames::Commit& commit : wal.commits) {
        if (commit.pageOnesBefore > 0) break;
        goesOn = goesOn && commit.pages == filePages;
    }
    if (goesOn && !wal.pageOnes.empty()) {
        PageOne written;
        readPageOne(wal.pageOnes.front(), written);
        goesOn = written.changeCounter == file.changeCounter || written.changeCounter == file.changeCounter + 1;
    }
    if (goesOn) return true;
    for (const WalFrames::Commit& commit : wal.commits) {
        if (commit.pageOnesBefore > 0 && commit.pages == filePages &&
            wal.pageOnes[commit.pageOnesBefore - 1] == file.bytes)
            return true;
    }
    return false;
}

// A journal of a change that did not end: SQLite would roll it back into
// the file as soon as it opened it.
bool hotRollbackJournal(int file) {
    static constexpr unsigned char journalMagic[8] = {0xD9, 0xD5, 0x05, 0xF9, 0x20, 0xA1, 0x63, 0xD7};
    const std::string start = readAt(file, 8, 0);
    return start.size() == 8 && std::memcmp(start.data(), journalMagic, 8) == 0;
}

// A journal beside the file, opened without following a link or waiting on
// a FIFO; none when there is none. `refusal` says why one cannot be used.
FileHandle openBeside(const std::filesystem::path& path, std::string& refusal) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) refusal = "cannot be read (" + quotedText(path.filename().string(), 64) + ": " + std::strerror(errno) + ")";
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        refusal = "has beside it " + quotedText(path.filename().string(), 64) + ", which is not a regular file";
        return {};
    }
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) refusal = "cannot be read (" + quotedText(path.filename().string(), 64) + ": " + std::strerror(errno) + ")";
    return file;
}

void syncFolder(const std::filesystem::path& folder) {
    const FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.valid()) ::fsync(handle.get());
}

}  // namespace

std::string findRecordPlace(const std::filesystem::path& path, bool makeFolder, RecordPlace& place) {
    place.name = path.filename().string();
    if (place.name.empty()) return "is a folder, not a file";
    std::filesystem::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    if (makeFolder) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) return "cannot be made (" + error.message() + ")";
    }
    char* resolved = ::realpath(parent.c_str(), nullptr);
    if (resolved == nullptr) return std::string("cannot be read (") + std::strerror(errno) + ")";
    place.folder = resolved;
    ::free(resolved);
    return {};
}

bool lockedElsewhere(int file, bool writersOnly) {
    struct flock probe {};
    probe.l_type = writersOnly ? F_RDLCK : F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = lockBytesStart;
    probe.l_len = lockBytesLength;
    return ::fcntl(file, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool holdReadersLock(int file) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = lockBytesStart;
    lock.l_len = lockBytesLength;
    return ::fcntl(file, F_SETLK, &lock) == 0;
}

bool stillAt(int file, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(file, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

RecordLook lookAtRecord(int file, const RecordPlace& place, long long applicationId, int version) {
    RecordLook look;
    const auto refuse = [&](std::string reason) {
        look.refusal = std::move(reason);
        return look;
    };
    std::string refusal;
    const FileHandle wal = openBeside(place.beside("-wal"), refusal);
    if (!refusal.empty()) return refuse(refusal);
    const FileHandle journal = openBeside(place.beside("-journal"), refusal);
    if (!refusal.empty()) return refuse(refusal);
    struct stat status {};
    if (::fstat(file, &status) != 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    // SQLite itself takes an empty file for a new database and drops a WAL beside it.
    if (status.st_size == 0) {
        look.unborn = true;
        return look;
    }
    PageOne page;
    if (!readPageOne(readAt(file, 108, 0), page)) return refuse("is not a Quendolin record");
    page.bytes = readAt(file, page.pageSize, 0);
    PageOne current = page;
    if (wal.valid()) {
        const WalFrames frames = readWal(wal.get());
        if (!frames.commits.empty()) {
            if (!walBelongs(page, static_cast<std::uint64_t>(status.st_size) / page.pageSize, frames)) {
                return refuse("has beside it a WAL journal " + quotedText(place.name + "-wal", 64) +
                              " that does not belong to it, which the suite does not apply (move it away to use the record)");
            }
            look.walCommitted = true;
            if (!frames.pageOnes.empty()) readPageOne(frames.pageOnes.back(), current);
        }
    }
    if (unbornPage(current)) {
        look.unborn = true;
        return look;
    }
    if (current.applicationId != static_cast<std::uint32_t>(applicationId)) return refuse("is not a Quendolin record");
    if (current.userVersion > static_cast<std::uint32_t>(version)) {
        return refuse("was written by a newer Quendolin (record version " + std::to_string(current.userVersion) +
                      ", this one knows " + std::to_string(version) + ")");
    }
    // The suite keeps its records in WAL mode: a rollback journal beside one
    // is another program's, and only a record in that program's mode takes it back.
    if (journal.valid() && hotRollbackJournal(journal.get()) && !page.rollbackJournal) {
        return refuse("has beside it a rollback journal " + quotedText(place.name + "-journal", 64) +
                      " of a change another program did not end (open the record with that program first)");
    }
    return look;
}

PartialFile::~PartialFile() {
    if (!path_.empty()) {
        for (const char* suffix : {"-journal", "-wal", ""}) ::unlink((path_.string() + suffix).c_str());
    }
}

std::string PartialFile::make(const RecordPlace& place) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path path =
        place.folder / partialFileName(place.name, static_cast<long>(::getpid()), serial++);
    // What an earlier process of the same number left there.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::strerror(errno);
    file_ = FileHandle(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file_.valid()) return std::strerror(errno);
    path_ = path;
    // Held while the file is made, so that no other process takes it for a leftover.
    ::flock(file_.get(), LOCK_EX | LOCK_NB);
    return {};
}

Placing PartialFile::put(const RecordPlace& target, bool replace, std::string& why) {
    if (::fsync(file_.get()) != 0) {
        why = std::strerror(errno);
        return Placing::failed;
    }
    const std::filesystem::path to = target.file();
    int placed = 0;
    if (replace) {
        placed = ::rename(path_.c_str(), to.c_str());
    } else {
        placed = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // A file system without that rename: a hard link never replaces either.
        if (placed != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            placed = ::link(path_.c_str(), to.c_str());
            if (placed == 0) ::unlink(path_.c_str());
        }
    }
    if (placed != 0) {
        if (errno == EEXIST) return Placing::taken;
        why = std::strerror(errno);
        return Placing::failed;
    }
    path_.clear();
    syncFolder(target.folder);
    return Placing::placed;
}

Placing placeNewFile(const RecordPlace& place, const std::function<std::string(const std::filesystem::path&)>& fill,
                     bool replace, std::string& why) {
    PartialFile partial;
    why = partial.make(place);
    if (!why.empty()) return Placing::failed;
    why = fill(partial.path());
    if (!why.empty()) return Placing::failed;
    return partial.put(place, replace, why);
}

void removeLeftoverPartials(const RecordPlace& place) {
    const std::string prefix = "." + place.name + ".";
    std::set<std::string> leftovers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(place.folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::size_t part = name.find(".part", prefix.size());
        if (part == std::string::npos) continue;
        const std::string_view suffix = std::string_view(name).substr(part + 5);
        if (!suffix.empty() && suffix != "-wal" && suffix != "-journal") continue;
        // The maker's process number, as the partial name holds it.
        const std::string maker = name.substr(prefix.size(), part - prefix.size());
        const std::size_t dash = maker.find('-');
        if (dash == 0 || dash == std::string::npos || maker.find_first_not_of("0123456789-") != std::string::npos) continue;
        const long process = std::atol(maker.substr(0, dash).c_str());
        if (process <= 0 || process == ::getpid() || ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH)
            continue;
        leftovers.insert(name.substr(0, part + 5));
    }
    for (const std::string& name : leftovers) {
        const std::filesystem::path path = place.folder / name;
        const FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (file.valid() && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                             ::flock(file.get(), LOCK_EX | LOCK_NB) != 0))
            continue;
        for (const char* suffix : {"-journal", "-wal", ""}) {
            const std::filesystem::path leftover = path.string() + suffix;
            struct stat kind {};
            if (::lstat(leftover.c_str(), &kind) == 0 && S_ISREG(kind.st_mode)) ::unlink(leftover.c_str());
        }
    }
}

}  // namespace quendolin
