// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host/script.h"

namespace quendolin {

namespace {

[[noreturn]] void failWith(const std::string& path, int error) {
    throw std::runtime_error("cannot write " + quotedText(path, 256) + ": " + std::strerror(error));
}

// Owns the temporary until it has been renamed into place.
class Temporary {
public:
    explicit Temporary(const std::string& path) {
        const std::filesystem::path target(path);
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        std::string hidden = ".";
        hidden += target.filename().string();
        hidden += ".XXXXXX";
        name_ = (folder / hidden).string();
        std::vector<char> pattern(name_.begin(), name_.end());
        pattern.push_back('\0');
        fd_ = mkostemp(pattern.data(), O_CLOEXEC);  // O_CREAT | O_EXCL
        if (fd_ < 0) failWith(path, errno);
        name_ = pattern.data();
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // After a successful close; -1 otherwise with errno set.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void renamed() { name_.clear(); }

private:
    int fd_ = -1;
    std::string name_;
};

// mkstemp makes the file private; a sheet gets the permissions any new file would.
int permissionsForNewFiles() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~static_cast<int>(mask);
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    Temporary temporary(path);
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(temporary.fd(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWith(path, errno);
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(temporary.fd(), static_cast<mode_t>(permissionsForNewFiles())) != 0) failWith(path, errno);
    if (::fsync(temporary.fd()) != 0) failWith(path, errno);
    if (temporary.close() != 0) failWith(path, errno);
    if (::rename(temporary.name().c_str(), path.c_str()) != 0) failWith(path, errno);
    temporary.renamed();
}

}  // namespace quendolin
