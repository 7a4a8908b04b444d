/*
 * Advances a simulated ratio whose own value picks the next step and pause; nothing here caps it
 * at 1, so the caller must limit what it shows.
 */
#include "scenes/FakeLoading.h"

#include "host/context/EngineContext.h"

namespace Vantor {

float FakeLoading::getFakePercentage() {
    _currentRatio += _getRandomRatio();
    return _currentRatio;
}

bool FakeLoading::isReady(float now) {
    if (now < _lastTime + _waitForSec) return false;
    _lastTime = now;
    // Drawn before the caller adds its step, so at 0.79 the pause is still 0.
    _waitForSec = _getRandomTime();
    return true;
}

float FakeLoading::_getRandomTime() {
    if (_currentRatio <= 0.8f) return 0.0f;
    return host::EngineContext::current().random().range(0.016f, 0.05f);
}

float FakeLoading::_getRandomRatio() {
    auto& random = host::EngineContext::current().random();
    return _currentRatio <= 0.5f ? random.range(0.1f, 0.15f) : random.range(0.01f, 0.03f);
}

}  // namespace Vantor
