#include "host/physics/components/Collider.h"

#include <typeinfo>

#include "host/core/Registration.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(BoxCollider, "BoxCollider", "host::BoxCollider");
HOST_REGISTER_COMPONENT(SphereCollider, "SphereCollider", "host::SphereCollider");
HOST_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider", "host::CapsuleCollider");
HOST_REGISTER_COMPONENT(MeshCollider, "MeshCollider", "host::MeshCollider");

// Rigidbody is final, so its exact type answers as getComponent's cast would, without the cast's
// walk of each component's class hierarchy: this runs for both sides of every contact event.
Rigidbody* Collider::attachedRigidbody() const {
    for (Component* c : gameObject().components())
        if (c && typeid(*c) == typeid(Rigidbody)) return static_cast<Rigidbody*>(c);
    return nullptr;
}

void Collider::setIsTrigger(bool trigger) {
    _isTrigger = trigger;
    markDirty();
}

void Collider::setCenter(Vec3 c) {
    _center = c;
    markDirty();
}

void Collider::markDirty() {
    if (_dirty) return;
    _dirty = true;
    if (_key != 0) PhysicsSystem::of(world())._pending.emplace_back(this);
}

void Collider::onEnable() {
    PhysicsSystem& s = PhysicsSystem::of(world());
    if (_key == 0)
        s.add(*this);
    else if (_body && !_dirty)
        s.physics().setEnabled(_body, true);
    else
        s._pending.emplace_back(this);  // skipped while it was disabled: build it now
}

void Collider::onDisable() {
    if (_body && _key != 0) PhysicsSystem::of(world()).physics().setEnabled(_body, false);
}

void Collider::onDestroy() {
    if (_key != 0) PhysicsSystem::of(world()).remove(*this);
}

}  // namespace host
