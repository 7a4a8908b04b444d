// The host log: single diagnostic lines at three levels, written to standard error, to an optional
// file and to any number of captures (tests). Every sink sees every line in the order it was logged.
// The file and the captures belong to the calling thread's engine context (a line logged by a
// world's hook reaches its own context's sinks only); standard error is shared by the process.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Mirrors every line of the current context into `path` (truncated at open). Returns false when
    // it cannot be opened. The file is closed with the context at the latest.
    static bool openFile(const std::string& path);
    static void closeFile();
    // Standard error is on by default; tests and benchmarks turn it off to keep their output clean.
    static void setStderr(bool on);
    static bool stderrEnabled();

    // Adds a sink to the current context and returns its id for removeSink (in the same context).
    static int addSink(Sink sink);
    static void removeSink(int id);
};

}  // namespace host
