// A mouse-driven viewer rig: right-drag orbits (yaw from horizontal, pitch from vertical motion),
// middle-drag pans along the rig's own up and right axes, the scroll wheel zooms by scaling the rig
// within `_zoomClamp`. Rotation is applied gradually: each frame turns by the fraction
// `_rotateLerp` of what is still pending.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

class MouseDragOrbit : public host::Behaviour {
public:
    // Pending yaw and pitch, degrees.
    float pendingYaw() const { return _needRotateX; }
    float pendingPitch() const { return _needRotateY; }
    float currentScale() const { return _currentScale; }

    // ---- editor fields ----
    float _rotateSpeedX = 0.0f;  // degrees of yaw per pixel
    float _rotateSpeedY = 0.0f;  // degrees of pitch per pixel
    float _zoomSpeed = 0.0f;     // scale change per scroll step
    float _panSpeed = 0.0f;      // world units per pixel
    host::Vec2 _zoomClamp{};     // minimum and maximum scale
    float _rotateLerp = 0.0f;    // fraction of the pending rotation applied each frame

protected:
    void awake() override;
    void update() override;

private:
    host::Vec3 _lastMousePositionRight{};  // zero while not dragging
    host::Vec3 _lastMousePositionMid{};    // zero while not dragging
    float _needRotateX = 0.0f;
    float _needRotateY = 0.0f;
    float _currentScale = 1.0f;

    BOOST_DESCRIBE_CLASS(MouseDragOrbit, (),
                         (_rotateSpeedX, _rotateSpeedY, _zoomSpeed, _panSpeed, _zoomClamp, _rotateLerp), (), ())
};
