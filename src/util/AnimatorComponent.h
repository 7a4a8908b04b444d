// AnimatorComponent: IAnimator over the host's animation controller. The component's enabled state
// is mirrored onto the controller; "speedMultiplier" and "cycleOffset" are the float parameters the
// controller's graph is expected to use for state speed and cycle offset. Every call tolerates a
// missing or destroyed controller (it does nothing then).
#pragma once

#include <boost/describe.hpp>

#include "host/animation/AnimatorController.h"
#include "host/scene/Behaviour.h"
#include "util/IAnimator.h"

namespace Vantor {

class AnimatorComponent : public host::Behaviour, public IAnimator {
public:
    static constexpr int kAllLayers = -1;
    static constexpr const char* kSpeedMultiplier = "speedMultiplier";
    static constexpr const char* kCycleOffset = "cycleOffset";

    host::AnimatorController* animator() const { return _animator.get(); }
    void setAnimator(host::AnimatorController* animator) { _animator = animator; }

    void playAnimation(const std::string& animationName) override;
    void playAnimation(int animationHash) override;
    void playBlendingAnimation(const std::string& animationName, float normalizedTransitionDuration = 0.25f,
                               int layer = kAllLayers, float normalizedTimeOffset = 0.0f,
                               float normalizedTransitionTime = 0.0f) override;
    // Disables the controller, which keeps its state.
    void pauseAnimation() override;
    void resumeAnimation() override;
    // Restarts the current state and disables the controller: it stands on the state's first frame.
    void stopAnimation() override;
    // Restarts the current state (normalised time 0).
    void resetAnimation() override;
    void changeSpeedMultiplier(float value) override;
    void changeOffset(float value) override;
    void changeParameter(const std::string& parameterName, float value) override;
    void changeParameter(const std::string& parameterName, int value) override;
    void changeParameter(const std::string& parameterName, bool value) override;
    void changeParameter(int parameterID, float value);

    // Resets the trigger set before (if any), then sets this one unless the controller reports it set.
    void setTrigger(const std::string& triggerName);
    void setTrigger(int triggerID);
    void setBool(const std::string& stateName, bool value);

    float animationSpeed() const { return _animationSpeed; }
    float cycleOffset() const { return _cycleOffset; }
    int currentAnimationHash() const { return _currentAnimationHash; }
    int previousTriggerHash() const { return _previousTriggerHash; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Logs "Kelnode[...] activeInHierarchy == false" when the controller's object is inactive.
    void checkActive() const;

    host::Ref<host::AnimatorController> _animator;
    float _animationSpeed = 0.0f;
    float _cycleOffset = 0.0f;
    int _currentAnimationHash = 0;
    int _previousTriggerHash = -1;

    BOOST_DESCRIBE_CLASS(AnimatorComponent, (), (), (), (_animator))
};

}  // namespace Vantor
