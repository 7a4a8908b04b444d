#include "host/input/InputSystem.h"

#include "host/scene/World.h"

namespace host {

InputSystem& InputSystem::of(World& world) { return world.input(); }

void InputSystem::onFrameBegin(World& world) {
    _state.beginFrame();
    _feed.flush();
    if (_script)
        for (const InputAction& a : _script->actionsAt(world.time().frameCount - _scriptOffset)) _state.apply(a);
    _feed.setImmediate(true);
}

void InputSystem::onEndOfFrame(World&) { _feed.setImmediate(false); }

}  // namespace host
