// SPDX-License-Identifier: GPL-3.0-or-later
// The German voice from the eSpeak NG library, synthesised in this process.
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <string>

#include "voice/speech_engine.h"

// eSpeak NG's library opens a sound device (through pcaudiolib: a PulseAudio
// client with its folders, shared memory and sockets) even when it only hands
// samples back. These take the place of pcaudiolib's functions for it: an
// output that goes nowhere, so that the voice never touches a sound server
// or a device. The samples reach the suite through the synthesis callback.
struct audio_object;
static char silentOutput;
extern "C" {
__attribute__((visibility("default"))) audio_object* create_audio_device_object(const char*, const char*, const char*) {
    return reinterpret_cast<audio_object*>(&silentOutput);
}
__attribute__((visibility("default"))) int audio_object_open(audio_object*, int, std::uint32_t, std::uint8_t) {
    return 0;
}
__attribute__((visibility("default"))) void audio_object_close(audio_object*) {}
__attribute__((visibility("default"))) void audio_object_destroy(audio_object*) {}
__attribute__((visibility("default"))) int audio_object_write(audio_object*, const void*, std::size_t) { return 0; }
__attribute__((visibility("default"))) int audio_object_drain(audio_object*) { return 0; }
__attribute__((visibility("default"))) int audio_object_flush(audio_object*) { return 0; }
__attribute__((visibility("default"))) const char* audio_object_strerror(audio_object*, int) {
    return "the voice plays to no sound device";
}
}

namespace quendolin {

namespace {

constexpr const char* voiceName = "de";
// A little slower than the library's 175 words a minute, for learners.
constexpr int wordsPerMinute = 150;
// The library hands samples over in pieces of this length.
constexpr int chunkMilliseconds = 50;

// eSpeak NG sets the whole process's character type to C.UTF-8 when it
// starts; other threads (the window's text input) read it, so it is put back
// as it was. The library itself gets the same through this thread's own
// locale, while it works.
locale_t utf8Locale = nullptr;

class ProcessLocaleKept {
public:
    ProcessLocaleKept() {
        const char* now = std::setlocale(LC_CTYPE, nullptr);
        before_ = now != nullptr ? now : "C";
    }
    ~ProcessLocaleKept() {
        const char* now = std::setlocale(LC_CTYPE, nullptr);
        if (now == nullptr || before_ != now) std::setlocale(LC_CTYPE, before_.c_str());
    }
    ProcessLocaleKept(const ProcessLocaleKept&) = delete;
    ProcessLocaleKept& operator=(const ProcessLocaleKept&) = delete;

private:
    std::string before_;
};

class ThreadInUtf8 {
public:
    ThreadInUtf8() : before_(utf8Locale != nullptr ? uselocale(utf8Locale) : nullptr) {}
    ~ThreadInUtf8() {
        if (before_ != nullptr) uselocale(before_);
    }
    ThreadInUtf8(const ThreadInUtf8&) = delete;
    ThreadInUtf8& operator=(const ThreadInUtf8&) = delete;

private:
    locale_t before_;
};

struct Request {
    SpeechEngine::Sink sink;
    const void* user;
    bool stopped = false;
};

int receiveSamples(short* samples, int count, espeak_EVENT* events) {
    auto* request = static_cast<Request*>(events->user_data);
    if (request == nullptr || request->stopped) return 1;
    if (samples == nullptr || count <= 0) return 0;
    if (!request->sink(request->user, samples, static_cast<std::size_t>(count))) {
        request->stopped = true;
        return 1;
    }
    return 0;
}

// The voice's data, checked before the library reads it: the library takes
// every file for granted, and one cut short, a FIFO or a device in its place
// crashes or holds it (a process of its own contains what the check misses).
namespace data {

// The files the German voice reads, each with the least it can hold: the
// phoneme data and index begin with a version word and another, the table
// with a count and one table's heading, the dictionary with two offsets and
// its 1024-entry hash table.
struct Needed {
    const char* name;
    std::uintmax_t leastBytes;
};
constexpr Needed neededFiles[] = {
    {"phontab", 4 + 36}, {"phonindex", 8}, {"phondata", 8}, {"intonations", 1}, {"de_dict", 8 + 1024},
};
// The data's format version (the first word of phondata and phonindex) whose
// phoneme table is walked below; another version gets the other checks only.
constexpr std::uint32_t walkedVersion = 0x014801;
constexpr std::size_t tableHeadingBytes = 4 + 32;  // count, includes, padding, name
constexpr std::size_t phonemeBytes = 16;
constexpr std::size_t phonemeProgramAt = 8;  // its first instruction in phonindex
constexpr off_t mostManifestBytes = 4 << 20;

std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '\'');
    text += path.native();
    text += '\'';
    return text;
}

const char* kindOf(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::fifo: return "a FIFO";
    case file_type::socket: return "a socket";
    case file_type::character: return "a character device";
    case file_type::block: return "a block device";
    case file_type::directory: return "a folder";
    case file_type::not_found: return "a link to nothing";
    default: return "something else";
    }
}

