// Body life and placement: create, destroy, enable, layer, pose, scale, ignore pairs.
#include <algorithm>

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/physics/BulletWorld.h"

namespace host {

namespace {

// Creates, places, changes and destroys physics bodies, keeping a record of each one in step with
// its Bullet object. Public calls turn an id into its record first and do nothing, or return a
// default value, when there is none. A pose refers to the body's own origin while Bullet works at
// the shape's centre, so bulletTransform and poseOf convert between the two on every write and
// read. Bullet holds plain pointers to objects and shapes, so a body leaves the world before its
// shape is swapped or its record freed.
int checkedLayer(int layer, const char* what) {
    if (layer >= 0 && layer < kLayerCount) return layer;
    Log::warning(fmt::format("[PhysicsWorld] {}: layer {} is outside 0..31; using 0", what, layer));
    return 0;
}

}  // namespace

// The centre offset turns with the body: with a scaled centre of (0,0,1), position (5,0,0) and a
// yaw of 90 degrees, Bullet's origin lands at (6,0,0). A character's Bullet object stays upright
// and unrotated, so its offset is added as it is and the rotation argument is not used.
btTransform PhysicsWorld::Impl::bulletTransform(const BodyRecord& r, Vec3 position, Quat rotation) const {
    if (r.kind == BodyKind::Character)
        return btTransform(btQuaternion::getIdentity(), toBt(position + r.scaledCentre()));
    Quat q = rotation.normalized();
    return btTransform(toBt(q), toBt(position + q * r.scaledCentre()));
}

// Undoes bulletTransform, so both must change together. A character's rotation comes from the
// record, because its Bullet transform holds only the identity.
Pose PhysicsWorld::Impl::poseOf(const BodyRecord& r) const {
    const btTransform& t = r.object->getWorldTransform();
    if (r.kind == BodyKind::Character) return {fromBt(t.getOrigin()) - r.scaledCentre(), r.rotation};
    Quat q = fromBt(t.getRotation());
    return {fromBt(t.getOrigin()) - q * r.scaledCentre(), q};
}

// Bad input is replaced with a warning rather than refused, so a valid id comes back even for a
// mesh asked to move, a bad layer or a position that is not finite.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    auto r = std::make_unique<BodyRecord>();
    r->kind = desc.isTrigger ? BodyKind::Trigger : BodyKind::Rigid;
    r->motion = desc.motion;
    if (desc.shape.type == ShapeType::Mesh && desc.motion != MotionType::Static) {
        Log::warning("[PhysicsWorld] createBody: mesh shapes are static only; the body is made static");
        r->motion = MotionType::Static;
    }
    r->shapeDesc = desc.shape;
    r->centre = desc.centre;
    r->scale = desc.scale;
    r->mass = desc.mass > 0.0f ? desc.mass : 1.0f;
    // Written as a negated comparison so that a NaN mass is caught too. Bodies that are not
    // dynamic get the 1 kg silently.
    if (!(desc.mass > 0.0f) && desc.motion == MotionType::Dynamic)
        Log::warning(fmt::format("[PhysicsWorld] createBody: mass {} is not positive; using 1 kg", desc.mass));
    r->useGravity = desc.useGravity;
    r->enabled = desc.enabled;
    r->layer = checkedLayer(desc.layer, "createBody");
    r->userData = desc.userData;
    r->reportsContacts = desc.reportsContacts;
    r->freezeRotation = desc.freezeRotation;
    // The record owns the shape and Bullet is given only a raw pointer, so the shape has to live
    // as long as the object that uses it.
    r->shape = buildShape(desc.shape, desc.scale);

