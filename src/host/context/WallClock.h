// The engine context's wall clock: the calendar time that date arithmetic uses (time-based jobs,
// file stamps). Tests fix it to a chosen date; otherwise it reads the system clock.
#pragma once

#include <chrono>
#include <optional>

namespace host {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return _fixed ? *_fixed + _offset : std::chrono::system_clock::now() + _offset; }
    // Seconds since the Unix epoch, UTC.
    std::int64_t unixSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
    }
    // Freezes the clock at `t` (tests); advance() moves a frozen or a live clock forward.
    void set(TimePoint t) {
        _fixed = t;
        _offset = {};
    }
    void advance(std::chrono::system_clock::duration d) { _offset += d; }
    // Back to the system clock.
    void reset() {
        _fixed.reset();
        _offset = {};
    }

private:
    std::optional<TimePoint> _fixed;
    std::chrono::system_clock::duration _offset{};
};

}  // namespace host
