// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/record_folder.h"

namespace quendolin::testing {

Finished runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& home,
                    const std::vector<std::string>& settings, unsigned hangSeconds) {
    const std::filesystem::path printed = home.parent_path() / (home.filename().string() + ".printed");
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("ESPEAK_DATA_PATH");
        for (const std::string& setting : settings) ::putenv(const_cast<char*>(setting.c_str()));
        if (hangSeconds > 0) ::alarm(hangSeconds);
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Finished finished;
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    finished.output = fileBytes(printed);
    finished.peakKilobytes = usage.ru_maxrss;
    finished.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::filesystem::remove(printed);
    return finished;
}

}  // namespace quendolin::testing
