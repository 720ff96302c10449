// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/speech_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "voice/speech_engine.h"
#include "io/signal_held_back.h"

namespace quendolin {

namespace {

// The voice answers within milliseconds; this is for a machine so loaded
// that it hardly runs, and for a library caught in a loop on damaged data.
constexpr int answerSeconds = 20;
// What no voice sends or is sent: a piece of more than a minute, a text of
// more than a megabyte, a message of more than a few lines.
constexpr std::uint32_t mostPieceSamples = 1u << 21;
constexpr std::uint32_t mostTextBytes = 1u << 20;
constexpr std::uint32_t mostMessageBytes = 4096;
constexpr std::size_t mostComplaintBytes = 200;
// Where the voice's process keeps its two pipes.
constexpr int servedRequests = 3;
constexpr int servedReplies = 4;

bool writeAll(int file, const void* from, std::size_t bytes) {
    const auto* at = static_cast<const char*>(from);
    while (bytes > 0) {
        const ssize_t count = ::write(file, at, bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        at += count;
        bytes -= static_cast<std::size_t>(count);
    }
    return true;
}

bool readAll(int file, void* into, std::size_t bytes) {
    auto* at = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t count = ::read(file, at, bytes);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        at += count;
        bytes -= static_cast<std::size_t>(count);
    }
    return true;
}

bool writeMessage(int file, const std::string& text) {
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), mostMessageBytes));
    return writeAll(file, &length, sizeof length) && writeAll(file, text.data(), length);
}

// The text of a process's end: "Segmentation fault", "status 3".
std::string endOf(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = ::strsignal(WTERMSIG(status));
        return name != nullptr ? name : "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(WEXITSTATUS(status));
}

// Bytes a terminal would act on, as \xNN: the library's words reach the
// suite's one line.
std::string printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The voice's side of the pipes: the library's data folder, then its sample
// rate (or 0 and why not), then for each text its pieces, each answered
// with 1 (go on) or 0 (stop), and a piece of 0 samples at its end.
struct Served {
    int requests;
    int replies;
};

bool servePiece(const void* user, const std::int16_t* samples, std::size_t count) {
    const auto& served = *static_cast<const Served*>(user);
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(count, mostPieceSamples));
    std::uint8_t goOn = 0;
    if (!writeAll(served.replies, &length, sizeof length) ||
        !writeAll(served.replies, samples, static_cast<std::size_t>(length) * sizeof *samples) ||
        !readAll(served.requests, &goOn, sizeof goOn))
        ::_exit(0);  // the suite has gone
    return goOn == 1;
}

[[noreturn]] void serve(int requests, int replies) {
    std::string why;
    const SpeechEngine* engine = speechEngine(why);
    if (!writeMessage(replies, engine != nullptr ? engine->dataFolder() : "")) ::_exit(0);
    std::array<char, 256> reason{};
    const std::int32_t rate = engine != nullptr ? engine->open(reason.data(), reason.size()) : 0;
    reason.back() = '\0';
    if (engine != nullptr) why = reason[0] != '\0' ? reason.data() : "eSpeak NG cannot start";
    if (!writeAll(replies, &rate, sizeof rate) || rate <= 0) {
        writeMessage(replies, why);
        ::_exit(0);
    }
    const Served served{requests, replies};
    std::string text;
    for (std::uint32_t length = 0; readAll(requests, &length, sizeof length) && length <= mostTextBytes;) {
        text.resize(length);
        if (!readAll(requests, text.data(), length)) break;
        engine->synthesize(text.data(), text.size(), servePiece, &served);
        const std::int32_t end = 0;
        if (!writeAll(replies, &end, sizeof end)) break;
    }
    ::_exit(0);
}

