/*
 * Holds the simulation settings of a scene object whose bodies belong to its colliders. Setters
 * store the value, which PhysicsSystem::build reads when it makes a body, and also pass it to the
 * body that exists now. Velocities and forces are not stored here, so they need a body at the time
 * of the call.
 */
#include "host/physics/components/Rigidbody.h"

#include "host/core/Registration.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(Rigidbody, "Rigidbody", "host::Rigidbody");

// Returns the first body of a solid collider on this object. Triggers are passed over because
// build gives them none of these settings.
BodyId Rigidbody::body() const {
    for (Collider* c : gameObject().getComponents<Collider>())
        if (c->_body && !c->_isTrigger) return c->_body;
    return {};
}

void Rigidbody::rebuildColliders() {
    for (Collider* c : gameObject().getComponents<Collider>()) c->markDirty();
}

// build picks the motion type from the attached rigidbody, so existing bodies are outdated once
// this component comes or goes.
void Rigidbody::onEnable() { rebuildColliders(); }
void Rigidbody::onDisable() {
    if (!world().quitting()) rebuildColliders();
}

void Rigidbody::setMass(float m) {
    _mass = m;
    if (BodyId b = body()) PhysicsSystem::of(world()).physics().setMass(b, m);
}

void Rigidbody::setIsKinematic(bool k) {
    if (_isKinematic == k) return;
    _isKinematic = k;
    // A live body is switched in place; without one, the colliders are marked so that the new mode
    // reaches their next build.
    if (BodyId b = body())
        PhysicsSystem::of(world()).physics().setKinematic(b, k);
    else
        rebuildColliders();
}

void Rigidbody::setUseGravity(bool g) {
    _useGravity = g;
    if (BodyId b = body()) PhysicsSystem::of(world()).physics().setGravityEnabled(b, g);
}

// Does not build pending bodies first, so it reads zero until the body exists.
Vec3 Rigidbody::velocity() const {
    BodyId b = body();
    return b ? PhysicsSystem::of(world()).physics().linearVelocity(b) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    PhysicsSystem& s = PhysicsSystem::of(world());
    // Has to precede body(): it may create the body or replace it under a new id. If there is
    // still none, the velocity is dropped.
    s.prepareQuery();
    if (BodyId b = body()) s.physics().setLinearVelocity(b, v);
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    PhysicsSystem& s = PhysicsSystem::of(world());
    s.prepareQuery();
    if (BodyId b = body()) s.physics().setAngularVelocity(b, v);
}

void Rigidbody::addForce(Vec3 f) {
    PhysicsSystem& s = PhysicsSystem::of(world());
    s.prepareQuery();
    if (BodyId b = body()) s.physics().addForce(b, f);
}

void Rigidbody::addImpulse(Vec3 impulse) {
    PhysicsSystem& s = PhysicsSystem::of(world());
    s.prepareQuery();
    if (BodyId b = body()) s.physics().addImpulse(b, impulse);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (BodyId b = body()) PhysicsSystem::of(world()).physics().setFreezeRotation(b, {freeze, freeze, freeze});
}

}  // namespace host
