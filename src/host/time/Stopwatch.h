// A high-resolution stopwatch on the monotonic clock: elapsed milliseconds and raw ticks.
// One tick is one nanosecond (the resolution of the clock it reads).
#pragma once

#include <chrono>
#include <cstdint>

namespace host {

class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    static Stopwatch startNew() {
        Stopwatch s;
        s.start();
        return s;
    }

    void start() {
        if (_running) return;
        _startedAt = Clock::now();
        _running = true;
    }
    void stop() {
        if (!_running) return;
        _elapsed += Clock::now() - _startedAt;
        _running = false;
    }
    bool isRunning() const { return _running; }

    std::int64_t elapsedTicks() const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed()).count();
    }
    std::int64_t elapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count();
    }

private:
    Clock::duration elapsed() const { return _running ? _elapsed + (Clock::now() - _startedAt) : _elapsed; }

    Clock::time_point _startedAt{};
    Clock::duration _elapsed{};
    bool _running = false;
};

}  // namespace host
