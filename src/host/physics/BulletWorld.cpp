// PhysicsWorld on Bullet: the world itself, stepping, layers, the pair filter and the body slots.
// Uses a btDiscreteDynamicsWorld with a btDbvtBroadphase and one sequential-impulse step per call;
// leaves out sub-stepping, motion states, constraints and continuous collision.
#include "host/physics/BulletWorld.h"

#include <cstring>

#include <fmt/format.h>

#include "host/core/Log.h"

namespace host {

int BodyRecord::category() const {
    switch (kind) {
        case BodyKind::Trigger:
            return CategoryTrigger;
        case BodyKind::Character:
            return CategoryCharacter;
        case BodyKind::Rigid:
            break;
    }
    switch (motion) {
        case MotionType::Static:
            return CategoryStatic;
        case MotionType::Kinematic:
            return CategoryKinematic;
        case MotionType::Dynamic:
            return CategoryDynamic;
    }
    return CategoryStatic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    int c0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
    int c1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
    int both = c0 | c1;
    if (both == CategoryStatic) return false;
    if ((both & CategoryStatic) && (both & (CategoryTrigger | CategoryCharacter))) return false;
    if (c0 == c1 && (c0 == CategoryTrigger || c0 == CategoryCharacter)) return false;
    if (!(both & (CategoryDynamic | CategoryTrigger)))
        return reportsContacts(static_cast<const btCollisionObject*>(p0->m_clientObject)) ||
               reportsContacts(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return true;
}

bool PairFilter::pairsWithQuiet(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (object->getUserIndex2() & (CategoryDynamic | CategoryTrigger)) || reportsContacts(object);
}

void SteppedWorld::updateAabbs() {
    // Bullet's own loop, in its order, less the bodies that only move by being placed.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->isActive() && !object->isStaticOrKinematicObject() &&
            object->getInternalType() == btCollisionObject::CO_RIGID_BODY)
            updateSingleAabb(object);
    }
}

PhysicsWorld::Impl::Impl() {
    // Static bodies only move by setPose, which updates their bounds itself.
    world.setForceUpdateAllAabbs(false);
    // Pairs are found once per step, by the broadphase's own collide, instead of by a tree walk at
    // every bounds update: a crowd moves each character and collider every frame, and most of what
    // those walks find the pair filter drops. Nothing reads the pair cache between steps (queries
    // walk the trees, triggers read their ghosts' pairs after the step, admitPairs walks the trees
    // itself), so what changes is the order in which pairs enter the cache, and with it the order
    // in which the solver meets contacts.
    broadphase.m_deferedcollide = true;
    world.setGravity(toBt(gravity));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    queryObject.setCollisionShape(&querySphere);
    nodeStack.reserve(128);
    candidates.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet keeps raw pointers: every object leaves the world before it is deleted.
    for (auto& slot : slots)
        if (slot.body && slot.body->inWorld) removeFromWorld(*slot.body);
}

BodyRecord* PhysicsWorld::Impl::find(BodyId id, const char* what) const {
    if (id.index < slots.size()) {
        const Slot& s = slots[id.index];
        if (s.body && s.generation == id.generation) return s.body.get();
    }
    if (what)
        Log::warning(fmt::format("[PhysicsWorld] {}: body {}:{} does not exist (destroyed or never created)", what,
                                 id.index, id.generation));
    return nullptr;
}

BodyRecord* PhysicsWorld::Impl::recordOf(const btCollisionObject* object) const {
    auto index = static_cast<std::size_t>(object->getUserIndex());
    return index < slots.size() ? slots[index].body.get() : nullptr;
}

BodyId PhysicsWorld::Impl::idOf(const btCollisionObject* object) const {
    return {static_cast<std::uint32_t>(object->getUserIndex()), static_cast<std::uint32_t>(object->getUserIndex3())};
}

BodyId PhysicsWorld::Impl::allocate(std::unique_ptr<BodyRecord> record) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    if (++slot.generation == 0) slot.generation = 1;  // 0 means "no body"
    slot.body = std::move(record);
    ++bodyCount;
    BodyId id{index, slot.generation};
    BodyRecord& r = *slot.body;
    if (r.kind == BodyKind::Character) r.reportsContacts = r.character.reportsContacts;
    r.joinedStep = steps;
    tagObject(r, id);
    return id;
}

void PhysicsWorld::Impl::tagObject(BodyRecord& r, BodyId id) {
    r.object->setUserIndex(static_cast<int>(id.index));
    r.object->setUserIndex3(static_cast<int>(id.generation));
    r.object->setUserIndex2(r.category());
    r.object->setUserPointer(&r);
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& r) {
    if (r.inWorld) return;
    r.object->setUserIndex2(r.category());
    int group = static_cast<int>(layerBit(r.layer));
    int mask = static_cast<int>(layers->collisionMask(r.layer));
    if (auto* rb = r.rigid()) {
        world.addRigidBody(rb, group, mask);
        // A sleeping body would not look for contacts with its new neighbours.
        if (r.motion == MotionType::Dynamic) rb->activate(true);
    } else {
        world.addCollisionObject(r.object.get(), group, mask);
    }
    r.inWorld = true;
}

