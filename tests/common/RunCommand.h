// Runs a program the way a user does, through the shell, and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct RunResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// `output` is the command's standard output, and its standard error too when `withStderr`
// (otherwise that is dropped).
inline RunResult runCommand(const std::string& command, bool withStderr = false) {
    const std::string line = command + (withStderr ? " 2>&1" : " 2>/dev/null");
    RunResult r;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
