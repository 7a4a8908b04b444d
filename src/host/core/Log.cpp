#include "host/core/Log.h"

#include <cstdio>
#include <map>

namespace host {

namespace {
struct LogState {
    FILE* file = nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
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

bool Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "w");
    return state().file != nullptr;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::setStderr(bool on) { state().toStderr = on; }
bool Log::stderrEnabled() { return state().toStderr; }

int Log::addSink(Sink sink) {
    int id = state().nextSink++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

}  // namespace host
