// AnimatorComponent over a real animation controller: triggers, stop and resume, the inactive
// object diagnostic, and a component without a controller.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/animation/AnimatorController.h"
#include "util/AnimatorComponent.h"

namespace util_tests {
namespace {

using host::AnimatorController;
using host::AnimatorParameterType;
using Vantor::AnimatorComponent;

// The component sits on the parent and the controller on the child, joined by setAnimator. A test
// can therefore switch off or destroy the child while the component lives on.
class AnimatorComponentTest : public testing_support::HeadlessWorld {
protected:
    AnimatorComponentTest() {
        host::GameObject* root = make("Character");
        _body = make("Model", &root->transform());
        _controller = _body->addComponent<AnimatorController>();
        for (const char* t : {"A", "B"}) _controller->addParameter(t, AnimatorParameterType::Trigger);
        _controller->addParameter("speedMultiplier", AnimatorParameterType::Float, 1.0f);
        _controller->addParameter("cycleOffset", AnimatorParameterType::Float);
        _controller->addParameter("count", AnimatorParameterType::Int);
        _animator = root->addComponent<AnimatorComponent>();
        _animator->setAnimator(_controller);
    }

    // These pointers don't own anything. Once a test destroys _body, _controller goes with it and
    // must not be used again.
    host::GameObject* _body = nullptr;
    AnimatorController* _controller = nullptr;
    AnimatorComponent* _animator = nullptr;
};

TEST_F(AnimatorComponentTest, ANewTriggerResetsThePreviousOne) {
    // No frame runs in this test, so the flags read back are exactly what the setTrigger calls
    // left, with no transition in between to use them up.
    _animator->setTrigger("A");
    EXPECT_TRUE(_controller->getBool("A"));
    _animator->setTrigger("B");
    EXPECT_FALSE(_controller->getBool("A"));
    EXPECT_TRUE(_controller->getBool("B"));
    EXPECT_EQ(_animator->previousTriggerHash(), AnimatorController::stringToHash("B"));
    // B again while B is still set: it stays set, once.
    _animator->setTrigger("B");
    EXPECT_TRUE(_controller->getBool("B"));
    EXPECT_FALSE(_controller->getBool("A"));
}

TEST_F(AnimatorComponentTest, StopStandsOnTheFirstFrameAndResumeGoesOn) {
    _animator->playAnimation("Walk");
    frames(30);
    EXPECT_GT(_controller->stateTime(), 0.3f);
    // Stopping keeps the current state but puts its time back to 0, unlike pauseAnimation, which
    // keeps the time as well.
    _animator->stopAnimation();
    EXPECT_FALSE(_controller->enabled());
    EXPECT_EQ(_controller->currentStateHash(), AnimatorController::stringToHash("Walk"));
    EXPECT_FLOAT_EQ(_controller->stateTime(), 0.0f);
    // More frames show that the time is held at 0 and not just set to it once.
    frames(10);
    EXPECT_FLOAT_EQ(_controller->stateTime(), 0.0f);
    _animator->resumeAnimation();
    frames(10);
    EXPECT_TRUE(_controller->enabled());
    // The time counts up again from 0, so ten frames are enough for this lower bound.
    EXPECT_GT(_controller->stateTime(), 0.1f);
    EXPECT_EQ(_controller->currentStateHash(), AnimatorController::stringToHash("Walk"));
}

TEST_F(AnimatorComponentTest, PauseKeepsTheStateAndTheComponentMirrorsItsEnabledFlag) {
    _animator->playBlendingAnimation("Run");
    EXPECT_EQ(_animator->currentAnimationHash(), AnimatorController::stringToHash("Run"));
    frames(6);
    float t = _controller->stateTime();
    _animator->pauseAnimation();
    frames(6);
    EXPECT_FLOAT_EQ(_controller->stateTime(), t);
    _animator->setEnabled(true);
    // The component and the controller are on different objects, so the flag has to be passed on;
    // both directions are checked.
    _animator->setEnabled(false);
    EXPECT_FALSE(_controller->enabled());
    _animator->setEnabled(true);
    EXPECT_TRUE(_controller->enabled());
}

TEST_F(AnimatorComponentTest, ParametersOnAnInactiveObjectLogAndAreStillSet) {
    // The message names Model, the object of the controller, and not Character, which holds the
    // component.
    const std::string diagnostic = "Kelnode[Model] activeInHierarchy == false";
    _animator->changeSpeedMultiplier(2.0f);
    EXPECT_EQ(log().count(diagnostic), 0);
    // Only the child goes inactive. Each of the next four calls must log once and still write its
    // value, whether the parameter is given by name or by hash.
    _body->setActive(false);
    _animator->changeSpeedMultiplier(0.5f);
    _animator->changeOffset(0.25f);
    _animator->changeParameter(std::string("count"), 3);
    _animator->changeParameter(AnimatorController::stringToHash("cycleOffset"), 0.75f);
    EXPECT_EQ(log().count(host::LogLevel::Info, diagnostic), 4) << log().dump();
    EXPECT_FLOAT_EQ(_controller->getFloat("speedMultiplier"), 0.5f);
    EXPECT_FLOAT_EQ(_animator->animationSpeed(), 0.5f);
    // The component remembers what changeOffset was given. The later changeParameter call writes
    // 0.75 to the controller alone, so the two values differ here.
    EXPECT_FLOAT_EQ(_animator->cycleOffset(), 0.25f);
    EXPECT_FLOAT_EQ(_controller->getFloat("cycleOffset"), 0.75f);
    EXPECT_EQ(_controller->getInteger("count"), 3);
    // setBool has no diagnostic.
    _animator->setBool("isWalking", true);
    // The constructor adds no parameter called isWalking, yet the value set can be read back.
    EXPECT_TRUE(_controller->getBool("isWalking"));
    EXPECT_EQ(log().count(diagnostic), 4);
}

TEST_F(AnimatorComponentTest, WithoutAControllerEveryCallDoesNothing) {
    // Destroying the child takes the controller with it, and the component's reference must then
    // read as null; the calls below depend on that.
    world().destroyImmediate(_body);
    ASSERT_EQ(_animator->animator(), nullptr);
    _animator->playAnimation("Walk");
    _animator->playAnimation(7);
    _animator->playBlendingAnimation("Walk");
    _animator->pauseAnimation();
    _animator->resumeAnimation();
    _animator->stopAnimation();
    _animator->changeSpeedMultiplier(2.0f);
    _animator->changeOffset(1.0f);
    _animator->changeParameter(std::string("x"), 1.0f);
    _animator->changeParameter(std::string("x"), true);
    _animator->setTrigger("A");
    _animator->setBool("B", true);
    _animator->setEnabled(false);
    _animator->setEnabled(true);
    frames(2);
    // The speed is remembered even with no controller to pass it to.
    EXPECT_FLOAT_EQ(_animator->animationSpeed(), 2.0f);
    // A missing controller must not be reported as an inactive object.
    EXPECT_EQ(log().countContaining("activeInHierarchy"), 0);
}

}  // namespace
}  // namespace util_tests
