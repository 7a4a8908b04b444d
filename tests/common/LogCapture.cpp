/*
 * Copies each line its sink receives and answers queries by scanning that list. The constructor
 * saves the stderr setting and the destructor puts it back, so nested captures must end in reverse
 * order.
 */
#include "LogCapture.h"

namespace testing_support {

LogCapture::LogCapture(bool quiet) : _context(host::EngineContext::current()), _hadStderr(host::Log::stderrEnabled()) {
    if (quiet) host::Log::setStderr(false);
    // The sink holds `this`, so it has to be removed before the object goes.
    _sink = host::Log::addSink([this](const host::LogLine& l) { _lines.push_back(l); });
}

// Another context may be current by now, so the one from construction is made current again to
// remove the sink where it was added.
LogCapture::~LogCapture() {
    host::EngineContext::Scope scope(_context);
    host::Log::removeSink(_sink);
    host::Log::setStderr(_hadStderr);
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : _lines) n += l.text == text;
    return n;
}

int LogCapture::count(host::LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& l : _lines) n += l.level == level && l.text == text;
    return n;
}

int LogCapture::countContaining(std::string_view fragment) const {
    int n = 0;
    for (auto& l : _lines) n += l.text.find(fragment) != std::string::npos;
    return n;
}

int LogCapture::errors() const {
    int n = 0;
    for (auto& l : _lines) n += l.level == host::LogLevel::Error;
    return n;
}

std::string LogCapture::dump() const {
    std::string out;
    for (auto& l : _lines) {
        out += host::logLevelName(l.level);
        out += ": ";
        out += l.text;
        out += '\n';
    }
    return out;
}

}  // namespace testing_support
