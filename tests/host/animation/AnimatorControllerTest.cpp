// The animation controller: parameters by name and hash, unknown names, states, and the
// procedural body motion (walk bob, return to rest, pop pulse, speed).
#include <gtest/gtest.h>

#include <cmath>

#include "HeadlessWorld.h"
#include "host/animation/AnimatorController.h"
#include "host/core/TypeRegistry.h"

namespace {

using host::AnimatorController;
using host::AnimatorParameterType;
using host::Quat;
using host::Vec3;

// A parent object carries the controller and its child "Body" is the transform that the procedural
// motion moves. The body is put at kRest before the controller is added, so its rest pose is
// already in place when the controller is created.
class Animator : public testing_support::HeadlessWorld {
protected:
    Animator() {
        _character = make("Chick");
        _body = &make("Body", &_character->transform())->transform();
        _body->setLocalPosition(kRest);
        _animator = _character->addComponent<AnimatorController>();
    }
    // Kept off the origin so that a motion which returned to zero instead of to the body's own
    // rest position would fail atRest().
    static constexpr Vec3 kRest{0, 0.5f, 0};

    // Position, rotation and scale are compared together, so a leftover sway or squash counts as
    // much as a leftover bob.
    bool atRest() const {
        return _body->localPosition() == kRest && _body->localRotation() == Quat::identity() &&
               _body->localScale() == Vec3::one();
    }

