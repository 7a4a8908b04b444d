// Frame time of a World, in seconds. `deltaTime` is scaled by `timeScale` and, inside fixed-step
// hooks, equals `fixedDeltaTime`; the unscaled values follow the clock.
#pragma once

#include <chrono>

namespace host {

struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    // Upper bound on the game time one frame may cover, so a stall does not run hundreds of steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;          // game time since start
    double unscaledTime = 0.0;  // real (clock) time since start
    double fixedTime = 0.0;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the display allows
    int vSyncCount = 1;
    bool inFixedTimeStep = false;
};

// Where frame durations come from: a real clock for play, a fixed step for tests and headless runs.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call returns the nominal step or 0).
    virtual double tick() = 0;
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : _step(step) {}
    double tick() override { return _step; }
    void setStep(double step) { _step = step; }

private:
    double _step;
};

class RealClock final : public Clock {
public:
    double tick() override {
        auto now = std::chrono::steady_clock::now();
        double dt = _started ? std::chrono::duration<double>(now - _last).count() : 0.0;
        _last = now;
        _started = true;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point _last{};
    bool _started = false;
};

}  // namespace host
