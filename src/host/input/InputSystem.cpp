#include "host/input/InputSystem.h"

#include "host/scene/World.h"

namespace host {

InputSystem& InputSystem::of(World& world) { return world.input(); }

void InputSystem::onFrameBegin(World& world) {
    _state.beginFrame();
    _feed.flush();
    if (_script)
        for (const InputAction& a : _script->actionsAt(world.time().frameCount - _scriptOffset)) _state.apply(a);
    // A script's `close` (or a request posted before the world stopped asking) is the window's
    // close button: it quits a world that does not ask first.
    if (_state._closeRequested && !_askBeforeClosing) {
        _state._closeRequested = false;
        world.requestQuit();
    }
    _feed.setImmediate(true);
}

void InputSystem::requestClose(World& world) {
    if (_askBeforeClosing)
        _feed.closeRequest();
    else
        world.requestQuit();
}

void InputSystem::onEndOfFrame(World&) { _feed.setImmediate(false); }

}  // namespace host
