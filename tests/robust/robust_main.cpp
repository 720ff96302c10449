// SPDX-License-Identifier: GPL-3.0-or-later
// quendolin_robust: the long storms and the soak, for bench/ and for replaying
// a failing storm session.
//   quendolin_robust storm [--seed S] [--seeds N] [--keys K]
//   quendolin_robust script --seed S --session N [--keys K]   (a session's headless script)
//   quendolin_robust soak [--hours H]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "robust/soak.h"
#include "robust/storm.h"

namespace {

using namespace quendolin::robust;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double wallSeconds() {
    using clock = std::chrono::steady_clock;
    static const auto start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

int usage() {
    std::fputs("usage: quendolin_robust storm [--seed S] [--seeds N] [--keys K]\n"
               "       quendolin_robust script --seed S --session N [--keys K]\n"
               "       quendolin_robust soak [--hours H]\n",
               stderr);
    return 2;
}

int storm(unsigned long long firstSeed, long seeds, long keys) {
    StormFigures all;
    for (long i = 0; i < seeds; ++i) {
        StormOptions options;
        options.seed = firstSeed + static_cast<unsigned long long>(i);
        options.keys = keys;
        const StormResult result = runStorm(options);
        all.add(result.figures);
        if (result.failure) {
            const StormFailure& f = *result.failure;
            std::printf("FAIL seed %llu session %ld: %s\n  replay: quendolin --headless --script %s --out DIR "
                        "--start \"%s\"\n",
                        static_cast<unsigned long long>(f.seed), f.session, f.message.c_str(), f.replayFile.c_str(),
                        f.script.start.c_str());
            return 1;
        }
    }
    wallSeconds();
    std::printf("storm: %ld keys, seeds %llu-%llu, %ld sessions (%ld ended from the menu by a storm key)\n",
                all.keys, firstSeed, firstSeed + static_cast<unsigned long long>(seeds - 1), all.sessions,
                all.quitsInStorm);
    std::printf("storm: %.1f virtual hours; longest without listening to the keyboard %.2f virtual s (%s)\n",
                all.virtualSeconds / 3600.0, all.longestUnanswered, all.longestUnansweredAt.c_str());
    std::printf("storm: %ld questions of the games answered\n", all.gameQuestions);
    for (std::size_t i = 1; i < placeCount; ++i) {
        std::printf("storm: %-10s %7ld visits, %9ld keys\n", placeName(static_cast<Place>(i)), all.visits[i],
                    all.keysIn[i]);
    }
    std::printf("storm: %.1f s wall, peak memory %ld KiB\n", wallSeconds(), peakKilobytes());
    return 0;
}

// The last session of a storm may have been cut short to the storm's keys:
// --keys gives its length then.
int script(unsigned long long seed, long session, long keys) {
    const SessionRun run = runSession(seed, session, keys > 0 ? keys : sessionKeys(seed, session), StormOptions{});
    std::fputs(run.script.text.c_str(), stdout);
    if (run.failure) std::fprintf(stderr, "the session fails: %s\n", run.failure->c_str());
    return 0;
}

int soak(double hours) {
    SoakOptions options;
    options.hours = hours;
    const SoakResult result = runSoak(options);
    std::printf("soak: %.2f virtual hours on the clock screen from %s\n", result.virtualHours, options.start.c_str());
    std::printf("soak: %ld minute steps (%ld expected), at most %.2f s after the computer's minute; %ld cuckoo calls "
                "at %ld full and quarter hours\n",
                result.minuteSteps, result.expectedSteps, result.worstStepOffset, result.cuckooCalls,
                result.cuckooMarks);
    std::printf("soak: live heap %lld bytes after the first hour, %lld at the end; %lld allocations in %ld quiet "
                "quarter seconds\n",
                result.liveBytesAfterFirstHour, result.liveBytesAtEnd, result.allocationsBetweenSteps,
                result.passesBetweenSteps);
    std::printf("soak: %.1f s wall, peak memory %ld KiB\n", wallSeconds(), peakKilobytes());
    for (const std::string& fault : result.faults) std::printf("FAIL %s\n", fault.c_str());
    return result.faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    wallSeconds();
    if (argc < 2) return usage();
    const std::string command = argv[1];
    unsigned long long seed = 1;
    long seeds = 1;
    long keys = 0;
    long session = 0;
    double hours = 26.0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--seed") seed = std::strtoull(value, nullptr, 10);
        else if (option == "--seeds") seeds = std::strtol(value, nullptr, 10);
        else if (option == "--keys") keys = std::strtol(value, nullptr, 10);
        else if (option == "--session") session = std::strtol(value, nullptr, 10);
        else if (option == "--hours") hours = std::strtod(value, nullptr);
        else return usage();
    }
    if (command == "storm") return storm(seed, seeds, keys > 0 ? keys : 1000000);
    if (command == "script") return script(seed, session, keys);
    if (command == "soak") return soak(hours);
    return usage();
}
