// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of its modules: where they are, and the voice and the
// worksheet writer taken from them.
#include "modules/modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "voice/speech_engine.h"
#include "io/whole_file.h"
#include "worksheet/progress_report.h"
#include "worksheet/worksheet_pdf.h"

namespace quendolin {

namespace {

// The modules' folder, from the program's own file: the same relative place
// in the build tree as in every install, wherever its prefix. Never a path
// relative to the working folder, which could hold anything.
std::optional<std::filesystem::path> moduleFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return std::nullopt;
    return (program.parent_path() / QUENDOLIN_MODULE_DIR).lexically_normal();
}

// The first bytes of a file, as many as it has up to `bytes`.
std::string fileStart(int file, std::size_t bytes, off_t at = 0) {
    std::string read(bytes, '\0');
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t count = ::pread(file, read.data() + got, bytes - got, at + static_cast<off_t>(got));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<std::size_t>(count);
    }
    read.resize(got);
    return read;
}

// Why the file at `path` is no module this program can load, or "" when it
// may be one: a library is mapped into memory, and the loader touching a
// part the file does not have (a file cut short) kills the process.
std::string unloadableBecause(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // Without O_NONBLOCK a FIFO put in a module's place would hold the open
    // until something wrote to it.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) return "cannot open " + path.string() + ": " + std::strerror(errno);
    struct stat status{};
    std::string why;
    if (::fstat(file, &status) != 0) {
        why = "cannot read " + path.string() + ": " + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = name + " is " + kindOfNode(status.st_mode) + ", not a regular file";
    } else {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        const std::string header = fileStart(file, sizeof(ElfW(Ehdr)));
        ElfW(Ehdr) elf{};
        std::memcpy(&elf, header.data(), std::min(header.size(), sizeof elf));
        const auto within = [size](std::uint64_t offset, std::uint64_t count, std::uint64_t each) {
            return offset <= size && (each == 0 || count <= (size - offset) / each);
        };
        if (header.size() < sizeof elf || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 ||
            elf.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) || elf.e_type != ET_DYN) {
            why = name + " is not a library of this machine";
        } else if (!within(elf.e_phoff, elf.e_phnum, elf.e_phentsize) ||
                   !within(elf.e_shoff, elf.e_shnum, elf.e_shentsize) || elf.e_phentsize != sizeof(ElfW(Phdr))) {
            why = name + " is cut short (" + std::to_string(size) + " bytes)";
        } else {
            const std::string table = fileStart(file, std::size_t{elf.e_phnum} * elf.e_phentsize,
                                                static_cast<off_t>(elf.e_phoff));
            for (std::size_t i = 0; i < elf.e_phnum && why.empty(); ++i) {
                ElfW(Phdr) segment{};
                std::memcpy(&segment, table.data() + i * sizeof segment, sizeof segment);
                if (!within(segment.p_offset, segment.p_filesz, 1))
                    why = name + " is cut short (" + std::to_string(size) + " bytes)";
            }
        }
    }
    ::close(file);
    return why;
}

}  // namespace

void* moduleEntry(const char* name, const char* entry, std::string& why) {
    // A module stays loaded: the voice's library cannot be loaded twice.
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    const std::lock_guard lock(mutex);
    void*& handle = loaded[name];
    if (handle == nullptr) {
        const auto folder = moduleFolder();
        if (!folder) {
            why = "the program cannot find its own file in /proc/self/exe";
            return nullptr;
        }
        const std::filesystem::path path = *folder / name;
        if (why = unloadableBecause(path); !why.empty()) return nullptr;
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* error = dlerror();
            why = error != nullptr ? error : "cannot load " + path.string();
            return nullptr;
        }
        // A module of another build may take or give its entries otherwise.
        const auto* stamp = static_cast<const char*>(dlsym(handle, "quendolinModuleStamp"));
        if (stamp == nullptr || std::strcmp(stamp, QUENDOLIN_MODULE_STAMP) != 0) {
            dlclose(handle);
            handle = nullptr;
            why = std::string(name) + " belongs to another build of quendolin";
            return nullptr;
        }
    }
    void* address = dlsym(handle, entry);
    if (address == nullptr) why = std::string(name) + " has no " + entry;
    return address;
}

const SpeechEngine* speechEngine(std::string& why) {
    using Entry = const SpeechEngine* (*)();
    const auto entry = reinterpret_cast<Entry>(moduleEntry("quendolin-speech.so", "quendolinSpeechEngine", why));
    return entry != nullptr ? entry() : nullptr;
}

std::string worksheetPdf(const WorksheetSet& set) {
    std::string why;
    const auto entry =
        reinterpret_cast<WorksheetPdfEntry>(moduleEntry("quendolin-worksheet.so", "quendolinWorksheetPdf", why));
    if (entry == nullptr) throw std::runtime_error("cannot draw the worksheet without its writer (" + why + ")");
    return entry()(set);
}

std::string progressPdf(const ProgressReport& report) {
    std::string why;
    const auto entry =
        reinterpret_cast<ProgressPdfEntry>(moduleEntry("quendolin-worksheet.so", "quendolinProgressPdf", why));
    if (entry == nullptr) throw std::runtime_error("cannot draw the progress report without its writer (" + why + ")");
    return entry()(report);
}

}  // namespace quendolin
