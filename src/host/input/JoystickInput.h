// The on-screen joystick as the player reads it: a 2-D direction with each axis in -1..1. This
// stand-in is steered by an input script's joystick while one holds it, else by the keys (WASD,
// arrows) and the gamepad stick; the floating joystick of the UI derives from it and overrides
// Direction() with its touch-driven value.
#pragma once

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace host {

class JoystickInput : public Behaviour {
public:
    // x steers right, y forward; never longer than 1. Zero while the component is disabled or its
    // scene object inactive: a hidden joystick steers nothing.
    virtual Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
};

}  // namespace host