// In the new process: its pipes at fixed numbers, its error stream into the
// third, nothing else of the suite's open, no signal of the suite's terminal.
[[noreturn]] void becomeVoice(pid_t suite, int requests, int replies, int complaints) {
    // Copies above the numbers they go to first: a suite whose own standard
    // streams were closed may have had its pipes made there.
    const int keptRequests = ::fcntl(requests, F_DUPFD, 10);
    const int keptReplies = ::fcntl(replies, F_DUPFD, 10);
    const int keptComplaints = ::fcntl(complaints, F_DUPFD, 10);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (keptRequests < 0 || keptReplies < 0 || keptComplaints < 0 || nothing < 0 || ::dup2(nothing, 0) < 0 ||
        ::dup2(keptComplaints, 1) < 0 || ::dup2(keptComplaints, 2) < 0 ||
        ::dup2(keptRequests, servedRequests) < 0 || ::dup2(keptReplies, servedReplies) < 0)
        ::_exit(1);
    ::close_range(servedReplies + 1, UINT_MAX, 0);
    ::setpgid(0, 0);
    // Ends with the suite's thread that started it, should the suite end
    // while the library is busy and reads no pipe.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != suite) ::_exit(0);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    serve(servedRequests, servedReplies);
}

}  // namespace

int SpeechProcess::start(std::string& why) {
    stop();
    int requests[2] = {-1, -1}, replies[2] = {-1, -1}, complaints[2] = {-1, -1};
    if (::pipe2(requests, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0 || ::pipe2(complaints, O_CLOEXEC) != 0) {
        why = std::string("cannot start the voice: ") + std::strerror(errno);
        for (const int file : {requests[0], requests[1], replies[0], replies[1], complaints[0], complaints[1]}) {
            if (file >= 0) ::close(file);
        }
        return 0;
    }
    // What the suite's streams hold would otherwise be written twice.
    std::fflush(nullptr);
    const pid_t suite = ::getpid();
    const pid_t child = ::fork();
    const int forkError = errno;
    if (child == 0) becomeVoice(suite, requests[0], replies[1], complaints[1]);
    ::close(requests[0]);
    ::close(replies[1]);
    ::close(complaints[1]);
    requests_ = requests[1];
    replies_ = replies[0];
    complaints_ = complaints[0];
    if (child < 0) {
        lose(Loss::told, std::string("cannot start the voice: ") + std::strerror(forkError));
        why = lost_;
        return 0;
    }
    child_ = child;
    firstComplaint_.clear();
    lost_.clear();
    std::int32_t rate = 0;
    if (!receiveMessage(dataFolder_) || !receive(&rate, sizeof rate)) {
        why = lost_;
        return 0;
    }
    if (rate <= 0) {
        std::string reason;
        if (receiveMessage(reason)) lose(Loss::told, printable(reason));
        why = lost_;
        return 0;
    }
    // A library that complained while it loaded found its data damaged.
    readComplaints();
    if (!firstComplaint_.empty()) {
        lose(Loss::stopped, "eSpeak NG cannot load its data");
        why = lost_;
        return 0;
    }
    return rate;
}

bool SpeechProcess::synthesize(std::string_view utf8Text, const ChunkSink& chunk, std::string& why) {
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(utf8Text.size(), mostTextBytes));
    if (child_ < 0 || !send(&length, sizeof length) || !send(utf8Text.data(), length)) {
        why = lost_;
        return false;
    }
    std::vector<std::int16_t>& samples = piece_;
    for (;;) {
        std::int32_t count = 0;
        if (!receive(&count, sizeof count)) break;
        if (count == 0) {
            // Damaged data shows in the library's complaints while it speaks.
            readComplaints();
            if (firstComplaint_.empty()) return true;
            lose(Loss::stopped, "eSpeak NG cannot read its data");
            break;
        }
        if (count < 0 || static_cast<std::uint32_t>(count) > mostPieceSamples) {
            lose(Loss::stopped, "the voice sent what no voice sends");
            break;
        }
        samples.resize(static_cast<std::size_t>(count));
        if (!receive(samples.data(), samples.size() * sizeof samples[0])) break;
        const std::uint8_t goOn = chunk(samples) ? 1 : 0;
        if (!send(&goOn, sizeof goOn)) break;
    }
    why = lost_;
    return false;
}

