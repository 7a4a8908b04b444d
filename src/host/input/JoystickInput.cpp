/*
 * Reads the scripted joystick if there is one, else the two input axes, as one steering direction.
 */
#include "host/input/JoystickInput.h"

#include "host/core/Registration.h"
#include "host/input/Input.h"

namespace host {

Vec2 JoystickInput::Direction() const {
    if (!isActiveAndEnabled()) return {};
    const Input& in = Input::of(world());
    Vec2 d = in.scriptedJoystick() ? *in.scriptedJoystick() : Vec2{in.axis("Horizontal"), in.axis("Vertical")};
    // A diagonal (1, 1) becomes about (0.71, 0.71).
    return Vec2::clampMagnitude(d, 1.0f);
}

HOST_REGISTER_COMPONENT(JoystickInput, "JoystickInput", "host::JoystickInput");

}  // namespace host