    Vec3 position = desc.position;
    if (!finite(position)) {
        Log::warning("[PhysicsWorld] createBody: position is not finite; using the origin");
        position = {};
    }
    btTransform t = _impl->bulletTransform(*r, position, desc.rotation);
    if (r->kind == BodyKind::Trigger) {
        // This kind of ghost object keeps its own list of overlapping pairs. With the no-response
        // flag set below, it detects bodies without pushing them.
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(r->shape.shape.get());
        ghost->setWorldTransform(t);
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A sleeping trigger would stop seeing bodies that enter it.
        ghost->forceActivationState(DISABLE_DEACTIVATION);
        r->object = std::move(ghost);
    } else {
        // Mass 0 and no motion state: the start transform therefore has to be set in the info, and
        // the record's motion is applied by applyMotion once the object exists.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r->shape.shape.get(), btVector3(0, 0, 0));
        info.m_startWorldTransform = t;
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        r->object = std::make_unique<btRigidBody>(info);
        _impl->applyMotion(*r);
    }
    // Taken before the pointer is moved into the slot: the record stays at the same address, while
    // r is empty afterwards. A body created disabled gets its id but stays out of the world.
    BodyRecord& record = *r;
    BodyId id = _impl->allocate(std::move(r));
    if (record.enabled) _impl->addToWorld(record);
    return id;
}

bool PhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* r = _impl->find(id, nullptr);
    if (!r) return false;
    // Each ignore rule is stored on both sides. The partner's Bullet object holds a pointer to
    // this one and its list holds this id, so both must be cleared before the record is freed.
    for (BodyId other : r->ignored) {
        if (BodyRecord* o = _impl->find(other, nullptr)) {
            o->object->setIgnoreCollisionCheck(r->object.get(), false);
            std::erase(o->ignored, id);
        }
    }
    // Its pairs disappear from the world now; their exit events come from the next step.
    _impl->removeFromWorld(*r);
    // Freed only after removal from the world, which would otherwise keep a dangling pointer. The
    // id's index then goes on the free list.
    _impl->slots[id.index].body.reset();
    _impl->freeSlots.push_back(id.index);
    --_impl->bodyCount;
    return true;
}

bool PhysicsWorld::isValid(BodyId id) const { return _impl->find(id, nullptr) != nullptr; }

std::size_t PhysicsWorld::bodyCount() const { return _impl->bodyCount; }

Pose PhysicsWorld::pose(BodyId id) const {
    BodyRecord* r = _impl->find(id, "pose");
    return r ? _impl->poseOf(*r) : Pose{};
}

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
    BodyRecord* r = _impl->find(id, "setPose");
    if (!r) return;
    // Adding the four components tests them all at once: one NaN or infinity makes the sum
    // non-finite, and opposite infinities add up to NaN.
    if (!finite(position) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        Log::warning("[PhysicsWorld] setPose: position or rotation is not finite; ignored");
        return;
    }
    if (r->kind == BodyKind::Character) {
        // Bullet's transform for a character carries no rotation, so this is the value poseOf will
        // report.
        r->rotation = rotation;
        r->mayOverlap = true;
    }
    btTransform t = _impl->bulletTransform(*r, position, rotation);
    btRigidBody* rb = r->rigid();
    if (rb && r->motion == MotionType::Dynamic) {
        // Unlike setWorldTransform, this also updates the interpolation transform and the world
        // inertia tensor. Velocity is kept, and the body is woken so that it reacts to its new
        // surroundings.
        rb->setCenterOfMassTransform(t);
        rb->activate(true);
    } else {
        r->object->setWorldTransform(t);
        // A kinematic body keeps its previous transform here, so the step derives its velocity.
        if (!rb || r->motion == MotionType::Static) r->object->setInterpolationWorldTransform(t);
        // Sleeping bodies do not see a static body move away from under them.
        if (rb && r->motion == MotionType::Static) _impl->wakeTouching(*r);
    }
    // Queries between steps read the broadphase bounds.
    if (r->inWorld) _impl->updateBounds(*r);
}

void PhysicsWorld::Impl::rebuildShape(BodyRecord& r) {
    BuiltShape built = buildShape(r.shapeDesc, r.scale);
    // Read before the removal, so that a disabled body is not put into the world by a change of
    // shape.
    bool wasInWorld = r.inWorld;
    removeFromWorld(r);  // pairs cached for the old shape must go
    r.object->setCollisionShape(built.shape.get());
    std::swap(r.shape, built);  // the old shape dies with `built`, after the object let go of it
    // Done while the body is still outside the world, the same order as in createBody.
    if (r.kind == BodyKind::Rigid) applyMotion(r);
    if (wasInWorld) addToWorld(r);
}

