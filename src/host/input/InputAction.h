// One input event as plain data: what the window adapter, scripted input files and tests feed into
// an Input state. Positions are screen pixels, origin bottom-left, y up.
#pragma once

#include <cstdint>
#include <string>

#include "host/math/Math.h"

namespace host {

enum class InputActionKind {
    TouchDown,        // id, value = position
    TouchMove,        // id, value = position
    TouchUp,          // id, value = position
    MouseMove,        // value = position
    MouseButtonDown,  // id = button (0 left, 1 right, 2 middle, 3 and 4 extra)
    MouseButtonUp,    // id = button
    Scroll,           // value = notches (x right, y away from the user)
    KeyDown,          // key
    KeyUp,            // key
    GamepadStick,     // value = left stick, x right, y up, each -1..1
    JoystickSet,      // value = direction of the scripted on-screen joystick
    JoystickRelease,  // the scripted joystick lets go; keys and gamepad steer again
    ScreenSize,       // value = (width, height) in pixels
    ReleaseAll,       // focus lost: every held key, button and touch is released
    CloseRequest,     // the window's close button (or a script's `close`): see InputSystem::requestClose
};

struct InputAction {
    InputAction() = default;
    InputAction(InputActionKind kind_, std::int64_t id_ = 0, Vec2 value_ = {}, std::string key_ = {})
        : kind(kind_), id(id_), value(value_), key(std::move(key_)) {}

    InputActionKind kind = InputActionKind::ReleaseAll;
    std::int64_t id = 0;
    Vec2 value;
    std::string key;
    // False for a touch or button release that keeps the last position (scripts may omit it).
    bool hasPosition = true;
};

}  // namespace host
