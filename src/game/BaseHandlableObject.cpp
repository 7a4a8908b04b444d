/*
 * Switches an object between loose and carried, and turns its contacts into the carrier's movement
 * switch. setHandleState() records the carrier that handlingContactState() later looks up for its
 * Player component. While no carrier is recorded, contacts change nothing.
 */
#include "game/BaseHandlableObject.h"

#include "game/Player.h"
#include "host/core/Registration.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/Rigidbody.h"

HOST_REGISTER_COMPONENT(BaseHandlableObject, "BaseHandlableObject", "BaseHandlableObject");

// Pure virtual in the class, yet every derived destructor still calls it, so it needs this body to
// link.
BaseHandlableObject::~BaseHandlableObject() = default;

host::Rigidbody* BaseHandlableObject::rigidbody() const { return _rigidbody.get(); }

void BaseHandlableObject::onInitialize() { _rigidbody = getComponent<host::Rigidbody>(); }

void BaseHandlableObject::setHandleState(bool state, host::Transform* connectTransform,
                                         host::Transform* parentTransform) {
    _connectedPlayer = connectTransform;
    transform().setParent(parentTransform, true);
    // The cached reference is filled only by onInitialize(), so a call before that looks the body
    // up directly.
    host::Rigidbody* body = _rigidbody ? _rigidbody.get() : getComponent<host::Rigidbody>();
    // Without a body the object is still connected and re-parented; only the physics switch is
    // skipped.
    if (!body) return;
    body->setIsKinematic(state);
    body->setUseGravity(!state);
}

void BaseHandlableObject::handlingContactState(const host::Collision& collision, bool state) {
    if (!_connectedPlayer || !collision.gameObject) return;
    const host::GameObject& other = *collision.gameObject;
    if (!other.compareTag("Wall") && !other.compareTag("HandableObject") && !other.compareTag("Guard")) return;
    if (auto* player = _connectedPlayer->gameObject().getComponent<Player>()) player->setCanMove(state);
}