    // The pointers are set in the constructor and refer to objects made through the fixture's
    // world, so they are good only while that world is.
    host::GameObject* _character;
    host::Transform* _body;
    AnimatorController* _animator;
};

TEST_F(Animator, ParametersKeepTheirValuesByNameAndByHash) {
    _animator->addParameter("speedMultiplier", AnimatorParameterType::Float, 1.0f);
    _animator->addParameter("lives", AnimatorParameterType::Int, 3.0f);
    _animator->addParameter("hurt", AnimatorParameterType::Trigger);
    EXPECT_FLOAT_EQ(_animator->getFloat("speedMultiplier"), 1.0f);
    EXPECT_EQ(_animator->getInteger("lives"), 3);
    // isWalking is not added above: it comes with the controller's default parameters. That is why
    // this read gives false without adding a line to the log, which must still be empty at the
    // end.
    EXPECT_FALSE(_animator->getBool("isWalking"));

    _animator->setFloat("speedMultiplier", 2.5f);
    // Values are written by hash and read by name, or the other way round, so both overloads must
    // reach the same parameter.
    _animator->setInteger(AnimatorController::stringToHash("lives"), 7);
    _animator->setBool("isWalking", true);
    _animator->setTrigger("hurt");
    EXPECT_FLOAT_EQ(_animator->getFloat(AnimatorController::stringToHash("speedMultiplier")), 2.5f);
    EXPECT_EQ(_animator->getInteger("lives"), 7);
    EXPECT_TRUE(_animator->getBool(AnimatorController::stringToHash("isWalking")));
    EXPECT_TRUE(_animator->getBool("hurt"));
    _animator->resetTrigger("hurt");
    EXPECT_FALSE(_animator->getBool("hurt"));
    // Stepping the world must not bring back a trigger that was reset.
    frames(3);
    EXPECT_FALSE(_animator->getBool("hurt"));
    _animator->setTrigger("hurt");
    frames(3);
    EXPECT_TRUE(_animator->getBool("hurt")) << "a trigger no motion consumes stays set until reset";
    EXPECT_EQ(log().lines().size(), 0u) << log().dump();
}

TEST_F(Animator, UnknownOrMistypedNamesAreIgnoredWithOneWarningEach) {
    _animator->setFloat("speedX", 1.0f);
    // The second write and the read below use the same unknown name again, yet the log may hold
    // only one warning for it.
    _animator->setFloat("speedX", 2.0f);
    EXPECT_FLOAT_EQ(_animator->getFloat("speedX"), 0.0f);
    // An int write to a bool is refused as a whole. If the 1 were converted instead, the next line
    // would read true. The warning is the same as for a name that does not exist.
    _animator->setInteger("isWalking", 1);  // a bool, not an int
    EXPECT_FALSE(_animator->getBool("isWalking"));
    // No known name belongs to this hash, so the warning has to show the number itself.
    _animator->setTrigger(12345);
    EXPECT_EQ(log().count(host::LogLevel::Warning, "Parameter 'speedX' does not exist."), 1);
    EXPECT_EQ(log().count(host::LogLevel::Warning, "Parameter 'isWalking' does not exist."), 1);
    EXPECT_EQ(log().count(host::LogLevel::Warning, "Parameter 'Hash 12345' does not exist."), 1);
    EXPECT_EQ(log().errors(), 0);
}

TEST_F(Animator, ParametersDeclaredByTheSceneFileAreThereAtCreation) {
    // As the content loader does: fields are set inside a batch, before the creation hook runs.
    world().beginBatch();
    auto* go = make("Guard");
    auto* a = go->addComponent<AnimatorController>();
    const host::TypeInfo* type = host::TypeRegistry::instance().find("AnimatorController");
    ASSERT_NE(type, nullptr);
    const host::FieldInfo* field = type->field("_parameters");
    ASSERT_NE(field, nullptr);
    // The static_cast is unchecked: the vector type written here must stay the declared type of
    // the _parameters field, or the assignment below corrupts the component.
    auto& list = *static_cast<std::vector<host::AnimatorParameter>*>(field->address(a));
    // The start value is a float whatever the parameter's type, so 1.0f reads back as true for
    // this Bool, just as 3.0f reads back as the integer 3 in the first test. The list must be
    // filled before endBatch() lets the creation hook run.
    list = {{"alert", AnimatorParameterType::Bool, 1.0f}};
    world().endBatch();
    EXPECT_TRUE(a->getBool("alert"));
    EXPECT_FALSE(a->hasParameter("isWalking")) << "the file's list replaces the defaults";
}

TEST_F(Animator, PlaysStatesByNameOrHashOnItsOwnClock) {
    EXPECT_EQ(_animator->currentState(), "Idle");
    _animator->play("Walk");
    _animator->setSpeed(2.0f);
    frames(30);
    EXPECT_EQ(_animator->currentState(), "Walk");
    // The state's clock runs at the controller's speed: 30 frames of 1/60 s at speed 2 give 30 /
    // 60 * 2 = 1 second.
    EXPECT_NEAR(_animator->stateTime(), 1.0f, 1e-4f);
    // Playing the state that is already current restarts it, so its clock goes back to zero while
    // the name stays the same.
    _animator->play(AnimatorController::stringToHash("Walk"));
    EXPECT_EQ(_animator->currentState(), "Walk");
    EXPECT_EQ(_animator->stateTime(), 0.0f);
}

TEST_F(Animator, BodyWalksWhileWalkingAndReturnsSmoothlyToRest) {
    // The limits below are fractions of the configured bob height, so they still hold if the
    // setting is tuned.
    const float bob = _animator->motionSettings().bobHeight;
    frames(5);
    EXPECT_TRUE(atRest());

    _animator->setBool("isWalking", true);
    // largestStep and previousY run on through the return to rest further down. The first frame
    // after walking stops is thus measured against the last walking frame, which is where a snap
    // would show.
    float highest = 0, largestStep = 0, previousY = kRest.y;
    bool rolled = false;
    // 67 frames end near the top of a step, where snapping back to rest would jump the furthest.
    for (int i = 0; i < 67; ++i) {
        frames(1);
        float y = _body->localPosition().y;
        highest = std::max(highest, y - kRest.y);
        largestStep = std::max(largestStep, std::fabs(y - previousY));
        previousY = y;
        // The angle is in degrees. The flag latches, because the sway passes through zero again
        // and may be near it on the last frame.
        rolled = rolled || std::fabs(host::Quat::angle(_body->localRotation(), Quat::identity())) > 1.0f;
    }
    EXPECT_GT(highest, 0.9f * bob) << "the body bounces";
    EXPECT_TRUE(rolled) << "the body sways";
    EXPECT_EQ(_character->transform().localPosition(), Vec3::zero()) << "only the body moves";

    _animator->setBool("isWalking", false);
    // Half a second of frames, which must cover the whole blend back, since the body has to be at
    // rest when the loop ends.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        float y = _body->localPosition().y;
        largestStep = std::max(largestStep, std::fabs(y - previousY));
        previousY = y;
    }
    EXPECT_LT(largestStep, 0.5f * bob) << "no frame snaps the body";
    EXPECT_TRUE(atRest()) << "back exactly at rest after the blend time";

    // At rest the controller leaves the body alone.
    _body->setLocalPosition({0, 2, 0});
    frames(3);
    EXPECT_EQ(_body->localPosition(), Vec3(0, 2, 0));
}

TEST_F(Animator, SpeedScalesTheWholeMotionClock) {
    // Each call builds a world of its own with a fixed clock, so two runs start from the same
    // state and differ only in speed and frame count.
    auto poseAfter = [&](float speed, int n) {
        host::World w;
        w.setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        auto* root = w.createObject("C");
        auto* body = &w.createObject("Body", &root->transform())->transform();
        auto* a = root->addComponent<AnimatorController>();
        a->setSpeed(speed);
        a->setBool("isWalking", true);
        for (int i = 0; i < n; ++i) w.step();
        return body->localPosition().y;
    };
    // Both runs cover the same motion time: 10 frames at speed 2 and 20 frames at speed 1 are each
    // 20/60 s.
    EXPECT_NEAR(poseAfter(2.0f, 10), poseAfter(1.0f, 20), 1e-5f);
    // The body in the lambda is never moved off the origin, so 0 is its rest height, and a stopped
    // clock leaves it there.
    EXPECT_EQ(poseAfter(0.0f, 20), 0.0f);
    // The worlds made in the lambda are gone by now, so the fixture's own world is made the
    // current one again before teardown.
    world().makeCurrent();
}