bool SpeechProcess::receive(void* into, std::size_t bytes) {
    auto* at = static_cast<char*>(into);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(answerSeconds);
    while (bytes > 0 && child_ > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            lose(Loss::stopped, "eSpeak NG gave no answer within " + std::to_string(answerSeconds) + " seconds");
            return false;
        }
        pollfd ready[2] = {{replies_, POLLIN, 0}, {complaints_, POLLIN, 0}};
        const int count = ::poll(ready, complaints_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            lose(Loss::stopped, std::string("cannot hear the voice: ") + std::strerror(errno));
            return false;
        }
        if (complaints_ >= 0 && ready[1].revents != 0) readComplaints();
        if (ready[0].revents == 0) continue;
        const ssize_t got = ::read(replies_, at, bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            lose(Loss::ended);
            return false;
        }
        at += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return bytes == 0;
}

bool SpeechProcess::receiveMessage(std::string& text) {
    std::uint32_t length = 0;
    if (!receive(&length, sizeof length)) return false;
    if (length > mostMessageBytes) {
        lose(Loss::stopped, "the voice sent what no voice sends");
        return false;
    }
    text.assign(length, '\0');
    return receive(text.data(), length);
}

bool SpeechProcess::send(const void* from, std::size_t bytes) {
    if (child_ < 0) return false;
    // A voice that has ended is EPIPE here, not the end of the suite.
    const SignalHeldBack endedVoice(SIGPIPE);
    if (writeAll(requests_, from, bytes)) return true;
    lose(Loss::ended);
    return false;
}

void SpeechProcess::readComplaints() {
    for (;;) {
        pollfd ready{complaints_, POLLIN, 0};
        if (complaints_ < 0 || ::poll(&ready, 1, 0) <= 0 || ready.revents == 0) return;
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(complaints_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Its error stream closes only as it ends.
            ::close(complaints_);
            complaints_ = -1;
            return;
        }
        // Only the first line is kept: it names the fault, the rest repeats it.
        if (firstComplaint_.empty() || firstComplaint_.back() != '\n') {
            firstComplaint_.append(buffer.data(), static_cast<std::size_t>(got));
            const std::size_t end = firstComplaint_.find('\n');
            if (end != std::string::npos) firstComplaint_.resize(end + 1);
            if (firstComplaint_.size() > mostComplaintBytes) firstComplaint_.resize(mostComplaintBytes);
        }
    }
}

void SpeechProcess::lose(Loss loss, const std::string& reason) {
    int status = 0;
    if (child_ > 0) {
        // One that ended has closed its pipes as it went; waiting for it is
        // short. One that hangs or complains is ended here.
        if (loss != Loss::ended) ::kill(child_, SIGKILL);
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        readComplaints();
    }
    std::string complaint = firstComplaint_;
    while (!complaint.empty() && (complaint.back() == '\n' || complaint.back() == '\r')) complaint.pop_back();
    const std::string data = dataFolder_.empty() ? "" : " in '" + printable(dataFolder_) + "'";
    if (loss == Loss::told || complaint.empty()) {
        lost_ = loss == Loss::ended ? "eSpeak NG stopped on its data" + data + " (" + endOf(status) + ")" : reason;
    } else {
        lost_ = "eSpeak NG finds its data" + data + " damaged: " + printable(complaint);
    }
    closePipes();
}

void SpeechProcess::stop() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    closePipes();
}

void SpeechProcess::closePipes() {
    for (int* file : {&requests_, &replies_, &complaints_}) {
        if (*file >= 0) ::close(*file);
        *file = -1;
    }
    child_ = -1;
}

}  // namespace quendolin
