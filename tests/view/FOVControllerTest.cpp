/*
 * Runs one parameterised test over seven screen sizes to pin how the controller picks a field of
 * view from the screen's aspect. The screen is resized before the controller is added, because the
 * values are checked straight after creation, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessWorld.h"
#include "host/graphics/Camera.h"
#include "host/input/InputSystem.h"
#include "view/FOVController.h"

namespace view_tests {
namespace {

struct ScreenCase {
    int width, height;
    float fov;
};

class FOVControllerTest : public testing_support::HeadlessWorld, public testing::WithParamInterface<ScreenCase> {};

INSTANTIATE_TEST_SUITE_P(Screens, FOVControllerTest,
                         testing::Values(ScreenCase{1080, 2340, 65},  // taller than 9:19
                                         ScreenCase{1080, 2280, 65},  // exactly 9:19
                                         ScreenCase{1080, 1920, 60},  // 9:16
                                         ScreenCase{540, 960, 60},    // the desktop window
                                         ScreenCase{1536, 2048, 55},  // exactly 3:4
                                         ScreenCase{2048, 1536, 55},  // landscape tablet
                                         ScreenCase{1125, 2436, 65}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores here and needs
                             // unique names, so a size must not be listed twice.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_P(FOVControllerTest, TheMainCamerasFieldOfViewFollowsTheScreensAspectOnce) {
    const ScreenCase& c = GetParam();
    host::InputSystem::install(world()).feed().resize(c.width, c.height);
    host::GameObject* cam = make("Main Camera");
    cam->setTag("MainCamera");
    host::Camera* camera = cam->addComponent<host::Camera>();
    // None of the cases expects 10, so a controller that left the camera untouched would fail
    // below.
    camera->setFieldOfView(10);
    auto* controller = cam->addComponent<FOVController>();
    EXPECT_FLOAT_EQ(controller->currentFOV(), c.fov);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fov);
    EXPECT_FLOAT_EQ(controller->defaultFOV(), 60.0f);

    // Later changes of the screen are not followed.
    host::InputSystem::install(world()).feed().resize(c.height, c.width);
    // Swapping the sides of either 3:4 tablet case gives the other, and both expect 55, so only
    // the remaining sizes can reveal a second reading.
    frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.fov);
}

}  // namespace
}  // namespace view_tests
