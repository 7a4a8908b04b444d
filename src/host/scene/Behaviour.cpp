/*
 * Keeps onEnable and onDisable paired as the enabled flag changes on an active object, and passes
 * coroutine calls to the world's scheduler.
 */
#include "host/scene/Behaviour.h"

#include "host/routines/RoutineScheduler.h"
#include "host/scene/HookGuard.h"
#include "host/scene/World.h"

namespace host {

void Behaviour::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World& w = world();
    if (!gameObject().activeInHierarchy()) return;
    if (enabled) {
        if (!_awoken) {
            // While a batch is open, nothing is called here.
            if (w._batchDepth == 0) w.awakeAndEnable(*this);
        } else if (!_enableHooked) {
            // Set before the hook runs, so an onEnable that disables its own behaviour still gets
            // the matching onDisable.
            _enableHooked = true;
            guardedHook(*this, "onEnable", [&] { onEnable(); });
        }
    } else if (_enableHooked) {
        _enableHooked = false;
        guardedHook(*this, "onDisable", [&] { onDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::startCoroutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }
void Behaviour::stopCoroutine(const RoutineHandle& handle) { world().routines().stop(handle); }
void Behaviour::stopAllCoroutines() { world().routines().stopAll(*this); }

}  // namespace host
