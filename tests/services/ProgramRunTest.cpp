// The hatchway program end to end: the device block at start, no raw machine id in the log, and
// equal seeds giving equal logs apart from machine facts and measured times.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "host/files/Files.h"

namespace services_tests {
namespace {

// Runs the program headless for 10 frames; returns its log file's text ("" when it failed).
std::string runLog(const TempDir& dir, const std::string& name, const std::string& extra,
                   const std::string& environment = {}) {
    std::string log = dir.file(name + ".log");
    std::string command = environment + " \"" + HATCHWAY_BINARY + "\" --headless --frames 10 --data-dir \"" +
                          dir.file(name + "-data") + "\" --log-file \"" + log + "\" " + extra + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return host::Files::readAll(log).value_or("");
}

int processorsOfThisMachine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    int n = 0;
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("processor", 0) == 0) ++n;
    return n;
}

// Machine facts and measured times vary between runs and machines; everything else must not.
std::string masked(const std::string& log) {
    static const char* const facts[] = {
        "Device Model: ",         "Device Name: ",          "Device Unique Identifier: ", "Graphics Device Name: ",
        "Graphics Device Type: ", "Graphics Memory Size: ", "Graphics Shader Level: ",    "Max Texture Size Model: ",
        "Processor Frequency: ",  "Processor Count: ",      "Processor Type: ",           "System Memory Size Model: ",
    };
    const std::string benchmark = "[info] [Benchmark::";
    const std::string elapsed = "] Elapsed Time: ";
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        for (const char* f : facts)
            if (line.rfind(f, 0) == 0) line = std::string(f) + "*";
        if (line.rfind(benchmark, 0) == 0 && line.find(elapsed) != std::string::npos)
            line = line.substr(0, line.find(elapsed) + elapsed.size()) + "*";
        out += line + "\n";
    }
    return out;
}

TEST(ProgramRunTest, TheStartLogsTheDeviceBlockOnce) {
    TempDir dir;
    std::string log = runLog(dir, "run", "--seed 5");
    ASSERT_FALSE(log.empty());
    std::size_t at = log.find("*** Device Info ***");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("*** Device Info ***", at + 1), std::string::npos);
    int processors = processorsOfThisMachine();
    if (processors > 0) {
        EXPECT_NE(log.find("\nProcessor Count: " + std::to_string(processors) + "\n"), std::string::npos) << log;
    }
    if (auto machineId = host::Files::readAll("/etc/machine-id")) {
        std::string raw = machineId->substr(0, machineId->find('\n'));
        if (!raw.empty()) {
            EXPECT_EQ(log.find(raw), std::string::npos);
        }
    }
}

TEST(ProgramRunTest, WithAGLContextTheBlockNamesTheGraphicsDevice) {
    TempDir dir;
    // The offscreen GL driver leaks by itself at exit; the leak checker is off for this run only.
    std::string log = runLog(dir, "gl", "--screenshot \"" + dir.file("shot.png") + "\"", "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_FALSE(log.empty());
    if (log.find("No OpenGL context") != std::string::npos) GTEST_SKIP() << "no OpenGL on this machine";
    EXPECT_NE(log.find("\nGraphics Device Type: OpenGLCore\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Graphics Device Name: Null Device"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nMax Texture Size Model: 0\n"), std::string::npos) << log;
}

TEST(ProgramRunTest, EqualSeedsGiveEqualLogs) {
    TempDir dir;
    std::string first = runLog(dir, "first", "--seed 1234");
    std::string second = runLog(dir, "second", "--seed 1234");
    ASSERT_FALSE(first.empty());
    // Each run has its own data directory; its path appears in no line, so the logs compare whole.
    EXPECT_EQ(masked(first), masked(second));
}

}  // namespace
}  // namespace services_tests
