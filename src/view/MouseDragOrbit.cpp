/*
 * Turns each frame's mouse state into changes of the rig's transform. Button edges set or clear
 * the drag anchors first; the held-button branches then measure motion from the anchor and move it
 * to the pointer. Rotation is only accumulated there and applied at the end of update, so the rig
 * keeps turning after the button is released.
 */
#include "view/MouseDragOrbit.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/input/Input.h"

HOST_REGISTER_COMPONENT(MouseDragOrbit, "MouseDragOrbit", "MouseDragOrbit");

namespace {
constexpr int kRight = 1;
constexpr int kMiddle = 2;
}  // namespace

void MouseDragOrbit::awake() {
    _needRotateX = 0.0f;
    _needRotateY = 0.0f;
    _currentScale = 1.0f;
}

void MouseDragOrbit::update() {
    const host::Input& input = host::Input::of(world());
    const host::Vec2 mouse = input.mousePosition();
    const host::Vec3 pointer{mouse.x, mouse.y, 0.0f};

    if (input.mouseButtonDown(kRight)) _lastMousePositionRight = pointer;
    if (input.mouseButtonUp(kRight)) _lastMousePositionRight = host::Vec3{};
    if (input.mouseButtonDown(kMiddle)) _lastMousePositionMid = pointer;
    if (input.mouseButtonUp(kMiddle)) _lastMousePositionMid = host::Vec3{};

    // On the frame of the press the anchor equals the pointer, so a drag starts with a zero step
    // instead of a jump.
    if (input.mouseButtonHeld(kRight) && _lastMousePositionRight != host::Vec3{}) {
        _needRotateX += (_lastMousePositionRight.x - pointer.x) * _rotateSpeedX;
        _needRotateY += (_lastMousePositionRight.y - pointer.y) * _rotateSpeedY;
        _lastMousePositionRight = pointer;
    }

    host::Transform& t = transform();
    if (input.mouseButtonHeld(kMiddle) && _lastMousePositionMid != host::Vec3{}) {
        t.setPosition(t.position() + t.up() * (_panSpeed * (_lastMousePositionMid.y - pointer.y)));
        t.setPosition(t.position() + t.right() * (_panSpeed * (_lastMousePositionMid.x - pointer.x)));
        _lastMousePositionMid = pointer;
    }

    const float scroll = input.scrollDelta().y;
    if (scroll > 0.0f)
        _currentScale += _zoomSpeed;
    else if (scroll < 0.0f)
        _currentScale -= _zoomSpeed;
    // min after max rather than std::clamp, which has no meaning for bounds set the wrong way round.
    _currentScale = std::min(std::max(_currentScale, _zoomClamp.x), _zoomClamp.y);

    // With 10 degrees pending and `_rotateLerp` 0.2, this frame turns 2 and leaves 8, and the next
    // turns 1.6. The fraction is per frame and not scaled by elapsed time.
    const float stepX = _needRotateX * _rotateLerp;
    const float stepY = _needRotateY * _rotateLerp;
    host::Vec3 euler = t.eulerAngles();
    euler.y += stepX;
    t.setEulerAngles(euler);
    // Read again so that pitch is added to the angles the transform reports after the yaw.
    euler = t.eulerAngles();
    euler.x += stepY;
    t.setEulerAngles(euler);
    t.setLocalScale(host::Vec3::one() * _currentScale);
    _needRotateX -= stepX;
    _needRotateY -= stepY;
}
