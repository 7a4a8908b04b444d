#include "host/app/FramePacer.h"

#include <thread>

namespace host {

FramePacer::Clock::time_point FramePacer::nextDeadline(int framesPerSecond, Clock::time_point now) {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    if (!_started || _deadline + period < now) {
        _started = true;
        _deadline = now;
        return _deadline;
    }
    _deadline += period;
    return _deadline;
}

bool FramePacer::vsyncHolds(int refreshRate, Clock::time_point now) {
    if (_vsyncIneffective) return false;
    if (_probeFrames < 0) {
        _probeStart = now;
        _probeFrames = 0;
        return true;
    }
    if (++_probeFrames < kVsyncProbeFrames) return true;
    // Swaps that wait for the display take a refresh period each; frames at more than twice the
    // refresh rate mean they do not wait (a driver or compositor that ignores the swap interval).
    const double seconds = std::chrono::duration<double>(now - _probeStart).count();
    const double rate = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    if (seconds * rate * 2.0 < _probeFrames) {
        _vsyncIneffective = true;
        return false;
    }
    _probeStart = now;
    _probeFrames = 0;
    return true;
}

FramePacer::Clock::time_point FramePacer::nextDeadline(int targetFrameRate, bool vsync, int refreshRate,
                                                       Clock::time_point now) {
    if (!vsync) {
        _probeFrames = -1;
        _vsyncIneffective = false;
    } else if (vsyncHolds(refreshRate, now)) {
        _started = false;
        return now;
    }
    // A target frame rate applies without vsync; with vsync that does not hold, the display's
    // rate is what vsync would have given.
    int rate = vsync || targetFrameRate <= 0 ? refreshRate : targetFrameRate;
    if (rate <= 0) rate = kDefaultRefreshRate;
    return nextDeadline(rate, now);
}

void FramePacer::pace(int targetFrameRate, bool vsync, int refreshRate) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point deadline = nextDeadline(targetFrameRate, vsync, refreshRate, now);
    if (deadline > now) std::this_thread::sleep_until(deadline);
}

}  // namespace host
