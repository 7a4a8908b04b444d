/*
 * Wraps each physics contact callback in a typed event and propagates it from this component; a
 * handler has to expect the payload type that belongs to the event name.
 */
#include "game/CollisionListener.h"

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(CollisionListener, "CollisionListener", "CollisionListener");

using Vantor::Event;
using Vantor::VantorExtensions;

void CollisionListener::onCollisionEnter(const host::Collision& collision) {
    VantorExtensions::propagateEvent(*this, Event<host::Collision>(Events::ON_COLLISION_ENTER, collision));
}

void CollisionListener::onCollisionExit(const host::Collision& collision) {
    VantorExtensions::propagateEvent(*this, Event<host::Collision>(Events::ON_COLLISION_EXIT, collision));
}

void CollisionListener::onTriggerEnter(host::Collider& other) {
    // The payload type is a pointer, taken from the callback's reference, so the event refers to
    // the engine's own collider rather than a copy.
    VantorExtensions::propagateEvent(*this, Event<host::Collider*>(Events::ON_TRIGGER_ENTER, &other));
}

void CollisionListener::onTriggerExit(host::Collider& other) {
    VantorExtensions::propagateEvent(*this, Event<host::Collider*>(Events::ON_TRIGGER_EXIT, &other));
}
