/*
 * At creation, awake passes the screen size through fovFor and gives the resulting angle to the
 * main camera, if one exists.
 */
#include "view/FOVController.h"

#include "host/core/Registration.h"
#include "host/graphics/Camera.h"
#include "host/input/Input.h"

HOST_REGISTER_COMPONENT(FOVController, "FOVController", "FOVController");

float FOVController::fovFor(int width, int height) const {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1080 x 1920 gives 0.5625, between both thresholds, hence fov_1080.
    if (ratio <= kTallAspect) return fov_IPhoneX;
    if (ratio >= kWideAspect) return fov_IPad;
    return fov_1080;
}

void FOVController::awake() {
    _currentFOV = fov_1080;
    const host::Screen& screen = host::Input::of(world()).screen();
    // Height 0 would make fovFor divide by zero, so fov_1080 stays.
    if (screen.height > 0) _currentFOV = fovFor(screen.width, screen.height);
    if (host::Camera* camera = host::Camera::main()) camera->setFieldOfView(_currentFOV);
}