// The pace parameter is looked for once, not at every frame: one declared only after the walk
// has begun must still be found and obeyed.
TEST_F(Animator, APaceDeclaredMidWalkTakesHold) {
    _animator->setBool("isWalking", true);
    // These frames walk with no speedMultiplier declared, so the controller has already had to do
    // without it when it appears.
    frames(10);
    const Vec3 walking = _body->localPosition();
    frames(1);
    EXPECT_NE(_body->localPosition(), walking) << "the body bobs while it walks";
    // The start value alone has to stop the walk, as no setFloat follows. isWalking stays true, so
    // the body holds its pose instead of blending back to rest.
    _animator->addParameter("speedMultiplier", AnimatorParameterType::Float, 0.0f);
    // One frame is allowed for the new parameter to take hold before the pose is sampled.
    frames(1);
    const Vec3 frozen = _body->localPosition();
    frames(5);
    EXPECT_EQ(_body->localPosition(), frozen) << "pace 0 freezes the walk";
    _animator->setFloat("speedMultiplier", 1.0f);
    frames(1);
    EXPECT_NE(_body->localPosition(), frozen);
}

TEST_F(Animator, PopTriggerSquashesAndStretchesOnce) {
    _animator->setTrigger("pop");
    float tallest = 1.0f;
    float duration = _animator->motionSettings().popDuration;
    // The pulse length in frames at 60 per second, rounded up, plus three spare ones: a duration
    // of 0.25 s would give 15 + 3 = 18 frames.
    int n = int(std::ceil(duration * 60.0f)) + 3;
    for (int i = 0; i < n; ++i) {
        frames(1);
        tallest = std::max(tallest, _body->localScale().y);
        // The trigger must be gone after the very first frame, not at the end of the pulse. Left
        // set, it could start the pulse again.
        if (i == 0) {
            EXPECT_FALSE(_animator->getBool("pop")) << "the pulse consumes its trigger";
        }
    }
    // The tallest value starts at the unscaled height of 1, so passing 1.1 takes a real stretch of
    // more than a tenth.
    EXPECT_GT(tallest, 1.1f);
    EXPECT_TRUE(atRest());
}

TEST_F(Animator, PausedOrBodilessControllersMoveNothing) {
    _animator->setEnabled(false);
    _animator->setBool("isWalking", true);
    frames(20);
    EXPECT_TRUE(atRest());

    // This object has no child called "Body". Walking and jumping must then be accepted without a
    // crash and without a line in the log, so both names have to be default parameters.
    auto* lone = make("Egg")->addComponent<AnimatorController>();
    lone->setBool("isWalking", true);
    lone->setTrigger("jump");
    frames(20);
    EXPECT_EQ(lone->body(), nullptr);
    EXPECT_EQ(log().lines().size(), 0u) << log().dump();
}

// Two legs and an arm on the controller's limb list, the way the actor templates give them.
class AnimatorLimbs : public Animator {
protected:
    AnimatorLimbs() {
        // The limbs hang under the body, not under the character, which is why the paths below
        // begin with "Body/". The order here gives the indexes the tests use: 0 left leg, 1 right
        // leg, 2 left arm.
        for (const char* name : {"Leg L", "Leg R", "Arm L"}) limbs.push_back(&make(name, _body)->transform());
        limbs[2]->setLocalEulerAngles({0, 0, 10});  // an arm held out a little at rest
        // An entry starts with the path from the controller's object, the swing axis, the widest
        // angle in degrees and the offset as a fraction of the walk cycle. The offset 0.5 sets the
        // right leg half a cycle from the left one, so the two mirror each other.
        _animator->limbs() = {{"Body/Leg L", {1, 0, 0}, 30, 0, 1},
                              {"Body/Leg R", {1, 0, 0}, 30, 0.5f, 1},
                              {"Body/Arm L", {0, 0, 1}, 20, 0, 2}};
    }
    // Quat::angle gives only the size of a turn, so the sign comes from the vector part, which for
    // a turn t about an axis is that axis times sin(t / 2). A turn of -30 degrees about x has x =
    // sin(-15°), about -0.26, so the dot product is negative and -30 is returned. Taking off the
    // rest rotation first makes an arm resting at 10 degrees and now at 30 read as 20.
    static float angleOf(const host::Transform& limb, Vec3 axis, Quat rest = Quat::identity()) {
        // Signed angle of the turn from the rest rotation, about `axis`.
        Quat turn = rest.inverse() * limb.localRotation();
        float a = Quat::angle(Quat::identity(), turn);
        Vec3 v{turn.x, turn.y, turn.z};
        return Vec3::dot(v, axis) < 0 ? -a : a;
    }
    std::vector<host::Transform*> limbs;
};

