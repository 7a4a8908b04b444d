// The input state of one World: touches, the primary pointer, mouse, keys, gamepad stick, the
// scripted joystick and the screen. Read by game code; written only through InputFeed.
//
// Conventions:
//   - positions are screen pixels with the origin at the bottom-left corner, y up;
//   - "held" is the level, "down" / "up" are edges: true for the whole frame in which the press or
//     release arrived, cleared when the next frame begins (InputSystem);
//   - a press and release within one frame report both edges in that frame, and held is false.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputAction.h"
#include "host/input/Screen.h"
#include "host/math/Math.h"

namespace host {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t fingerId = -1;
    Vec2 position;
    Vec2 deltaPosition;  // pixels moved during this frame
    TouchPhase phase = TouchPhase::Ended;
};

struct ButtonState {
    bool held = false;
    bool down = false;  // pressed during this frame
    bool up = false;    // released during this frame
};

class Input {
public:
    static constexpr int kMouseButtons = 5;
    // Gamepad stick readings shorter than this count as centred in the axes (sticks rest a little
    // off centre); longer ones are rescaled so that the axis still rises smoothly from 0.
    static constexpr float kStickDeadZone = 0.2f;

    // The input of World::current(); an idle state (nothing held, default screen) when there is no
    // world or it has no InputSystem, so readers never need to test for one.
    static const Input& current();
    static const Input& of(const World& world);

    // ---- touches: in the order they began; an ended touch stays listed for the frame it ended in.
    int touchCount() const { return int(_touches.size()); }
    // The touch at `index`; a default touch (id -1, phase Ended) when the index is out of range.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return _touches; }

    // ---- primary pointer: the left mouse button or the touches. It is held while the button or
    // any finger is down; it goes down when the first of them goes down and up when the last lifts.
    bool pointerHeld() const { return _pointer.held; }
    bool pointerDown() const { return _pointer.down; }
    bool pointerUp() const { return _pointer.up; }
    // The first listed touch's position while a touch is listed, else the mouse position.
    Vec2 pointerPosition() const;

    // ---- mouse: buttons 0 left, 1 right, 2 middle; others report nothing.
    bool mouseButtonHeld(int button) const { return mouseButton(button).held; }
    bool mouseButtonDown(int button) const { return mouseButton(button).down; }
    bool mouseButtonUp(int button) const { return mouseButton(button).up; }
    Vec2 mousePosition() const { return _mousePosition; }
    Vec2 mouseDelta() const { return _mouseDelta; }    // pixels moved during this frame
    Vec2 scrollDelta() const { return _scrollDelta; }  // notches during this frame, y > 0 away from the user

    // ---- keys by name ("W", "Left", "Space", "Escape", "Return", "7"), case-insensitive.
    bool keyHeld(std::string_view name) const { return key(name).held; }
    bool keyDown(std::string_view name) const { return key(name).down; }
    bool keyUp(std::string_view name) const { return key(name).up; }
    bool anyKeyHeld() const;
    // Every key seen so far by its lower-case name (an input recorder walks them).
    const std::map<std::string, ButtonState, std::less<>>& keyStates() const { return _keys; }
    bool anyKeyDown() const;

    // ---- gamepad left stick, raw: x right, y up, each -1..1.
    Vec2 gamepadStick() const { return _stick; }

    // Named axes, unsmoothed:
    //   "Horizontal": D / Right minus A / Left, plus the stick's x (after its dead zone), in -1..1;
    //   "Vertical":   W / Up minus S / Down, plus the stick's y, in -1..1;
    //   "Mouse X", "Mouse Y": mouse pixels moved during this frame.
    // Diagonals are not normalised (W+D gives 1 and 1). Another name gives 0 and one warning.
    float axis(std::string_view name) const;

    // Direction of the scripted on-screen joystick while an input script holds it, else none.
    const std::optional<Vec2>& scriptedJoystick() const { return _scriptedJoystick; }

    // The window was asked to close this frame (its close button, or a script's `close`) while
    // the world asks before closing (InputSystem::setAskBeforeClosing); an edge like keyDown.
    bool closeRequested() const { return _closeRequested; }

    const Screen& screen() const { return _screen; }
    int screenWidth() const { return _screen.width; }
    int screenHeight() const { return _screen.height; }

private:
    friend class InputFeed;
    friend class InputSystem;

    // Clears the edges and per-frame deltas of the previous frame and drops ended touches.
    void beginFrame();
    void apply(const InputAction& action);

    const ButtonState& mouseButton(int button) const;
    const ButtonState& key(std::string_view name) const;
    Touch* activeTouch(std::int64_t id);
    void press(ButtonState& b);
    void release(ButtonState& b);
    void moveTouch(Touch& t, Vec2 position);
    void updatePointer();
    Vec2 stickAfterDeadZone() const;

    std::vector<Touch> _touches;
    ButtonState _pointer;
    ButtonState _mouse[kMouseButtons];
    Vec2 _mousePosition;
    bool _mouseSeen = false;
    Vec2 _mouseDelta;
    Vec2 _scrollDelta;
    std::map<std::string, ButtonState, std::less<>> _keys;  // by lower-case name
    Vec2 _stick;
    bool _closeRequested = false;
    std::optional<Vec2> _scriptedJoystick;
    Screen _screen;
    mutable std::set<std::string, std::less<>> _warnedAxes;
};

}  // namespace host
