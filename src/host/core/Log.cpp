#include "host/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "host/context/EngineContext.h"

namespace host {

namespace {
// The sinks of one engine context: its log file (--log-file) and its captures.
struct LogState {
    FILE* file = nullptr;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;

    LogState() = default;
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& state() { return EngineContext::current().state<LogState>(); }

// Standard error is one stream for the whole process (and stdio locks it per line), so whether it
// is written is one switch too: tests and benchmarks turn it off once for every context.
std::atomic<bool> toStderr{true};
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace {
void toSinks(LogState& s, LogLevel level, std::string_view text) {
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        // Copy so that a sink may remove itself while being called.
        auto sinks = s.sinks;
        for (auto& [id, sink] : sinks) sink(line);
    }
}
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (toStderr.load(std::memory_order_relaxed))
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    toSinks(s, level, text);
}

void Log::forward(const LogLine& line) { toSinks(state(), line.level, line.text); }

bool Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setStderr(bool on) { toStderr = on; }
bool Log::stderrEnabled() { return toStderr; }

int Log::addSink(Sink sink) {
    int id = state().nextSink++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

}  // namespace host
