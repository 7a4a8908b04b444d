/*
 * Moves a character's capsule through the physics world and carries the result back to its scene
 * object. Pending collider changes and this controller's own state are synced first, so the sweep
 * starts from current data. Flags and position are stored before behaviours hear of the hits, so a
 * handler sees the finished move.
 */
#include "host/physics/components/CharacterController.h"

#include "host/core/Registration.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/BehaviourHooks.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(CharacterController, "CharacterController", "host::CharacterController");

std::uint8_t CharacterController::move(Vec3 displacement) {
    // Key 0 means the collider is not in the physics system's table; _flags then keeps the last
    // move's value.
    if (!isActiveAndEnabled() || _key == 0) return CollisionNone;
    PhysicsSystem& s = PhysicsSystem::of(world());
    s.buildPending();
    s.syncOne(*this);
    MoveResult r = s.physics().moveCharacter(_body, displacement);
    _flags = r.flags;
    Vec3 pos = transform().position() + r.moved;
    transform().setPosition(pos);
    // Recorded as synced, so that the next sync does not take this move for an outside transform
    // change.
    _syncedPosition = pos;
    if (r.hitCount > 0) {
        // A handler may destroy this controller, a receiver or the other collider, hence the Ref
        // checks before each call.
        Ref<CharacterController> self(this);
        std::vector<Ref<Behaviour>> receivers = s.takeReceiverList();  // a crowd hits every frame
        PhysicsSystem::controllerHitReceiversOf(gameObject(), receivers);
        for (int i = 0; i < r.hitCount && self && !receivers.empty(); ++i) {
            const ControllerHit& h = r.hits[std::size_t(i)];
            Collider* other = s.colliderOf(h.userData);
            if (!other) continue;
            ControllerColliderHit hit;
            hit.controller = this;
            hit.collider = other;
            hit.gameObject = &other->gameObject();
            hit.transform = &other->transform();
            hit.rigidbody = other->attachedRigidbody();
            hit.point = h.point;
            hit.normal = h.normal;
            hit.moveDirection = h.moveDirection;
            hit.moveLength = h.moveLength;
            Ref<Collider> otherRef(other);
            for (auto& rcv : receivers)
                if (rcv && otherRef) BehaviourHooks::controllerHit(*rcv, hit);
        }
        s.giveBack(std::move(receivers));
    }
    return _flags;
}

}  // namespace host
