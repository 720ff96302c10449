// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "device/host.h"
#include "io/quoted_text.h"
#include "io/signal_held_back.h"

namespace quendolin {

const char* kindOfNode(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

std::string partialFileName(const std::string& targetName, long processId, unsigned serial) {
    std::string suffix = ".";
    suffix += std::to_string(processId);
    suffix += '-';
    suffix += std::to_string(serial);
    suffix += ".part";
    // The target's name shortened, at a character's start, so that the
    // partial name fits where the target's own does.
    std::size_t keep = std::min(targetName.size(), static_cast<std::size_t>(NAME_MAX) - 1 - suffix.size());
    while (keep > 0 && keep < targetName.size() && (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80)
        --keep;
    std::string name = ".";
    name.append(targetName, 0, keep);
    name += suffix;
    return name;
}

void writeWholeFile(const std::filesystem::path& target, std::string_view bytes) {
    const auto failure = [&](const std::string& why) {
        return HostFailure("cannot write " + quotedText(target.string(), 256) + ": " + why);
    };
    // Only a regular file is ever replaced: a device, a FIFO, a folder or a
    // link (which would be replaced, not followed) is left as it stands.
    const auto refuseUnlessRegular = [&] {
        struct stat existing{};
        if (::lstat(target.c_str(), &existing) == 0) {
            if (S_ISDIR(existing.st_mode)) throw failure(std::strerror(EISDIR));
            if (!S_ISREG(existing.st_mode))
                throw failure(std::string("it is ") + kindOfNode(existing.st_mode) + ", not a regular file");
        } else if (errno != ENOENT) {
            throw failure(std::strerror(errno));
        }
    };
    refuseUnlessRegular();
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path partial =
        target.parent_path() / partialFileName(target.filename().string(), static_cast<long>(::getpid()), serial++);
    // What an earlier process of the same number left there, or anything else
    // by that name; unlink removes a link itself, never what it points to.
    if (::unlink(partial.c_str()) != 0 && errno != ENOENT) throw failure(std::strerror(errno));
    const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) throw failure(std::strerror(errno));
    const auto discard = [&](int error) {
        ::unlink(partial.c_str());
        return failure(std::strerror(error));
    };
    {
        const SignalHeldBack sizeLimitIsAnError(SIGXFSZ);
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                const int error = count < 0 ? errno : ENOSPC;
                ::close(file);
                throw discard(error);
            }
            written += static_cast<std::size_t>(count);
        }
    }
    // Some file systems report a full disk only when the file is closed.
    if (::close(file) != 0) throw discard(errno);
    try {
        refuseUnlessRegular();
    } catch (const HostFailure&) {
        ::unlink(partial.c_str());
        throw;
    }
    if (::rename(partial.c_str(), target.c_str()) != 0) throw discard(errno);
}

}  // namespace quendolin
