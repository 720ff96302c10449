// SPDX-License-Identifier: GPL-3.0-or-later
// The German voice in a process of its own. eSpeak NG reads data files that
// may be damaged: there a crash or a hang of the library, or its complaints
// on the error stream, end that process only, and the suite goes on without
// speech. The samples come back through a pipe piece by piece, each piece
// answered before the next is made, so that a piece can end the utterance
// as it did in the suite's own process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quendolin {

class SpeechProcess {
public:
    SpeechProcess() = default;
    ~SpeechProcess() { stop(); }
    SpeechProcess(const SpeechProcess&) = delete;
    SpeechProcess& operator=(const SpeechProcess&) = delete;

    // Starts the voice's process, which loads the voice: its sample rate in
    // hertz, or 0 with the reason in `why` (the process gone again). Call it
    // on a thread that lives as long as the voice: the process ends with it.
    int start(std::string& why);

    // Hands the samples of `utf8Text` to `chunk` piece by piece as they are
    // made; a chunk that returns false ends the synthesis there. False when
    // the voice was lost on the way, with the reason in `why`: the process
    // is gone then, and every later call returns false at once.
    using ChunkSink = std::function<bool(std::span<const std::int16_t>)>;
    bool synthesize(std::string_view utf8Text, const ChunkSink& chunk, std::string& why);

    // Ends the process.
    void stop();

private:
    // The next `bytes` of the voice's answers, or false with the reason in
    // lost_ (the process ended, gave no answer in time, or complained).
    bool receive(void* into, std::size_t bytes);
    // A text of the voice's: its length, then its bytes.
    bool receiveMessage(std::string& text);
    bool send(const void* from, std::size_t bytes);
    // Takes in what the library wrote on its error stream.
    void readComplaints();
    // How the voice was lost: it said why (its reason is all), it ended by
    // itself (its end says how), or it was ended here (for `reason`).
    enum class Loss { told, ended, stopped };
    // Ends the process and closes its pipes; lost_ says why: the library's
    // first complaint where there was one, else the loss and `reason`.
    void lose(Loss loss, const std::string& reason = "");
    void closePipes();

    pid_t child_ = -1;
    int requests_ = -1;    // texts and answers to its pieces, to the process
    int replies_ = -1;     // its sample rate and its pieces, from it
    int complaints_ = -1;  // its error stream
    std::string dataFolder_;
    std::string firstComplaint_;
    std::string lost_;
    // The last piece received, its room kept for the next.
    std::vector<std::int16_t> piece_;
};

}  // namespace quendolin