TEST_F(AnimatorLimbs, LimbsSwingInTurnWhileWalkingAndComeBackToTheirRest) {
    // Taken before any walking, as later the arm's rotation includes the swing.
    const Quat armRest = limbs[2]->localRotation();
    frames(3);
    EXPECT_EQ(limbs[0]->localRotation(), Quat::identity()) << "standing still moves no limb";

    _animator->setBool("isWalking", true);
    float widest = 0, armWidest = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Both legs are read in the same frame, since the mirror check means nothing across two
        // different moments.
        const float l = angleOf(*limbs[0], {1, 0, 0}), r = angleOf(*limbs[1], {1, 0, 0});
        EXPECT_NEAR(l, -r, 0.05f) << "frame " << i << ": the legs swing opposite";
        widest = std::max(widest, std::fabs(l));
        // Measured from the arm's own rest. From identity, the 10 degrees it is held out would be
        // mixed into the swing.
        armWidest = std::max(armWidest, std::fabs(angleOf(*limbs[2], {0, 0, 1}, armRest)));
    }
    EXPECT_NEAR(widest, 30.0f, 1.0f);
    EXPECT_NEAR(armWidest, 20.0f, 1.0f);

    _animator->setBool("isWalking", false);
    frames(30);
    EXPECT_LT(Quat::angle(limbs[0]->localRotation(), Quat::identity()), 1e-3f);
    EXPECT_LT(Quat::angle(limbs[2]->localRotation(), armRest), 1e-3f) << "the arm returns to its own rest";
    EXPECT_TRUE(atRest());
}

TEST_F(AnimatorLimbs, SpeedMultiplierAndCycleOffsetDriveTheWalkCycle) {
    _animator->addParameter("speedMultiplier", AnimatorParameterType::Float, 1.0f);
    _animator->addParameter("cycleOffset", AnimatorParameterType::Float, 0.0f);
    // Runs one leg in a world of its own for n frames and returns its signed angle, so that pace
    // and offset are the only differences between calls.
    auto legAfter = [&](float speed, float offset, int n) {
        host::World w;
        w.setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        auto* root = w.createObject("C");
        auto* body = &w.createObject("Body", &root->transform())->transform();
        auto* leg = &w.createObject("Leg", body)->transform();
        auto* a = root->addComponent<AnimatorController>();
        a->addParameter("speedMultiplier", AnimatorParameterType::Float, 1.0f);
        a->addParameter("cycleOffset", AnimatorParameterType::Float, 0.0f);
        a->limbs() = {{"Body/Leg", {1, 0, 0}, 30, 0, 1}};
        a->setFloat("speedMultiplier", speed);
        a->setFloat("cycleOffset", offset);
        a->setBool("isWalking", true);
        for (int i = 0; i < n; ++i) w.step();
        return angleOf(*leg, {1, 0, 0});
    };
    EXPECT_NEAR(legAfter(2.0f, 0, 10), legAfter(1.0f, 0, 20), 0.05f) << "twice the pace, half the frames";
    // With the same 25 frames behind both, the offset 0.5 must give the opposite angle.
    EXPECT_NEAR(legAfter(1.0f, 0.5f, 25), -legAfter(1.0f, 0, 25), 0.05f) << "half a cycle on: the other leg's swing";
    EXPECT_EQ(legAfter(0.0f, 0, 20), 0.0f) << "pace 0 stands";
    world().makeCurrent();
}

TEST_F(AnimatorLimbs, AMissingLimbIsNamedOnceAndTheOthersStillSwing) {
    // Added behind the three limbs of the fixture, with a path that leads to no object.
    _animator->limbs().push_back({"Body/Tail", {1, 0, 0}, 30, 0, 1});
    _animator->setBool("isWalking", true);
    frames(10);
    // Ten walking frames pass, but the missing path may be reported only once, with the owner's
    // name and the full path.
    EXPECT_EQ(log().count(host::LogLevel::Warning, "[AnimatorController] 'Chick' has no limb 'Body/Tail'"), 1)
        << log().dump();
    EXPECT_GT(std::fabs(angleOf(*limbs[0], {1, 0, 0})), 1.0f);
}

}  // namespace
