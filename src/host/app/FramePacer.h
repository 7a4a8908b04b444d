// Holds a windowed loop to its frame rate when vertical sync does not: sleeps until one frame
// period after the previous frame's deadline. Without a target frame rate the loop is held to the
// display's refresh rate (60 Hz when unknown), so a window without vertical sync, or one whose
// swaps return at once although vertical sync was asked for, does not spin a core drawing frames
// nobody sees.
#pragma once

#include <chrono>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // The refresh rate assumed when the display does not tell.
    static constexpr int kDefaultRefreshRate = 60;
    // Frames watched before deciding that swaps with vertical sync on do not wait for the display.
    static constexpr int kVsyncProbeFrames = 30;

    // Call once per frame, after presenting it. `vsync`: the window's swap interval is on;
    // `targetFrameRate` > 0 holds the loop to that rate when vsync is off (as before);
    // `refreshRate` is the display's (0: unknown). Sleeps until the frame's deadline.
    void pace(int targetFrameRate, bool vsync, int refreshRate = 0);
    // What pace() does at `now`: the deadline to sleep until, or none (vertical sync holds the
    // loop). For tests.
    Clock::time_point nextDeadline(int targetFrameRate, bool vsync, int refreshRate, Clock::time_point now);
    // The deadline of the next frame at a rate of `framesPerSecond`; a loop that fell more than a
    // period behind starts afresh instead of rushing frames to catch up.
    Clock::time_point nextDeadline(int framesPerSecond, Clock::time_point now);
    // True once the swaps were seen to return faster than the display refreshes with vsync on.
    bool vsyncIneffective() const { return _vsyncIneffective; }

private:
    // Watches the frame intervals while vsync is on; true when they show it holds nothing.
    bool vsyncHolds(int refreshRate, Clock::time_point now);

    Clock::time_point _deadline{};
    bool _started = false;
    Clock::time_point _probeStart{};
    int _probeFrames = -1;  // frames since _probeStart; -1: not probing
    bool _vsyncIneffective = false;
};

}  // namespace host
