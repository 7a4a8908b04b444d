#include "host/physics/components/Collider.h"

#include "host/core/Registration.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(BoxCollider, "BoxCollider", "host::BoxCollider");
HOST_REGISTER_COMPONENT(SphereCollider, "SphereCollider", "host::SphereCollider");
HOST_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider", "host::CapsuleCollider");
HOST_REGISTER_COMPONENT(MeshCollider, "MeshCollider", "host::MeshCollider");

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponent<Rigidbody>(); }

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