// Why the file at `path` cannot be read as data, or "".
std::string notAFile(const std::filesystem::path& path, std::uintmax_t leastBytes) {
    struct stat status{};
    // stat, not open: a FIFO is told by its type without waiting for a writer.
    if (::stat(path.c_str(), &status) != 0)
        return quoted(path) + (errno == ENOENT ? " is missing" : std::string(": ") + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) {
        const auto type = std::filesystem::status(path).type();
        return quoted(path) + " is " + kindOf(type) + ", not a regular file";
    }
    if (static_cast<std::uintmax_t>(status.st_size) < leastBytes)
        return quoted(path) + " is cut short (" + std::to_string(status.st_size) + " bytes)";
    return "";
}

// The first `most` bytes of a regular file (all of it by default).
std::string bytesOf(const std::filesystem::path& path, std::size_t most = SIZE_MAX) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    std::string bytes(std::min<std::uintmax_t>(std::filesystem::file_size(path, error), most), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return word;
}

// The phoneme table walked to its end: its tables fill the file exactly, and
// every phoneme's program lies within the index.
std::string tableFault(const std::filesystem::path& folder) {
    const std::string table = bytesOf(folder / "phontab");
    const auto indexBytes = std::filesystem::file_size(folder / "phonindex");
    const std::size_t tables = static_cast<unsigned char>(table[0]);
    std::size_t at = 4;
    for (std::size_t t = 0; t < tables; ++t) {
        if (at + tableHeadingBytes > table.size()) break;
        const std::size_t phonemes = static_cast<unsigned char>(table[at]);
        at += tableHeadingBytes;
        for (std::size_t p = 0; p < phonemes && at + phonemeBytes <= table.size(); ++p, at += phonemeBytes) {
            const std::size_t program = wordAt(table, at + phonemeProgramAt) & 0xFFFF;
            if (program * 2 >= indexBytes)
                return quoted(folder / "phonindex") + " is cut short (" + std::to_string(indexBytes) + " bytes)";
        }
    }
    if (at != table.size())
        return quoted(folder / "phontab") + " is cut short or damaged (" + std::to_string(table.size()) + " bytes)";
    return "";
}

