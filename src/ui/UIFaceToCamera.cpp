/*
 * Turns the object toward the main camera, looking the camera up again on each update.
 */
#include "ui/UIFaceToCamera.h"

#include "host/core/Registration.h"
#include "host/graphics/Camera.h"

HOST_REGISTER_COMPONENT(UIFaceToCamera, "UIFaceToCamera", "UIFaceToCamera");

void UIFaceToCamera::update() {
    if (host::Camera* cam = host::Camera::main()) transform().lookAt(cam->transform().position(), host::Vec3::up());
}
