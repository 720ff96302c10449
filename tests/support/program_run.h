// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real program in a home of the test's own and tells how it ended,
// what it printed and what it cost.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quendolin::testing {

struct Finished {
    int status = -1;  // the exit status, or minus the signal that ended it
    std::string output;
    long peakKilobytes = 0;
    double cpuSeconds = 0.0;  // user and system
};

// Runs `arguments` with HOME set to `home` (and no other voice data path)
// and the variables `settings` ("NAME=VALUE"), what it prints gathered in one
// file beside the home. A run that outlives `hangSeconds` (when given) ends
// by SIGALRM: the test sees status -14 rather than waiting for ever.
Finished runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& home,
                    const std::vector<std::string>& settings = {}, unsigned hangSeconds = 0);

}  // namespace quendolin::testing
