/*
 * Forwards animation calls to the host's controller, looked up through animator() on each call.
 * The play methods record the state's hash, which resetAnimation() replays and stopAnimation()
 * builds on. Pausing and disabling share the controller's enabled flag, so play, resume and reset
 * turn it back on. setTrigger() remembers its last trigger so that the next different one can
 * clear it.
 */
#include "util/AnimatorComponent.h"

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::AnimatorComponent, "AnimatorComponent", "Vantor::AnimatorComponent");

namespace Vantor {

using host::AnimatorController;

// Since the flag is shared, enabling the component also resumes an animation that was paused or
// stopped.
void AnimatorComponent::onEnable() {
    if (AnimatorController* a = animator()) a->setEnabled(true);
}

void AnimatorComponent::onDisable() {
    if (AnimatorController* a = animator()) a->setEnabled(false);
}

// Purely diagnostic: the callers go on to drive the controller even when its object is inactive.
void AnimatorComponent::checkActive() const {
    AnimatorController* a = animator();
    if (a && !a->gameObject().activeInHierarchy())
        host::Log::info(fmt::format("Kelnode[{0}] activeInHierarchy == false", a->gameObject().name()));
}

void AnimatorComponent::playAnimation(const std::string& animationName) {
    AnimatorController* a = animator();
    if (!a) return;
    // A pause or stop leaves the controller disabled, and the new state would not advance without
    // this.
    a->setEnabled(true);
    // Names are stored as hashes so that resetAnimation() can replay either kind of play call from
    // one field.
    _currentAnimationHash = AnimatorController::stringToHash(animationName);
    a->play(animationName);
}

void AnimatorComponent::playAnimation(int animationHash) {
    AnimatorController* a = animator();
    if (!a) return;
    a->setEnabled(true);
    _currentAnimationHash = animationHash;
    a->play(animationHash);
}

void AnimatorComponent::playBlendingAnimation(const std::string& animationName, float normalizedTransitionDuration,
                                              int /*layer*/, float /*normalizedTimeOffset*/,
                                              float /*normalizedTransitionTime*/) {
    AnimatorController* a = animator();
    if (!a) return;
    // The target counts as current at once, so a reset during the transition restarts the target
    // and not the state being left.
    _currentAnimationHash = AnimatorController::stringToHash(animationName);
    a->setEnabled(true);
    // The host blends instantly (no clips), so layer and times have nothing to act on.
    a->crossFade(animationName, normalizedTransitionDuration);
}

void AnimatorComponent::pauseAnimation() {
    if (AnimatorController* a = animator()) a->setEnabled(false);
}

void AnimatorComponent::resumeAnimation() {
    if (AnimatorController* a = animator()) a->setEnabled(true);
}

void AnimatorComponent::resetAnimation() {
    checkActive();
    AnimatorController* a = animator();
    if (!a) return;
    a->setEnabled(true);
    // Until a play call has been made the hash is 0, and the controller receives that value.
    a->play(_currentAnimationHash);
}

void AnimatorComponent::stopAnimation() {
    // The order matters: resetAnimation() enables the controller, so disabling it first would be
    // undone.
    resetAnimation();
    if (AnimatorController* a = animator()) a->setEnabled(false);
}

void AnimatorComponent::changeSpeedMultiplier(float value) {
    // Stored even without a controller, so animationSpeed() gives the last requested value;
    // setAnimator() does not pass it on to a controller assigned later.
    _animationSpeed = value;
    checkActive();
    if (AnimatorController* a = animator()) a->setFloat(kSpeedMultiplier, value);
}

void AnimatorComponent::changeOffset(float value) {
    checkActive();
    _cycleOffset = value;
    if (AnimatorController* a = animator()) a->setFloat(kCycleOffset, value);
}

void AnimatorComponent::changeParameter(const std::string& parameterName, float value) {
    checkActive();
    if (AnimatorController* a = animator()) a->setFloat(parameterName, value);
}

void AnimatorComponent::changeParameter(const std::string& parameterName, int value) {
    checkActive();
    if (AnimatorController* a = animator()) a->setInteger(parameterName, value);
}

void AnimatorComponent::changeParameter(const std::string& parameterName, bool value) {
    checkActive();
    if (AnimatorController* a = animator()) a->setBool(parameterName, value);
}

void AnimatorComponent::changeParameter(int parameterID, float value) {
    checkActive();
    if (AnimatorController* a = animator()) a->setFloat(parameterID, value);
}

void AnimatorComponent::setTrigger(const std::string& triggerName) {
    // Hashing first lets calls by name and by id compare against the same _previousTriggerHash.
    setTrigger(AnimatorController::stringToHash(triggerName));
}

// Id 5 followed by id 8 resets 5, records 8 and sets 8, so a 5 not yet consumed cannot fire
// afterwards. A recorded value of -1 means no trigger so far, and without a controller nothing is
// recorded.
void AnimatorComponent::setTrigger(int triggerID) {
    AnimatorController* a = animator();
    if (!a) return;
    // The same trigger again is not reset first: while it is still set it stays set once.
    if (_previousTriggerHash != -1 && _previousTriggerHash != triggerID) a->resetTrigger(_previousTriggerHash);
    _previousTriggerHash = triggerID;
    if (!a->getBool(triggerID)) a->setTrigger(triggerID);
}

void AnimatorComponent::setBool(const std::string& stateName, bool value) {
    if (AnimatorController* a = animator()) a->setBool(stateName, value);
}

}  // namespace Vantor