void PhysicsWorld::Impl::updateBounds(BodyRecord& r) {
    btCollisionObject* object = r.object.get();
    // A dynamic body's bounds also hold its previous pose: Bullet's own refresh.
    if (object->getInternalType() == btCollisionObject::CO_RIGID_BODY && !object->isStaticOrKinematicObject()) {
        world.updateSingleAabb(object);
        return;
    }
    // The rest of updateSingleAabb: the shape's bounds, grown by the contact threshold.
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    auto sameBits = [](const btVector3& a, const btVector3& b) {
        return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
    };
    if (sameBits(lo, proxy->m_aabbMin) && sameBits(hi, proxy->m_aabbMax))
        broadphase.setUnchangedAabb(proxy, lo, hi, &dispatcher);
    else if (object->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
        broadphase.setAabb(proxy, lo, hi, &dispatcher);
    else
        world.updateSingleAabb(object);  // and its handling of absurd bounds
}

void PhysicsWorld::Impl::wakeTouching(const BodyRecord& r) {
    const BodyId id = idOf(r.object.get());
    for (const PairRecord& pair : previousPairs) {
        BodyId other = pair.contact.a == id ? pair.contact.b : pair.contact.b == id ? pair.contact.a : BodyId{};
        if (!other) continue;
        if (BodyRecord* o = find(other, nullptr); o && o->motion == MotionType::Dynamic && o->rigid())
            o->rigid()->activate(true);
    }
}

void PhysicsWorld::Impl::removeFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    // Sleeping bodies resting on this one must notice that it is gone.
    wakeTouching(r);
    if (auto* rb = r.rigid())
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(r.object.get());
    r.inWorld = false;
}

void PhysicsWorld::Impl::refilter(BodyRecord& r) {
    if (!r.inWorld) {
        r.object->setUserIndex2(r.category());
        return;
    }
    removeFromWorld(r);
    addToWorld(r);
}

// --- PhysicsWorld: simulation and layers

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
    _impl->gravity = g;
    _impl->world.setGravity(toBt(g));
    // Bodies take the world's gravity when added; give it to those already in the world.
    for (auto& slot : _impl->slots) {
        if (!slot.body) continue;
        if (auto* rb = slot.body->rigid(); rb && slot.body->useGravity && slot.body->motion == MotionType::Dynamic) {
            rb->setGravity(toBt(g));
            rb->activate(true);
        }
    }
}

Vec3 PhysicsWorld::gravity() const { return _impl->gravity; }

void PhysicsWorld::step(float dt) {
    // Contacts report the velocities the bodies met with, not those the solver left them.
    _impl->steppedBodies.clear();
    for (std::size_t i = 0; i < _impl->slots.size(); ++i) {
        const Slot& slot = _impl->slots[i];
        if (BodyRecord* r = slot.body.get(); r && r->motion == MotionType::Dynamic && r->rigid()) {
            r->stepVelocity = fromBt(r->rigid()->getLinearVelocity());
            _impl->steppedBodies.push_back({{std::uint32_t(i), slot.generation}, r->userData});
        }
    }
    if (!(dt > 0.0f)) {
        Log::warning(fmt::format("[PhysicsWorld] step: time step {} is not positive; nothing simulated", dt));
        _impl->events.clear();
        return;
    }
    // The shared table may have changed without this world's knowing: pairs follow the matrix.
    _impl->refilterIfChanged(false);
    // maxSubSteps 0: one step of exactly dt, no interpolation.
    _impl->world.stepSimulation(dt, 0, dt);
    ++_impl->steps;
    _impl->collectContacts();
}

const std::vector<ContactEvent>& PhysicsWorld::contacts() const { return _impl->events; }

const std::vector<SteppedBody>& PhysicsWorld::steppedBodies() const { return _impl->steppedBodies; }

StepStats PhysicsWorld::stepStats() const {
    StepStats s;
    s.broadphasePairs = std::size_t(_impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    s.manifolds = std::size_t(_impl->dispatcher.getNumManifolds());
    s.touchingPairs = _impl->previousPairs.size();
    return s;
}

const LayerTable& PhysicsWorld::layers() const { return *_impl->layers; }

void PhysicsWorld::useLayers(LayerTable& table) {
    _impl->layers = &table;
    _impl->refilterIfChanged(true);
}

void PhysicsWorld::setLayerName(int index, std::string_view name) { _impl->layers->setName(index, name); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (_impl->layers->collides(a, b) == collide) return;
    _impl->layers->setCollision(a, b, collide);
    // Existing pairs were admitted under the old matrix: re-insert the bodies of both layers.
    for (auto& slot : _impl->slots)
        if (slot.body && (slot.body->layer == a || slot.body->layer == b)) _impl->refilter(*slot.body);
    _impl->filteredVersion = _impl->layers->matrixVersion();
}

void PhysicsWorld::Impl::refilterIfChanged(bool force) {
    if (!force && layers->matrixVersion() == filteredVersion) return;
    filteredVersion = layers->matrixVersion();
    for (auto& slot : slots)
        if (slot.body) refilter(*slot.body);
}

}  // namespace host
