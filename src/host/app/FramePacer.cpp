#include "host/app/FramePacer.h"

#include <thread>

namespace host {

FramePacer::Clock::time_point FramePacer::nextDeadline(int targetFrameRate, Clock::time_point now) {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    if (!_started || _deadline + period < now) {
        _started = true;
        _deadline = now;
        return _deadline;
    }
    _deadline += period;
    return _deadline;
}

void FramePacer::pace(int targetFrameRate, bool vsync) {
    if (vsync || targetFrameRate <= 0) {
        _started = false;
        return;
    }
    std::this_thread::sleep_until(nextDeadline(targetFrameRate, Clock::now()));
}

}  // namespace host
