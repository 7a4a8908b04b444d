// The writing side of an Input state: the window adapter, input scripts and tests post events here.
// Events posted while a frame runs apply at once; events posted between frames wait and apply when
// the next frame begins, after the previous frame's edges were cleared, so that none is lost.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"
#include "host/math/Math.h"

namespace host {

class Input;

class InputFeed {
public:
    explicit InputFeed(Input& input) : _input(input) {}

    // Positions are screen pixels, origin bottom-left, y up (Screen::fromTopLeft converts window
    // positions).
    void touchDown(std::int64_t fingerId, Vec2 position) { post({InputActionKind::TouchDown, fingerId, position, {}}); }
    void touchMoved(std::int64_t fingerId, Vec2 position) {
        post({InputActionKind::TouchMove, fingerId, position, {}});
    }
    void touchUp(std::int64_t fingerId, Vec2 position) { post({InputActionKind::TouchUp, fingerId, position, {}}); }
    void mouseMoved(Vec2 position) { post({InputActionKind::MouseMove, 0, position, {}}); }
    void mouseButton(int button, bool down) {
        post({down ? InputActionKind::MouseButtonDown : InputActionKind::MouseButtonUp, button, {}, {}});
    }
    void scroll(Vec2 notches) { post({InputActionKind::Scroll, 0, notches, {}}); }
    void keyDown(std::string_view name) { post({InputActionKind::KeyDown, 0, {}, std::string(name)}); }
    void keyUp(std::string_view name) { post({InputActionKind::KeyUp, 0, {}, std::string(name)}); }
    void gamepadStick(Vec2 stick) { post({InputActionKind::GamepadStick, 0, stick, {}}); }
    void joystick(Vec2 direction) { post({InputActionKind::JoystickSet, 0, direction, {}}); }
    void releaseJoystick() { post({InputActionKind::JoystickRelease, 0, {}, {}}); }
    // The window lost focus: releases of what is held will never come, so release it all now.
    void releaseAll() { post({InputActionKind::ReleaseAll, 0, {}, {}}); }
    // The window's close button; InputSystem::requestClose decides whether it quits.
    void closeRequest() { post({InputActionKind::CloseRequest, 0, {}, {}}); }
    // The drawable size changed. Applies at once, also between frames, so that the positions of
    // the events that follow are converted with the new height.
    void resize(int width, int height);

    void post(const InputAction& action);
    // Whether posted events apply at once (inside a frame) or wait for the next frame.
    bool immediate() const { return _immediate; }
    std::size_t pending() const { return _pending.size(); }

private:
    friend class InputSystem;
    void setImmediate(bool on) { _immediate = on; }
    // Applies the events that waited for this frame, in the order they were posted.
    void flush();

    Input& _input;
    std::vector<InputAction> _pending;
    bool _immediate = false;
};

}  // namespace host
