/*
 * Checks three camera helper components by stepping a headless world and reading back the camera
 * or transform they drive. HorizontalCamera derives the vertical view from the aspect,
 * MouseDragOrbit turns fed mouse input into rotation, zoom and pan, and SmoothFollow moves its
 * object towards an offset from another one. Input is fed before a frame and takes effect when
 * that frame runs. A drag therefore needs one frame with the button down before the movement that
 * is measured.
 */
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/graphics/Camera.h"
#include "host/input/InputSystem.h"
#include "view/HorizontalCamera.h"
#include "view/MouseDragOrbit.h"
#include "view/SmoothFollow.h"

namespace view_tests {
namespace {

using host::Vec3;

class AuxiliaryCamerasTest : public testing_support::HeadlessWorld {
protected:
    // Called anew for each input event, so it relies on repeated installs leading to the same feed
    // within a world.
    host::InputFeed& feed() { return host::InputSystem::install(world()).feed(); }
};

// The horizontal angle is held at 60 degrees and the vertical one is 2 x atan(tan(30) / aspect),
// which gives 98.21 at aspect 0.5 and 32.20 at aspect 2. The orthographic size is 5 / aspect, so
// 10 and 2.5.
TEST_F(AuxiliaryCamerasTest, HorizontalCameraKeepsTheHorizontalViewAcrossAspects) {
    struct Case {
        float aspect, verticalFov, orthographicSize;
    };
    const Case cases[] = {{0.5f, 98.21f, 10.0f}, {1.0f, 60.0f, 5.0f}, {2.0f, 32.20f, 2.5f}};
    for (const Case& c : cases) {
        host::GameObject* go = make("Cam");
        host::Camera* camera = go->addComponent<host::Camera>();
        // Set before the component is added, because no frame runs here and the component must
        // apply the aspect on creation.
        camera->setAspect(c.aspect);
        auto* horizontal = go->addComponent<Vantor::HorizontalCamera>();
        EXPECT_NEAR(camera->fieldOfView(), c.verticalFov, 0.01f) << c.aspect;
        EXPECT_NEAR(camera->orthographicSize(), c.orthographicSize, 1e-4f) << c.aspect;
        EXPECT_FLOAT_EQ(horizontal->lastAspect, c.aspect);
        host::destroyImmediate(go);
    }
}

TEST_F(AuxiliaryCamerasTest, HorizontalCameraFollowsAspectChangesAndClampsTheResult) {
    host::GameObject* go = make("Cam");
    host::Camera* camera = go->addComponent<host::Camera>();
    camera->setAspect(1.0f);
    auto* horizontal = go->addComponent<Vantor::HorizontalCamera>();
    // The limits apply to the resulting vertical angle, not to the horizontal one that is asked
    // for.
    horizontal->_fovMinMax = {40, 90};
    camera->setAspect(0.5f);  // would be about 98 degrees
    frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 90.0f);
    camera->setAspect(2.0f);  // would be about 32 degrees
    frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);
}

// The setter compares with the component's own stored value, not with the camera. Asking for 60
// again therefore leaves the camera at 12, and only a different value writes to it. With aspect 1
// the horizontal and vertical values are equal, so 70 and 8 arrive unchanged.
TEST_F(AuxiliaryCamerasTest, SettingTheSameFieldOfViewDoesNotRefresh) {
    host::GameObject* go = make("Cam");
    host::Camera* camera = go->addComponent<host::Camera>();
    camera->setAspect(1.0f);
    auto* horizontal = go->addComponent<Vantor::HorizontalCamera>();
    camera->setFieldOfView(12.0f);  // changed behind its back
    horizontal->setFieldOfView(60.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 12.0f);
    horizontal->setFieldOfView(70.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 70.0f);
    horizontal->setOrthographicSize(8.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 8.0f);
}