void PhysicsWorld::setScale(BodyId id, Vec3 scale) {
    BodyRecord* r = _impl->find(id, "setScale");
    if (!r || r->scale == scale) return;
    // The pose must be read while the old scale is in force. If the scaled centre grows from
    // (0,1,0) to (0,2,0) for a body at the origin, Bullet's origin is still at y 1, and reading it
    // after the change would give y -1.
    Pose p = _impl->poseOf(*r);
    r->scale = scale;
    r->mayOverlap = true;
    _impl->rebuildShape(*r);
    setPose(id, p.position, p.rotation);  // the scaled centre offset moved
}

// An unknown id gives (0,0,0), not a scale of one.
Vec3 PhysicsWorld::scale(BodyId id) const {
    BodyRecord* r = _impl->find(id, "scale");
    return r ? r->scale : Vec3{};
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRecord* r = _impl->find(id, "setEnabled");
    if (!r || r->enabled == enabled) return;
    r->enabled = enabled;
    if (enabled) {
        r->mayOverlap = true;
        // Out of the world during a step: its pairs start afresh.
        if (r->leftStep != _impl->steps) r->joinedStep = _impl->steps;
        _impl->addToWorld(*r);
        if (auto* rb = r->rigid()) rb->activate(true);
    } else {
        _impl->removeFromWorld(*r);
        // Remembers when the body left, so that switching it off and on again within one step
        // count does not restart its pairs. Disabled at step 7 and enabled while the count is
        // still 7, joinedStep is kept; enabled at 8, it becomes 8.
        r->leftStep = _impl->steps;
        r->lastFlags = CollisionNone;
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    BodyRecord* r = _impl->find(id, "isEnabled");
    return r && r->enabled;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    BodyRecord* r = _impl->find(id, "setLayer");
    if (!r) return;
    layer = checkedLayer(layer, "setLayer");
    if (r->layer == layer) return;
    // Stored before refilter runs, so existing pairs are judged by the new layer.
    r->layer = layer;
    _impl->refilter(*r);
}

// 0 is also a real layer, so the result alone does not tell an unknown id from a body on layer 0;
// isValid does. The same goes for userData.
int PhysicsWorld::layer(BodyId id) const {
    BodyRecord* r = _impl->find(id, "layer");
    return r ? r->layer : 0;
}

std::uint64_t PhysicsWorld::userData(BodyId id) const {
    BodyRecord* r = _impl->find(id, "userData");
    return r ? r->userData : 0;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    BodyRecord* r = _impl->find(id, "isTrigger");
    return r && r->kind == BodyKind::Trigger;
}

bool PhysicsWorld::isCharacter(BodyId id) const {
    BodyRecord* r = _impl->find(id, "isCharacter");
    return r && r->kind == BodyKind::Character;
}

// Reports the motion in use, which for a mesh is static whatever the description asked for.
MotionType PhysicsWorld::motion(BodyId id) const {
    BodyRecord* r = _impl->find(id, "motion");
    return r ? r->motion : MotionType::Static;
}

void PhysicsWorld::setIgnoreCollision(BodyId a, BodyId b, bool ignore) {
    BodyRecord* ra = _impl->find(a, "setIgnoreCollision");
    BodyRecord* rb = _impl->find(b, "setIgnoreCollision");
    if (!ra || !rb || ra == rb) return;
    // Looking in one list is enough, because both are always changed together. Returning when
    // nothing changes also keeps duplicates out of them.
    bool listed = std::find(ra->ignored.begin(), ra->ignored.end(), b) != ra->ignored.end();
    if (listed == ignore) return;
    ra->object->setIgnoreCollisionCheck(rb->object.get(), ignore);
    rb->object->setIgnoreCollisionCheck(ra->object.get(), ignore);
    if (ignore) {
        ra->ignored.push_back(b);
        rb->ignored.push_back(a);
    } else {
        std::erase(ra->ignored, b);
        std::erase(rb->ignored, a);
    }
    // A pair already in contact keeps its contact points; fresh pairs start from the new rule.
    _impl->refilter(*ra);
}

}  // namespace host
