// The loading bar's fake progress: a ratio that advances by random steps (large up to one half,
// small after), with random pauses of 16 to 50 ms once it is past 0.8. Random numbers come from
// the engine context's seeded service, so a run with a fixed --seed repeats its steps.
#pragma once

namespace Vantor {

struct FakeLoading {
    FakeLoading() = default;
    explicit FakeLoading(float currentRatio) : _currentRatio(currentRatio) {}

    float currentRatio() const { return _currentRatio; }

    void updateCurrentRatio(float realRatio) { _currentRatio = realRatio; }
    // Adds one random step to the ratio and returns the new ratio.
    float getFakePercentage();
    // True when `now` (seconds) is at least the last step's time plus its pause; it then starts
    // the next pause. Otherwise false, and nothing changes.
    bool isReady(float now);
    // 0 while the ratio is at most 0.8, otherwise a random pause in [0.016, 0.05] seconds.
    float _getRandomTime();
    // The next step: in [0.1, 0.15] while the ratio is at most 0.5, otherwise in [0.01, 0.03].
    float _getRandomRatio();

    float _currentRatio = 0.0f;
    float _lastTime = 0.0f;
    float _waitForSec = 0.0f;
};

}  // namespace Vantor
