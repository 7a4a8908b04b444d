// Motion of rigid bodies: static / kinematic / dynamic switches, mass, gravity, velocities, impulses
// and rotation locks. Triggers and characters have no simulated motion; calls on them change nothing.
#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/physics/BulletWorld.h"

namespace host {

namespace {

btVector3 angularFactor(AxisLock lock) { return {lock.x ? 0.0f : 1.0f, lock.y ? 0.0f : 1.0f, lock.z ? 0.0f : 1.0f}; }

// The rigid body of a dynamic body, or nullptr (kinematic and static bodies ignore forces).
btRigidBody* dynamicBody(BodyRecord* r) { return r && r->motion == MotionType::Dynamic ? r->rigid() : nullptr; }

// Locks rotation about world axes. Locking x and z but not y lets a box sliding on its face spin
// up about y (with tilting ruled out, the solver may rest its weight on one corner, whose friction
// then turns it); lock all three for boxes that should only slide.
void applyRotationLock(BodyRecord& r) {
    btRigidBody* rb = r.rigid();
    btVector3 factor = angularFactor(r.freezeRotation);
    rb->setAngularFactor(factor);
    rb->setAngularVelocity(rb->getAngularVelocity() * factor);
}

}  // namespace

void PhysicsWorld::Impl::applyMotion(BodyRecord& r) {
    btRigidBody* rb = r.rigid();
    if (!rb) return;
    int flags =
        rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    // setMassProps marks a massless body static, so the flags are set after it.
    if (r.motion == MotionType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        r.shape.shape->calculateLocalInertia(r.mass, inertia);
        rb->setMassProps(r.mass, inertia);
        rb->setCollisionFlags(flags);
        rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    } else {
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        if (r.motion == MotionType::Kinematic) {
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Kinematic bodies must stay awake to push what they touch.
            rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            rb->forceActivationState(ACTIVE_TAG);
        }
    }
    rb->updateInertiaTensor();
    applyRotationLock(r);
    bool gravityOn = r.useGravity && r.motion == MotionType::Dynamic;
    int bodyFlags = rb->getFlags();
    rb->setFlags(gravityOn ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(gravityOn ? toBt(gravity) : btVector3(0, 0, 0));
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    BodyRecord* r = _impl->find(id, "linearVelocity");
    btRigidBody* rb = r ? r->rigid() : nullptr;
    return rb ? fromBt(rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec3 velocity) {
    if (btRigidBody* rb = dynamicBody(_impl->find(id, "setLinearVelocity"))) {
        rb->setLinearVelocity(toBt(velocity));
        rb->activate(true);
    }
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    BodyRecord* r = _impl->find(id, "angularVelocity");
    btRigidBody* rb = r ? r->rigid() : nullptr;
    return rb ? fromBt(rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 velocity) {
    if (btRigidBody* rb = dynamicBody(_impl->find(id, "setAngularVelocity"))) {
        rb->setAngularVelocity(toBt(velocity) * rb->getAngularFactor());
        rb->activate(true);
    }
}

void PhysicsWorld::addImpulse(BodyId id, Vec3 impulse) {
    if (btRigidBody* rb = dynamicBody(_impl->find(id, "addImpulse"))) {
        rb->activate(true);
        rb->applyCentralImpulse(toBt(impulse));
    }
}

void PhysicsWorld::addForce(BodyId id, Vec3 force) {
    if (btRigidBody* rb = dynamicBody(_impl->find(id, "addForce"))) {
        rb->activate(true);
        rb->applyCentralForce(toBt(force));  // Bullet clears forces after each step
    }
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord* r = _impl->find(id, "setKinematic");
    if (!r || !r->rigid()) return;
    MotionType wanted = kinematic ? MotionType::Kinematic : MotionType::Dynamic;
    if (r->motion == wanted) return;
    if (r->shapeDesc.type == ShapeType::Mesh) {
        Log::warning("[PhysicsWorld] setKinematic: mesh bodies stay static");
        return;
    }
    // The world sorts bodies by motion when they are added: take it out while it changes.
    bool wasInWorld = r->inWorld;
    _impl->removeFromWorld(*r);
    r->motion = wanted;
    _impl->applyMotion(*r);
    if (wasInWorld) _impl->addToWorld(*r);
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool enabled) {
    BodyRecord* r = _impl->find(id, "setGravityEnabled");
    if (!r || !r->rigid() || r->useGravity == enabled) return;
    r->useGravity = enabled;
    if (r->motion == MotionType::Dynamic) {
        btRigidBody* rb = r->rigid();
        int flags = rb->getFlags();
        rb->setFlags(enabled ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(enabled ? toBt(_impl->gravity) : btVector3(0, 0, 0));
        rb->activate(true);
    }
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* r = _impl->find(id, "setMass");
    if (!r || !r->rigid()) return;
    if (!(mass > 0.0f)) {
        Log::warning(fmt::format("[PhysicsWorld] setMass: mass {} is not positive; ignored", mass));
        return;
    }
    r->mass = mass;
    if (r->motion == MotionType::Dynamic) _impl->applyMotion(*r);
}

void PhysicsWorld::setFreezeRotation(BodyId id, AxisLock lock) {
    BodyRecord* r = _impl->find(id, "setFreezeRotation");
    if (!r || !r->rigid()) return;
    r->freezeRotation = lock;
    applyRotationLock(*r);
}

}  // namespace host
