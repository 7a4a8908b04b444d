/*
 * Checks how a camera follows a target: in which frame phase the step runs, where rigid and
 * smoothed modes put the camera, and how one target gives way to the next. Most tests make a loose
 * camera, set its public fields, give it a target, advance frames and compare transforms. Moving a
 * target shows on the camera only after a frame, since the follow step runs inside the frame's
 * phases. The rig and its manager are not built here; the fixture's dispatcher serves the particle
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraRigFixture.h"
#include "core/Event.h"
#include "core/Events.h"
#include "host/graphics/ParticleSystem.h"

namespace view_tests {
namespace {

using host::Quat;
using host::Vec3;
using Vantor::CameraUpdateMethod;

// The tolerance bounds each axis separately, not the distance, and a failure is reported at these
// lines rather than at the caller's.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Writes the phase it runs in into a shared trace; created before the camera, so within a phase
// it runs first.
struct PhaseProbe : host::Behaviour {
    // Borrowed from the test and used without a null check, so it must be set before the first
    // frame runs.
    std::vector<std::string>* trace = nullptr;
    void fixedUpdate() override { trace->push_back("fixed"); }
    void update() override { trace->push_back("update"); }
    void lateUpdate() override { trace->push_back("late"); }
};

// A camera whose follow step also writes into the trace.
struct TracingCamera : Vantor::BaseCamera<CameraType> {
    std::vector<std::string>* trace = nullptr;
    void updateLogic() override {
        // The entry is written before the base step, which still does the real following. The
        // check covers a step that runs before the test has assigned the trace.
        if (trace) trace->push_back("follow");
        Vantor::BaseCamera<CameraType>::updateLogic();
    }
};

class FollowCameraTest : public CameraRigFixture {
protected:
    // The host camera is added first, so it already exists when the creation hook of MainCamera
    // runs.
    Cam* makeCamera(const std::string& name = "Cam") {
        host::GameObject* go = make(name);
        go->addComponent<host::Camera>();
        return go->addComponent<MainCamera>();
    }
    host::Transform* makeTarget(Vec3 at, const std::string& name = "Target") {
        host::GameObject* go = make(name);
        go->transform().setPosition(at);
        return &go->transform();
    }
    // The flags stand for the three axes, x first. An axis left off keeps the initial target
    // position plus the offset, so tests that expect full following call this first.
    static void followAll(Cam* c) { c->changeFollowStates(true, true, true); }
};

struct PhaseCase {
    const char* name;
    CameraUpdateMethod method;
    std::vector<std::string> trace;  // of frames 2 and 3
};

class FollowPhaseTest : public FollowCameraTest, public testing::WithParamInterface<PhaseCase> {};

// At 60 frames per second with 0.02 s physics steps, frame 1 holds no physics step and frames 2
// and 3 one each.
INSTANTIATE_TEST_SUITE_P(
    UpdateMethods, FollowPhaseTest,
    testing::Values(PhaseCase{"Default",
                              CameraUpdateMethod::Default,
                              {"fixed", "update", "follow", "late", "fixed", "update", "follow", "late"}},
                    PhaseCase{"Late",
                              CameraUpdateMethod::Late,
                              {"fixed", "update", "late", "follow", "fixed", "update", "late", "follow"}},
                    PhaseCase{"Fixed",
                              CameraUpdateMethod::Fixed,
                              {"fixed", "follow", "update", "late", "fixed", "follow", "update", "late"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(FollowPhaseTest, TheFollowStepRunsInThePhaseOfItsUpdateMethodOnly) {
    std::vector<std::string> trace;
    host::GameObject* go = make("Traced");
    go->addComponent<PhaseProbe>()->trace = &trace;
    go->addComponent<host::Camera>();
    auto* cam = go->addComponent<TracingCamera>();
    cam->trace = &trace;
    cam->_updateMethod = GetParam().method;
    cam->changeTarget(makeTarget({1, 2, 3}));
    // Time reaches 0.0167, 0.0333 and 0.05 s after frames 1 to 3, passing 0.02 in frame 2 and 0.04
    // in frame 3. Another number of frames here would shift the physics steps against the expected
    // trace.
    frames(1);
    trace.clear();
    frames(2);
    EXPECT_EQ(trace, GetParam().trace);

    cam->stopFollow();
    trace.clear();
    frames(3);
    // The probe keeps filling the trace after the stop, so only the absence of the follow entry is
    // checked.
    for (const std::string& entry : trace) EXPECT_NE(entry, "follow") << "a stopped camera still follows";
}

TEST_F(FollowCameraTest, RigidModeCarriesTheCameraAroundATurningTarget) {
    Cam* cam = makeCamera();
    followAll(cam);
    // Rigid mode adds the offset turned by the target's rotation. Unturned, (3, 0, 1) + (0, 2, -5)
    // gives (3, 2, -4); at 90 degrees the offset becomes (-5, 2, 0) and the sum (-2, 2, 1).
    cam->_positionOffset = {0, 2, -5};
    cam->_rotationOffset = {20, 0, 0};
    host::Transform* target = makeTarget({3, 0, 1});
    cam->changeTarget(target);
    frames(1);
    expectNear(cam->transform().position(), {3, 2, -4});

    target->setRotation(Quat::euler(0, 90, 0));
    frames(1);
    // The offset turns with the target: behind it is now -x.
    expectNear(cam->transform().position(), {3 - 5, 2, 1});
    Vec3 forward = cam->transform().forward();
    // The pitch offset is applied first and the target's turn second, so the camera tilts in the
    // target's frame. Comparing forward vectors leaves roll unchecked.
    Vec3 expected = Quat::euler(0, 90, 0) * (Quat::euler(20, 0, 0) * Vec3::forward());
    expectNear(forward, expected);
}

TEST_F(FollowCameraTest, SmoothedModeKeepsTheOffsetInWorldAxesAndTurnsTowardTheTargetsFrame) {
    Cam* cam = makeCamera();
    followAll(cam);
    cam->_useSmooth = true;
    cam->_positionOffset = {0, 2, -5};
    cam->_rotationOffset = {20, 0, 0};
    host::Transform* target = makeTarget({3, 0, 1});
    target->setRotation(Quat::euler(0, 90, 0));
    cam->changeTarget(target);
    // The spring only approaches its goal, hence three seconds and looser tolerances. The target
    // is turned from the start, yet the offset stays unturned: the goal is (3, 2, -4), not (-2, 2,
    // 1).
    runFor(3.0);
    expectNear(cam->transform().position(), {3, 2, -4}, 1e-3f);
    // Smoothed turning aims at the target's rotation combined with the rotation offset.
    EXPECT_LT(Quat::angle(cam->transform().rotation(), Quat::euler(0, 90, 0) * Quat::euler(20, 0, 0)), 0.5f);
}

TEST_F(FollowCameraTest, UnfollowedAxesTakeTheInitialTargetPosition) {
    struct Case {
        bool smooth;
        Vec3 expected;
    };
    // Target at height 4 turned by 90 degrees; no editor target, so the initial position is zero.
    const Case cases[] = {
        {false, {6 - 5, 2, 0}},  // rigid: offset (0, 2, -5) turned by 90 degrees is (-5, 2, 0)
        {true, {6, 2, -5}},      // smoothed: world offset
    };
    for (const Case& c : cases) {
        Cam* cam = makeCamera();
        // Only x follows, so y and z are the initial zero plus the offset. The target's height 4
        // and depth 7 must not appear in either result.
        cam->changeFollowStates(true, false, false);
        cam->_useSmooth = c.smooth;
        cam->_positionOffset = {0, 2, -5};
        host::Transform* target = makeTarget({6, 4, 7});
        target->setRotation(Quat::euler(0, 90, 0));
        cam->changeTarget(target);
        runFor(3.0);
        expectNear(cam->transform().position(), c.expected, 1e-3f);
        host::destroyImmediate(&cam->gameObject());
    }
}

TEST_F(FollowCameraTest, AnEditorTargetPlacesTheCameraOnCreationAndFixesTheInitialPosition) {
    host::Transform* target = makeTarget({1, 3, 2});
    host::GameObject* go = make("Editor Cam");
    go->addComponent<host::Camera>();
    // Fields set before the creation hook, as a scene load does.
    world().beginBatch();
    // Inside the batch the creation hook waits for endBatch, which leaves room to set the fields.
    // The position is then checked before any frame: (1, 3, 2) + (0, 1, -2) = (1, 4, 0).
    auto* cam = go->addComponent<MainCamera>();
    cam->_target = target;
    cam->_positionOffset = {0, 1, -2};
    cam->_followX = true;
    world().endBatch();
    expectNear(go->transform().position(), {1, 4, 0});
    target->setPosition({5, 9, 9});
    frames(1);
    expectNear(go->transform().position(), {5, 4, 0});  // y and z stay at the initial target's
    // The transition target is a child of the camera object and carries its name, which is why it
    // moves along with the camera between steps.
    host::GameObject* holder = world().find("Editor Cam/__TransitionTarget_Editor Cam");
    ASSERT_NE(holder, nullptr);
}

TEST_F(FollowCameraTest, InstantChangeFollowsTheNewTargetAtTheNextStep) {
    Cam* cam = makeCamera();
    followAll(cam);
    cam->_positionOffset = {0, 1, 0};
    cam->changeTarget(makeTarget({0, 0, 0}, "A"));
    frames(1);
    // The second argument asks for an instant change, so a single frame must cover the whole 10
    // units.
    cam->changeTarget(makeTarget({10, 0, 0}, "B"), true);
    frames(1);
    expectNear(cam->transform().position(), {10, 1, 0});
}

TEST_F(FollowCameraTest, BlendedChangeMovesFromTheOldTargetToTheNewOneOverOneSecond) {
    Cam* cam = makeCamera();
    followAll(cam);
    cam->_positionOffset = {0, 1, 0};
    host::Transform* a = makeTarget({0, 0, 0}, "A");
    host::Transform* b = makeTarget({10, 0, 0}, "B");
    cam->changeTarget(a);
    frames(1);
    cam->changeTarget(b, false);
    EXPECT_TRUE(cam->targetTransitionActive());
    // Half of the one-second blend covers half of the 10 units. An easing curve symmetric about
    // its middle would also give 5, so this does not pin the shape of the blend.
    frames(31);  // the first step places the transition target at the start, then 30 steps of 1/60 s
    EXPECT_NEAR(cam->transform().position().x, 5.0f, 0.01f);
    EXPECT_NE(cam->target(), b);
    // The old target stays where it was: only the transition target moves.
    expectNear(a->position(), {0, 0, 0});
    // With the 31 frames before, this makes 65 moving steps, five more than one second needs.
    frames(35);
    EXPECT_FALSE(cam->targetTransitionActive());
    EXPECT_EQ(cam->target(), b);
    expectNear(cam->transform().position(), {10, 1, 0});
}

TEST_F(FollowCameraTest, ASecondBlendedChangeStartsFromTheTransitionTargetsPose) {
    Cam* cam = makeCamera();
    followAll(cam);
    host::Transform* a = makeTarget({0, 0, 0}, "A");
    host::Transform* b = makeTarget({10, 0, 0}, "B");
    host::Transform* c = makeTarget({10, 0, 10}, "C");
    cam->changeTarget(a);
    frames(1);
    cam->changeTarget(b, false);
    frames(31);
    const Vec3 midway = cam->transform().position();
    EXPECT_NEAR(midway.x, 5.0f, 0.01f);
    // The camera is near x = 5 now, so a restart from A (x = 0) or a jump to B (x = 10) would miss
    // the 0.25 tolerance by far.
    cam->changeTarget(c, false);
    frames(1);
    // No jump back to A or on to B. (The transition target rides on the camera between two steps,
    // so it starts up to one step's motion, 1/6 unit here, away from where it was placed.)
    expectNear(cam->transform().position(), midway, 0.25f);
    frames(65);
    EXPECT_EQ(cam->target(), c);
    expectNear(cam->transform().position(), {10, 0, 10});
}

TEST_F(FollowCameraTest, AnInstantChangeDuringABlendEndsItWithoutMovingTheNewTarget) {
    Cam* cam = makeCamera();
    followAll(cam);
    host::Transform* a = makeTarget({0, 0, 0}, "A");
    host::Transform* b = makeTarget({10, 0, 0}, "B");
    host::Transform* c = makeTarget({-4, 0, 3}, "C");
    cam->changeTarget(a);
    frames(1);
    cam->changeTarget(b, false);
    frames(10);
    cam->changeTarget(c, true);
    // A blend left running would have five frames to show itself, either by dragging C away from
    // (-4, 0, 3) or by holding the camera off it.
    frames(5);
    EXPECT_FALSE(cam->targetTransitionActive());
    expectNear(c->position(), {-4, 0, 3});
    expectNear(cam->transform().position(), {-4, 0, 3});
}

TEST_F(FollowCameraTest, ABlendedChangeWithoutACurrentTargetIsInstant) {
    Cam* cam = makeCamera();
    followAll(cam);
    host::Transform* b = makeTarget({2, 0, 2});
    cam->changeTarget(b, false);
    // With no current target there is nothing to blend from, so no transition may start, even
    // before the first frame.
    EXPECT_FALSE(cam->targetTransitionActive());
    frames(1);
    expectNear(cam->transform().position(), {2, 0, 2});
}

TEST_F(FollowCameraTest, StopFollowFreezesAndStartFollowResumesWithTheSpringsVelocity) {
    Cam* cam = makeCamera();
    followAll(cam);
    cam->_useSmooth = true;
    cam->_smoothTime = 0.5f;
    host::Transform* target = makeTarget({0, 0, 0});
    cam->changeTarget(target);
    frames(1);
    target->setPosition({10, 0, 0});
    // Ten frames are 1/6 s, a third of the smooth time, so the camera is still on its way and
    // carries velocity when it is stopped.
    frames(10);
    const Vec3 frozen = cam->transform().position();
    cam->stopFollow();
    frames(20);
    // Exact equality is intended: no follow step may write the position while stopped.
    EXPECT_EQ(cam->transform().position(), frozen);
    cam->startFollow();
    frames(1);
    const float firstStep = cam->transform().position().x - frozen.x;
    // The carried velocity makes the first step after resuming longer than a spring starting at rest.
    Vec3 restVelocity;
    // The reference step shares start, goal, smooth time and step length with the camera and
    // differs only in its zero velocity. The call updates that velocity, so it needs a variable of
    // its own.
    Vec3 fromRest = Vantor::smoothDamp(frozen, {10, 0, 0}, restVelocity, 0.5f, float(1.0 / 60.0));
    EXPECT_GT(firstStep, fromRest.x - frozen.x);
}

TEST_F(FollowCameraTest, EnableAndDisableSwitchTheCameraComponentButKeepFollowing) {
    Cam* cam = makeCamera();
    followAll(cam);
    host::Transform* target = makeTarget({0, 0, 0});
    cam->changeTarget(target);
    // Only the host camera component goes off. The object stays active and the step still runs, so
    // the camera is already in place when it is switched on again.
    cam->disableCamera();
    EXPECT_FALSE(cam->camera()->enabled());
    EXPECT_TRUE(cam->gameObject().activeSelf());
    target->setPosition({4, 0, 0});
    frames(1);
    expectNear(cam->transform().position(), {4, 0, 0});
    cam->enableCamera();
    EXPECT_TRUE(cam->camera()->enabled());
    cam->setFOV(33.0f);
    EXPECT_FLOAT_EQ(cam->camera()->fieldOfView(), 33.0f);
}

TEST_F(FollowCameraTest, TheMainCameraPlaysItsParticleOnFinishParticleWhileTheBehaviourIsEnabled) {
    host::GameObject* go = make("Main Camera");
    go->addComponent<host::Camera>();
    auto* particle = make("Confetti")->addComponent<host::ParticleSystem>();
    auto* cam = go->addComponent<MainCamera>();
    cam->_particle = particle;
    auto finish = [&] { dispatcher->dispatch(nullptr, Vantor::Event<int>(Events::FINISH_PARTICLE, 0)); };

    cam->disableCamera();  // what the manager does to cameras that are not current
    finish();
    EXPECT_TRUE(particle->isPlaying());
    // Stopped by hand so that the next check starts from a particle that is not playing.
    particle->stop();

    cam->setEnabled(false);
    finish();
    EXPECT_FALSE(particle->isPlaying());
    cam->setEnabled(true);
    // The behaviour is enabled again first, so the inactive object alone must block the event. The
    // particle sits on its own object and is not switched off with the camera.
    go->setActive(false);
    finish();
    // Reactivating before the check also shows that the missed event is not delivered late.
    go->setActive(true);
    EXPECT_FALSE(particle->isPlaying());
}

}  // namespace
}  // namespace view_tests