// A drag of 10 pixels at speed 0.5 queues 5 degrees. Each frame applies half of what is queued:
// 2.5 at once, 1.25 left after the next frame, and practically nothing after twenty more.
// Releasing the button does not discard the rest, so the rig still reaches the full 5 degrees.
TEST_F(AuxiliaryCamerasTest, MouseDragOrbitQueuesYawAndAppliesItGeometrically) {
    host::GameObject* rig = make("Rig");
    auto* orbit = rig->addComponent<MouseDragOrbit>();
    orbit->_rotateSpeedX = 0.5f;
    orbit->_rotateSpeedY = 0.5f;
    orbit->_zoomClamp = {0.5f, 2.0f};
    orbit->_rotateLerp = 0.5f;

    feed().mouseMoved({100, 100});
    feed().mouseButton(1, true);
    frames(1);                     // drag starts here
    feed().mouseMoved({90, 100});  // 10 pixels to the left
    frames(1);
    // 5 degrees queued, half of it applied in the same frame.
    EXPECT_NEAR(orbit->pendingYaw(), 2.5f, 1e-4f);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 2.5f, 1e-3f);
    feed().mouseButton(1, false);
    frames(1);
    EXPECT_NEAR(orbit->pendingYaw(), 1.25f, 1e-4f);
    frames(20);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 5.0f, 1e-3f);
    EXPECT_NEAR(orbit->pendingPitch(), 0.0f, 1e-6f);
}

// Six notches up and ten down are more than enough to reach either bound, so the scale must stop
// exactly at 2 and at 0.5.
TEST_F(AuxiliaryCamerasTest, MouseDragOrbitZoomStaysWithinItsBounds) {
    host::GameObject* rig = make("Rig");
    auto* orbit = rig->addComponent<MouseDragOrbit>();
    orbit->_zoomSpeed = 0.4f;
    orbit->_zoomClamp = {0.5f, 2.0f};
    for (int i = 0; i < 6; ++i) {
        // Fed again before each frame, so that every frame sees one notch of its own.
        feed().scroll({0, 1});
        frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->currentScale(), 2.0f);
    EXPECT_FLOAT_EQ(rig->transform().localScale().x, 2.0f);
    for (int i = 0; i < 10; ++i) {
        feed().scroll({0, -1});
        frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->currentScale(), 0.5f);
}

TEST_F(AuxiliaryCamerasTest, MouseDragOrbitPansAlongItsOwnAxes) {
    host::GameObject* rig = make("Rig");
    auto* orbit = rig->addComponent<MouseDragOrbit>();
    orbit->_panSpeed = 0.1f;
    // Equal bounds hold the scale at 1, which leaves the pan as the only change to the rig.
    orbit->_zoomClamp = {1, 1};
    feed().mouseMoved({50, 50});
    feed().mouseButton(2, true);
    // The drag starts in this frame at (50, 50), the point from which the pan below is measured.
    frames(1);
    feed().mouseMoved({40, 70});  // 10 left, 20 up
    frames(1);
    Vec3 p = rig->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);   // right axis x (50 - 40) x 0.1
    EXPECT_NEAR(p.y, -2.0f, 1e-4f);  // up axis x (50 - 70) x 0.1
}

// The goal is the followed position plus the offset: (4, 0, 4) + (0, 3, -2) = (4, 3, 2). After one
// frame the follower must be on its way but not there yet, which shows that it moves smoothly and
// does not jump.
TEST_F(AuxiliaryCamerasTest, SmoothFollowSettlesAtTheOffsetFromTheFollowedObject) {
    host::GameObject* followed = make("Followed");
    followed->transform().setPosition({4, 0, 4});
    auto* follow = make("Follower")->addComponent<SmoothFollow>();
    follow->smoothTime = 0.2f;
    follow->followedObject = &followed->transform();
    follow->followDistance = {0, 3, -2};
    frames(1);
    Vec3 early = follow->transform().position();
    EXPECT_GT(early.x, 0.0f);
    EXPECT_LT(early.x, 4.0f);
    // Three seconds are fifteen times the smoothing time, long enough for the remaining distance
    // to fall below the tolerance.
    runFor(3.0);
    Vec3 p = follow->transform().position();
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace view_tests
