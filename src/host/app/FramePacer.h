// Holds a windowed loop to the World's target frame rate when vertical sync does not: sleeps until
// one frame period after the previous frame's deadline.
#pragma once

#include <chrono>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Call once per frame, after presenting it. Sleeps only when `vsync` is off and
    // `targetFrameRate` is above 0; a loop that fell more than a period behind starts afresh
    // instead of rushing frames to catch up.
    void pace(int targetFrameRate, bool vsync);
    // The deadline the next pace() call sleeps until when `now` is the present time; for tests.
    Clock::time_point nextDeadline(int targetFrameRate, Clock::time_point now);

private:
    Clock::time_point _deadline{};
    bool _started = false;
};

}  // namespace host