// The library's list of what it compiled into phondata, each item at its
// address: the last must lie within the file. (The library itself never
// reads the list; without one, or with something else in its place, the
// other checks stand alone.)
std::string manifestFault(const std::filesystem::path& folder) {
    const auto manifest = folder / "phondata-manifest";
    struct stat status{};
    if (::stat(manifest.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > mostManifestBytes)
        return "";
    std::istringstream lines(bytesOf(manifest));
    unsigned long long last = 0;
    for (std::string line; std::getline(lines, line);) {
        // "S  0x8654c  vowel/&_3": the kind of item, its address, its source.
        std::istringstream fields(line);
        std::string kind, address;
        if (!(fields >> kind >> address) || kind.size() != 1 || !address.starts_with("0x")) continue;
        last = std::max(last, std::strtoull(address.c_str() + 2, nullptr, 16));
    }
    const auto size = std::filesystem::file_size(folder / "phondata");
    if (last >= size) return quoted(folder / "phondata") + " is cut short (" + std::to_string(size) + " bytes)";
    return "";
}

// Why the German voice's data in `folder` cannot be used, or "".
std::string fault(const std::filesystem::path& folder) {
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "there is no data folder " + quoted(folder);
    for (const Needed& needed : neededFiles) {
        if (std::string why = notAFile(folder / needed.name, needed.leastBytes); !why.empty()) return why;
    }
    // An optional file, read when it is there.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / "config"))) {
        if (std::string why = notAFile(folder / "config", 0); !why.empty()) return why;
    }
    // Looking for the voice, the library reads every voice file there is.
    for (const char* voices : {"voices", "lang"}) {
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator(folder / voices, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            const auto type = entry->status(error).type();
            if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::directory)
                return quoted(entry->path()) + " is " + kindOf(type) + ", not a regular file";
        }
    }
    if (std::string why = manifestFault(folder); !why.empty()) return why;
    if (wordAt(bytesOf(folder / "phondata", 4), 0) == walkedVersion) return tableFault(folder);
    return "";
}

}  // namespace data

// "what: the library's reason" into `why`.
void statusMessage(const char* what, espeak_ng_STATUS status, char* why, std::size_t whyBytes) {
    if (why == nullptr || whyBytes == 0) return;
    char reason[160] = "";
    espeak_ng_GetStatusCodeMessage(status, reason, sizeof reason);
    std::snprintf(why, whyBytes, "%s: %s", what, reason);
}

// Where the library takes its data from (its own data path, in the user's
// home, or the system's), as it chose when it looked.
const char* dataFolder() {
    static bool looked = false;
    if (!looked) {
        espeak_ng_InitializePath(nullptr);
        looked = true;
    }
    const char* folder = nullptr;
    espeak_Info(&folder);
    return folder != nullptr ? folder : "";
}

// The library's own start, which reports a failure instead of ending the
// process (its older entry, espeak_Initialize, exits without
// espeakINITIALIZE_DONT_EXIT and prints besides).
int openVoice(char* why, std::size_t whyBytes) {
    const ProcessLocaleKept localeKept;
    if (const std::string fault = data::fault(dataFolder()); !fault.empty()) {
        if (why != nullptr && whyBytes > 0) std::snprintf(why, whyBytes, "eSpeak NG cannot read its data: %s", fault.c_str());
        return 0;
    }
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        statusMessage("eSpeak NG cannot read its data", status, why, whyBytes);
        return 0;
    }
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, chunkMilliseconds, nullptr);
    if (status == ENS_OK) status = espeak_ng_SetVoiceByName(voiceName);
    if (status != ENS_OK) {
        statusMessage("eSpeak NG has no German voice", status, why, whyBytes);
        espeak_Terminate();
        return 0;
    }
    if (utf8Locale == nullptr) utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetSynthCallback(receiveSamples);
    return espeak_ng_GetSampleRate();
}

void synthesize(const char* utf8Text, std::size_t bytes, SpeechEngine::Sink sink, const void* user) {
    const std::string text(utf8Text, bytes);  // the library wants it terminated
    Request request{sink, user};
    const ThreadInUtf8 utf8;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &request);
}

void closeVoice() {
    const ProcessLocaleKept localeKept;
    espeak_Terminate();
}

constexpr SpeechEngine espeakEngine{dataFolder, openVoice, synthesize, closeVoice};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SpeechEngine* quendolinSpeechEngine() {
    return &espeakEngine;
}

}  // namespace quendolin
