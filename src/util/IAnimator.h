// The framework's interface to an animation: play states by name or hash, cross-fade, pause,
// resume, stop, restart and set parameters. The operations keep this order.
#pragma once

#include <string>

namespace Vantor {

class IAnimator {
public:
    virtual ~IAnimator() = default;
    virtual void playAnimation(const std::string& animationName) = 0;
    virtual void playAnimation(int animationHash) = 0;
    // Durations and times are fractions of the target state's length.
    virtual void playBlendingAnimation(const std::string& animationName, float normalizedTransitionDuration = 0.25f,
                                       int layer = -1, float normalizedTimeOffset = 0.0f,
                                       float normalizedTransitionTime = 0.0f) = 0;
    virtual void pauseAnimation() = 0;
    virtual void resumeAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual void resetAnimation() = 0;
    virtual void changeSpeedMultiplier(float value) = 0;
    virtual void changeOffset(float value) = 0;
    virtual void changeParameter(const std::string& parameterName, float value) = 0;
    virtual void changeParameter(const std::string& parameterName, int value) = 0;
    virtual void changeParameter(const std::string& parameterName, bool value) = 0;
};

}  // namespace Vantor
