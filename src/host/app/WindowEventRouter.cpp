/*
 * Translates window events, one at a time, into calls on one World and its InputSystem. Pointer,
 * touch, key and gamepad events go straight from route() into the input feed, while focus and
 * visibility pass through setFocused and setHidden, which remember the last state, drop repeats
 * and release held input when the window loses either. The router keeps references, so the world
 * must outlive it.
 */
#include "host/app/WindowEventRouter.h"

#include <string>
#include <string_view>

#include "host/input/InputSystem.h"
#include "host/scene/World.h"

namespace host {

namespace {
// The pad's direction buttons steer like the arrow keys.
const char* arrowKeyOf(std::string_view padButton) {
    // A null result tells route() to treat the button as a key of its own.
    if (padButton == "dpup") return "Up";
    if (padButton == "dpdown") return "Down";
    if (padButton == "dpleft") return "Left";
    if (padButton == "dpright") return "Right";
    return nullptr;
}
}  // namespace

WindowEventRouter::WindowEventRouter(World& world) : _world(world), _input(InputSystem::install(world)) {}

void WindowEventRouter::setHidden(bool hidden) {
    // Lets the world hear of real changes only. The window counts as shown at the start, so a
    // first Shown event does nothing.
    if (hidden == _hidden) return;
    _hidden = hidden;
    // Input is released before the world is told, so the pause hooks run after the release.
    if (hidden) _input.feed().releaseAll();
    _world.sendApplicationPause(hidden);
}

void WindowEventRouter::setFocused(bool focused) {
    // The window counts as focused at the start, so a first FocusGained event is dropped.
    if (focused == _focused) return;
    _focused = focused;
    // Releases of what is held now would go to another window.
    if (!focused) _input.feed().releaseAll();
    _world.sendApplicationFocus(focused);
}

void WindowEventRouter::route(const WindowEvent& e) {
    InputFeed& feed = _input.feed();
    // Converted on demand, because only the mouse and finger cases use the position.
    auto at = [&] { return _input.state().screen().fromTopLeft(e.position); };
    switch (e.type) {
        case WindowEventType::Quit:
            _input.requestClose(_world);
            break;
        case WindowEventType::FocusGained:
            setFocused(true);
            break;
        case WindowEventType::FocusLost:
            setFocused(false);
            break;
        case WindowEventType::Hidden:
            setHidden(true);
            break;
        case WindowEventType::Shown:
            setHidden(false);
            break;
        case WindowEventType::Resized:
            feed.resize(e.width, e.height);
            break;
        case WindowEventType::MouseDown:
        case WindowEventType::MouseUp:
            // The position is fed before the button, so a click counts at its own place even when
            // no move event came first.
            feed.mouseMoved(at());
            feed.mouseButton(e.button, e.type == WindowEventType::MouseDown);
            break;
        case WindowEventType::MouseMove:
            feed.mouseMoved(at());
            break;
        case WindowEventType::MouseWheel:
            feed.scroll(e.delta);
            break;
        case WindowEventType::FingerDown:
            feed.touchDown(e.fingerId, at());
            break;
        case WindowEventType::FingerMove:
            feed.touchMoved(e.fingerId, at());
            break;
        case WindowEventType::FingerUp:
            feed.touchUp(e.fingerId, at());
            break;
        case WindowEventType::KeyDown:
            // Repeats of a held key are dropped, so one press feeds one keyDown.
            if (!e.repeat) feed.keyDown(e.key);
            break;
        case WindowEventType::KeyUp:
            feed.keyUp(e.key);
            break;
        case WindowEventType::GamepadAxis:
            feed.gamepadStick(e.stick);
            break;
        case WindowEventType::GamepadRemoved:
            // A default value replaces the last stick reading, which no later axis event from the
            // removed pad would reset.
            feed.gamepadStick({});
            break;
        case WindowEventType::GamepadButtonDown:
        case WindowEventType::GamepadButtonUp:
            // Press and release go through the same mapping, so the key that went down is the one
            // that comes up: "dpup" gives "Up", "a" gives "Gamepad a". A button without a name
            // feeds nothing.
            if (const char* key = arrowKeyOf(e.key)) {
                if (e.type == WindowEventType::GamepadButtonDown)
                    feed.keyDown(key);
                else
                    feed.keyUp(key);
            } else if (!e.key.empty()) {
                // The other buttons read as keys of their own: "Gamepad a", "Gamepad start", ...
                const std::string key = "Gamepad " + e.key;
                if (e.type == WindowEventType::GamepadButtonDown)
                    feed.keyDown(key);
                else
                    feed.keyUp(key);
            }
            break;
        // Needs no action, since the stick and button cases expect no earlier registration of a
        // pad.
        case WindowEventType::GamepadAdded:
            break;
    }
}

}  // namespace host
