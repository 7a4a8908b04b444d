/*
 * Checks how CameraManager registers the cameras under a tagged parent and moves between them. A
 * switch either happens within the call or joins a queue of blends, during which a separate
 * transition camera is shown until the destination takes over. Push and pop use a stack and toggle
 * scene objects, while switches toggle camera components, so the tests look at the two states
 * separately. Initialization must come before any lookup, and blends advance only as frames are
 * stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraRigFixture.h"
#include "core/Event.h"
#include "core/VantorError.h"

namespace view_tests {
namespace {

using host::Vec3;

// Adds two helpers to the camera rig: one requests a switch through the event dispatcher, the
// other steps frames until no blend is left.
class CameraManagerTest : public CameraRigFixture {
protected:
    void changeCamera(CameraType type) {
        dispatcher->dispatch(nullptr, Vantor::Event<CameraType>("ChangeCamera", type));
    }

    // Frames until the running and queued blends are over; returns how many ran (at most `limit`).
    int framesUntilIdle(int limit = 400) {
        // Waiting switches count as well as the running one, so the loop does not stop in the gap
        // between two blends. The limit keeps a blend that never ends from hanging the test.
        int n = 0;
        while ((manager->busy() || manager->pendingTransitions() > 0) && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

// Of the three cameras only the first child stays enabled. It is also the current camera from the
// start, without any switch being requested.
TEST_F(CameraManagerTest, InitializeEnablesOnlyTheFirstChildAndLogsEachCamera) {
    buildRig();
    EXPECT_TRUE(on(mainCam));
    EXPECT_FALSE(on(transitionCam));
    EXPECT_FALSE(on(closeCam));
    EXPECT_EQ(manager->currentCamera(), mainCam);
    EXPECT_EQ(manager->activeCamera(), mainCam->camera());
    EXPECT_EQ(manager->transitionCamera(), transitionCam);
    for (const char* line : {"Camera: Main Camera added list.", "Camera: Transition Camera added list.",
                             "Camera: Close Camera added list."})
        EXPECT_EQ(log().count(host::LogLevel::Info, line), 1) << line << "\n" << log().dump();
    EXPECT_EQ(Vantor::BaseCameraManager<CameraType>::instance(), manager);
}

// The rig is built by hand with a Main camera only, so that Close is a type without a camera.
TEST_F(CameraManagerTest, BringCameraRaisesTheNamedErrorForAMissingType) {
    mainCam = addCamera<MainCamera>("Main Camera", CameraType::Main, {0, 10, -8}, 60);
    manager = make("Managers")->addComponent<CameraManager>();
    // Before initialize nothing is registered.
    EXPECT_THROW(manager->bringCamera(CameraType::Main), Vantor::VantorError);
    manager->initialize();
    EXPECT_EQ(manager->bringCamera(CameraType::Main), mainCam);
    try {
        manager->switchCamera(CameraType::Close, 0.0f);
        FAIL() << "no error raised";
    } catch (const Vantor::VantorError& e) {
        // The message names bringCamera although switchCamera was called, because the switch looks
        // up its destination through it. The lookup comes before any change, which is why Main
        // stays current and enabled.
        EXPECT_STREQ(e.what(), "[CameraManager::bringCamera] 'Close' camera cannot be found!");
    }
    EXPECT_EQ(manager->currentCamera(), mainCam);  // the failed switch changed nothing
    EXPECT_TRUE(on(mainCam));
}

// The lookup by type keeps one camera per type, and the last child registered replaces an earlier
// one. The list keeps all three, so Close A is switched off too even though a lookup no longer
// returns it.
TEST_F(CameraManagerTest, ALaterChildOfTheSameTypeWinsTheDictionaryButBothAreListedAndDisabled) {
    Cam* first = addCamera<MainCamera>("First", CameraType::Main, {0, 1, 0}, 60);
    Cam* closeA = addCamera<MainCamera>("Close A", CameraType::Close, {0, 2, 0}, 60);
    Cam* closeB = addCamera<MainCamera>("Close B", CameraType::Close, {0, 3, 0}, 60);
    manager = make("Managers")->addComponent<CameraManager>();
    manager->initialize();
    EXPECT_EQ(manager->cameras().size(), 3u);
    EXPECT_EQ(manager->bringCamera(CameraType::Close), closeB);
    EXPECT_TRUE(on(first));
    EXPECT_FALSE(on(closeA));
    EXPECT_FALSE(on(closeB));
}

// No frame is stepped here: the switch, the callback with the destination and the emptied queue
// must all be complete when the call returns. The transition camera is never left enabled.
TEST_F(CameraManagerTest, ZeroDurationSwitchesWithinTheCallAndCallsBack) {
    buildRig();
    std::vector<Cam*> calledWith;
    manager->switchCamera(CameraType::Close, 0.0f, host::Ease::Linear, [&](Cam* c) { calledWith.push_back(c); });
    EXPECT_EQ(calledWith, std::vector<Cam*>{closeCam});
    EXPECT_EQ(manager->currentCamera(), closeCam);
    EXPECT_TRUE(on(closeCam));
    EXPECT_FALSE(on(mainCam));
    EXPECT_FALSE(on(transitionCam));
    EXPECT_EQ(manager->pendingTransitions(), 0u);
}

// The event handler asks for a linear blend of one second. The current camera is already the
// destination while the transition camera is the one enabled, so code that needs the visible view
// must not rely on currentCamera during a blend.
TEST_F(CameraManagerTest, ChangeCameraBlendsLinearlyOverOneSecond) {
    buildRig();
    changeCamera(CameraType::Close);
    // The current camera changes at once; the blend is seen from the next blend step on.
    EXPECT_EQ(manager->currentCamera(), closeCam);
    EXPECT_FALSE(on(mainCam));
    EXPECT_FALSE(on(closeCam));
    EXPECT_TRUE(on(transitionCam));

    frames(30);  // half a second
    EXPECT_TRUE(manager->busy());
    // After 30 of 60 steps a linear blend stands at 0.5, and 60 + (40 - 60) x 0.5 = 50.
    EXPECT_NEAR(transitionCam->FOV(), 50.0f, 1e-3f);  // midway between 60 and 40
    Vec3 mid = transitionCam->transform().position();
    EXPECT_NEAR(mid.x, 1.0f, 1e-4f);
    EXPECT_NEAR(mid.y, 6.5f, 1e-4f);
    EXPECT_NEAR(mid.z, -5.0f, 1e-4f);

    const int more = framesUntilIdle();
    EXPECT_EQ(more, 30) << "a one-second blend at 60 frames per second takes 60 blend steps";
    EXPECT_TRUE(on(closeCam));
    EXPECT_FALSE(on(transitionCam));
    EXPECT_FALSE(on(mainCam));
    // Compared exactly, so that handing over from the transition camera to the destination causes
    // no visible jump.
    EXPECT_EQ(transitionCam->transform().position(), closeCam->transform().position());
    EXPECT_FLOAT_EQ(transitionCam->FOV(), 40.0f);
}

// A request for the camera that is already current must not queue a blend. The two frames make
// sure that none starts late.
TEST_F(CameraManagerTest, ChangeCameraToTheCurrentTypeChangesNothing) {
    buildRig();
    changeCamera(CameraType::Main);
    EXPECT_EQ(manager->pendingTransitions(), 0u);
    frames(2);
    EXPECT_TRUE(on(mainCam));
    EXPECT_FALSE(on(transitionCam));
    EXPECT_EQ(manager->currentCamera(), mainCam);
}

TEST_F(CameraManagerTest, SwitchesRequestedInOneFrameRunOneAfterTheOther) {
    buildRig();
    struct End {
        Cam* camera;
        int frame;
    };
    std::vector<End> ends;
    // Stores the frame in which each blend calls back, which gives the length of each blend and
    // the order in which they ran.
    auto record = [&](Cam* c) { ends.push_back({c, world().time().frameCount}); };
    manager->switchCamera(CameraType::Close, 0.5f, host::Ease::Linear, record);
    manager->switchCamera(CameraType::Main, 0.5f, host::Ease::Linear, record);
    // The running switch is counted together with the waiting one.
    EXPECT_EQ(manager->pendingTransitions(), 2u);
    const int start = world().time().frameCount;

    framesUntilIdle();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].camera, closeCam);
    EXPECT_EQ(ends[1].camera, mainCam);
    // Half a second at 60 frames per second is 30 steps.
    EXPECT_EQ(ends[0].frame - start, 30);
    // The second blend starts on the frame after the first ends and takes as many steps.
    EXPECT_EQ(ends[1].frame - ends[0].frame, 30);
    EXPECT_EQ(manager->currentCamera(), mainCam);
    EXPECT_TRUE(on(mainCam));
    EXPECT_FALSE(on(transitionCam));
}

TEST_F(CameraManagerTest, TheSecondBlendStartsFromWhereTheFirstLeft) {
    buildRig();
    manager->switchCamera(CameraType::Close, 0.25f);
    manager->switchCamera(CameraType::Main, 0.25f);
    // Steps until the count of pending transitions falls from two to one, the moment between the
    // blends. The guard ends the loop if the first blend never finishes.
    int guard = 0;
    while (manager->pendingTransitions() == 2 && guard++ < 100) frames(1);
    // First blend over: Close is enabled for the frame in between, the transition camera is not.
    EXPECT_TRUE(on(closeCam));
    EXPECT_FALSE(on(transitionCam));
    // One more frame starts the second blend, which switches Close off again and brings the
    // transition camera back.
    frames(1);
    EXPECT_TRUE(manager->busy());
    EXPECT_FALSE(on(closeCam));
    EXPECT_TRUE(on(transitionCam));
}

// The destination is read again at each step instead of once at the start, so the blend ends on
// the place where Close has moved to.
TEST_F(CameraManagerTest, ABlendTracksAMovingDestinationAndEndsOnIt) {
    buildRig();
    Vec3 destinationAtEnd, transitionAtEnd;
    // Both positions are saved in the callback because the loop moves Close for ten more frames
    // after the blend has ended.
    manager->switchCamera(CameraType::Close, 0.5f, host::Ease::Linear, [&](Cam* to) {
        destinationAtEnd = to->transform().position();
        transitionAtEnd = transitionCam->transform().position();
    });
    for (int i = 0; i < 40; ++i) {
        closeCam->transform().setPosition(closeCam->transform().position() + Vec3{0.1f, 0, 0});
        frames(1);
    }
    EXPECT_FALSE(manager->busy());
    // Thirty steps of 0.1 add about 3 to the starting x of 2. The limit of 2.9 leaves room for
    // rounding in the repeated additions.
    EXPECT_GT(destinationAtEnd.x, 2.0f + 2.9f);  // it moved 30 steps of 0.1 during the blend
    EXPECT_EQ(transitionAtEnd, destinationAtEnd);
}

// OutBack runs past 1 before it settles, which would carry the camera beyond its destination. The
// factor is cut at 1, so neither the position nor the field of view may pass the end value at any
// step.
TEST_F(CameraManagerTest, AnOvershootingCurveIsCutAtTheEnds) {
    buildRig();
    const Vec3 from = mainCam->transform().position(), to = closeCam->transform().position();
    manager->switchCamera(CameraType::Close, 0.5f, host::Ease::OutBack);
    while (manager->busy() || manager->pendingTransitions() > 0) {
        frames(1);
        Vec3 p = transitionCam->transform().position();
        // Along the segment from -> to, never past `to`.
        float along = Vec3::dot(p - from, to - from) / (to - from).sqrMagnitude();
        EXPECT_LE(along, 1.0f + 1e-6f);
        EXPECT_GE(transitionCam->FOV(), 40.0f - 1e-4f);
    }
}

// The end has to be decided by progress. A check for equal positions would never succeed with
// these coordinates, and the blend would go on until the frame limit.
TEST_F(CameraManagerTest, ABlendEndsAtFullProgressEvenWhenRoundingKeepsThePositionsApart) {
    buildRig();
    // Coordinates whose interpolation at factor 1 does not land exactly on the destination.
    // (75.6234894 + (-2001.12854 - 75.6234894) gives -2001.12842 in single precision.)
    mainCam->transform().setPosition({75.6234894f, 0.0f, 0.0f});
    closeCam->transform().setPosition({-2001.12854f, 0.0f, 0.0f});
    manager->switchCamera(CameraType::Close, 1.0f);
    // One second takes 60 steps; one extra frame is allowed.
    EXPECT_LE(framesUntilIdle(), 61);
    EXPECT_TRUE(on(closeCam));
    EXPECT_FALSE(on(transitionCam));
}

// Push saves the current camera, deactivates its scene object and activates that of the new one;
// pop reverses this. The component's enabled flag is not touched.
TEST_F(CameraManagerTest, PushAndPopSwitchBySceneObjectActivity) {
    buildRig();
    manager->pushCamera(CameraType::Close);
    EXPECT_FALSE(mainCam->gameObject().activeSelf());
    EXPECT_TRUE(closeCam->gameObject().activeSelf());
    EXPECT_EQ(manager->currentCamera(), closeCam);
    // Enabled state of the camera component is left as it was: Close stays disabled.
    EXPECT_FALSE(on(closeCam));

    manager->popCamera();
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_FALSE(closeCam->gameObject().activeSelf());
    EXPECT_EQ(manager->currentCamera(), mainCam);
}

// The check looks at the current camera, the one about to be saved, and not at the one asked for.
// That is why the second push may go to Main although Main is already on the stack, while the
// third is ignored: it would save Main a second time.
TEST_F(CameraManagerTest, PushWhileTheCurrentCameraIsOnTheStackDoesNothing) {
    buildRig();
    manager->pushCamera(CameraType::Close);  // Main saved, Close current
    manager->pushCamera(CameraType::Main);   // Close saved, Main current (Main is on the stack)
    manager->pushCamera(CameraType::Close);  // current Main is on the stack: nothing
    EXPECT_EQ(manager->currentCamera(), mainCam);
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_FALSE(closeCam->gameObject().activeSelf());
}

// An empty stack has no camera to return to, so the call throws before it deactivates the current
// one.
TEST_F(CameraManagerTest, PopWithNothingPushedRaisesAndKeepsTheCurrentCamera) {
    buildRig();
    EXPECT_THROW(manager->popCamera(), Vantor::VantorError);
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_EQ(manager->currentCamera(), mainCam);
}

// The destination is looked up before the current camera is saved or deactivated. The failing pop
// at the end proves that the failed push left nothing on the stack.
TEST_F(CameraManagerTest, PushToAMissingTypeRaisesBeforeAnythingChanges) {
    mainCam = addCamera<MainCamera>("Main Camera", CameraType::Main, {0, 10, -8}, 60);
    manager = make("Managers")->addComponent<CameraManager>();
    manager->initialize();
    EXPECT_THROW(manager->pushCamera(CameraType::Close), Vantor::VantorError);
    EXPECT_TRUE(mainCam->gameObject().activeSelf());
    EXPECT_EQ(manager->currentCamera(), mainCam);
    EXPECT_THROW(manager->popCamera(), Vantor::VantorError);  // nothing was pushed
}

// A second initialize starts over: the same cameras are registered again and the first child
// becomes current, even though Close was current before the call.
TEST_F(CameraManagerTest, InitializingAgainRegistersTheSameCameras) {
    buildRig();
    manager->switchCamera(CameraType::Close, 0.0f);
    manager->initialize();
    frames(1);  // destroys, if any, happen at the end of the frame
    EXPECT_EQ(manager->bringCamera(CameraType::Close), closeCam);
    EXPECT_EQ(manager->bringCamera(CameraType::Main), mainCam);
    EXPECT_EQ(manager->currentCamera(), mainCam);
    EXPECT_TRUE(on(mainCam));
    EXPECT_FALSE(on(closeCam));
}

// Close is moved out from under the camera parent, so the next initialize no longer finds it
// there. It destroys the camera and removes it from both the lookup and the list, which leaves
// Main and the transition camera.
TEST_F(CameraManagerTest, InitializingAgainDropsACameraThatLeftTheParent) {
    buildRig();
    closeCam->transform().setParent(nullptr);
    manager->initialize();
    // Asked without stepping a frame: the camera must count as dead as soon as initialize returns.
    EXPECT_FALSE(closeCam->alive());
    EXPECT_THROW(manager->bringCamera(CameraType::Close), Vantor::VantorError);
    EXPECT_EQ(manager->cameras().size(), 2u);
}

TEST_F(CameraManagerTest, AManagerWithoutACameraParentLogsTheFailure) {
    // The tag is taken away before the component is added, because the manager looks for its
    // parent on creation. The failure is logged once and does not throw.
    parent->setTag("Untagged");
    manager = make("Managers")->addComponent<CameraManager>();
    EXPECT_EQ(log().countContaining("[CameraManager::Awake] no scene object is tagged 'CameraParentTag'!"), 1)
        << log().dump();
}

}  // namespace
}  // namespace view_tests
