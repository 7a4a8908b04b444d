/*
 * Turns trigger callbacks into framework events. Enter and exit share relay() and differ only in
 * the event name they pass. The collider that start() insists on is not read by the callbacks.
 */
#include "game/TriggerArea.h"

#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/physics/components/Collider.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(TriggerArea, "TriggerArea", "Vantor::TriggerArea");

host::Collider* TriggerArea::triggerCollider() const { return _triggerCollider.get(); }

void TriggerArea::setTriggerCollider(host::Collider* collider) { _triggerCollider = collider; }

void TriggerArea::start() {
    if (!_triggerCollider) _triggerCollider = getComponent<host::Collider>();
    if (!_triggerCollider) throw VantorError("[TriggerArea::Start] TriggerArea MUST have a collider!");
}

void TriggerArea::onTriggerEnter(host::Collider& other) { relay(_triggerEnterEventName, other); }

void TriggerArea::onTriggerExit(host::Collider& other) { relay(_triggerExitEventName, other); }

void TriggerArea::relay(const std::string& eventName, host::Collider& other) {
    // The event is a local holding a bare pointer, so a listener that keeps the collider for later
    // must watch its lifetime itself.
    Event<host::Collider*> e(eventName, &other);
    if (_useGlobalDispatch)
        VantorExtensions::dispatchEvent(*this, e);
    else
        VantorExtensions::propagateEvent(*this, e);
}

}  // namespace Vantor
