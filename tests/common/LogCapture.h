// Captures the host log lines of the engine context current at construction, for the lifetime of
// the object, and keeps standard error quiet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<host::LogLine>& lines() const { return _lines; }
    // Number of lines equal to `text` (at `level` when given).
    int count(std::string_view text) const;
    int count(host::LogLevel level, std::string_view text) const;
    // Number of lines containing `fragment`.
    int countContaining(std::string_view fragment) const;
    bool has(std::string_view text) const { return count(text) > 0; }
    int errors() const;
    void clear() { _lines.clear(); }
    // All lines joined, for failure messages.
    std::string dump() const;

private:
    std::vector<host::LogLine> _lines;
    host::EngineContext& _context;
    int _sink = 0;
    bool _hadStderr = true;
};

}  // namespace testing_support
