// Contact events: after each step, the set of touching pairs is read back and compared with the set
// of the step before. Trigger pairs come from each trigger's ghost pair cache, collision pairs from
// the dispatcher's manifolds; both are decided by the manifold points of the world's narrow phase.
#include <algorithm>
#include <vector>

#include "host/physics/BulletWorld.h"

namespace host {

namespace {

// Contact points farther apart than this (metres) do not count as touching. Resting bodies sit at
// about zero; the narrow phase keeps points up to 2 cm apart.
constexpr float kTouchDistance = 0.01f;

// A character's move stops its skin width short of what it walks into, so a pair with a character
// touches within that width (and a little more for round-off) as well.
constexpr float kSkinSlack = 0.005f;

// Metres beyond the touching distance at which a character's pair is known apart without a pair test.
constexpr float kGapSlack = 1e-4f;

// Whether a pair with a character is certainly farther apart than `within` (then a pair test finds
// no point); shapes the bound does not cover are never ruled out.
bool clearlyApart(const btCollisionObject* o0, const btCollisionObject* o1, float within) {
    const bool first = o0->getUserIndex2() == CategoryCharacter;
    const btCollisionObject* character = first ? o0 : o1;
    if (character->getUserIndex2() != CategoryCharacter) return false;
    return gapLowerBound(uprightCapsuleOf(character), first ? o1 : o0) > within + kGapSlack;
}

float touchDistance(const BodyRecord& a, const BodyRecord& b) {
    float d = kTouchDistance;
    for (const BodyRecord* r : {&a, &b})
        if (r->kind == BodyKind::Character) d = std::max(d, r->character.skinWidth + kSkinSlack);
    return d;
}

// Points of a pair up to `maxDistance` apart, found by a pair test: the narrow phase's manifold
// drops points beyond about 2 cm, nearer than a character's skin may leave it.
struct NearPoints : btCollisionWorld::ContactResultCallback {
    NearPoints(float maxDistance, std::vector<btManifoldPoint>& points) : points(points) {
        m_closestDistanceThreshold = maxDistance;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= m_closestDistanceThreshold && points.size() < ContactEvent::kMaxPoints)
            points.push_back(cp);
        return 0;
    }
    std::vector<btManifoldPoint>& points;
};

// Sort key that orders bodies by slot index first.
std::uint64_t orderKey(BodyId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

}  // namespace

// Dynamic bodies: as the step began; kinematic ones: as derived from their last move; else zero.
Vec3 PhysicsWorld::Impl::velocityOf(const btCollisionObject* object) const {
    const BodyRecord* r = recordOf(object);
    if (r->motion == MotionType::Dynamic && r->kind == BodyKind::Rigid) return r->stepVelocity;
    const btRigidBody* rb = btRigidBody::upcast(object);
    return rb ? fromBt(rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::Impl::collectContacts() {
    currentPairs.clear();
    collectTriggerPairs();
    collectCollisionPairs();
    std::sort(currentPairs.begin(), currentPairs.end());
    // Several manifolds of one pair become one record.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < currentPairs.size(); ++i) {
        if (kept > 0 && currentPairs[kept - 1].samePair(currentPairs[i])) {
            ContactEvent& into = currentPairs[kept - 1].contact;
            const ContactEvent& from = currentPairs[i].contact;
            for (int p = 0; p < from.pointCount && into.pointCount < ContactEvent::kMaxPoints; ++p)
                into.points[into.pointCount++] = from.points[p];
            into.impulse += from.impulse;
            continue;
        }
        if (kept != i) currentPairs[kept] = currentPairs[i];
        ++kept;
    }
    currentPairs.resize(kept);
    emitEvents();
}

// Fills the canonical identity of a pair (lower slot index as a); returns true when swapped.
static bool startRecord(PairRecord& rec, const PhysicsWorld::Impl& impl, const btCollisionObject* o0,
                        const btCollisionObject* o1, bool trigger) {
    BodyId id0 = impl.idOf(o0), id1 = impl.idOf(o1);
    bool swapped = orderKey(id1) < orderKey(id0);
    if (swapped) {
        std::swap(id0, id1);
        std::swap(o0, o1);
    }
    rec.keyA = orderKey(id0);
    rec.keyB = orderKey(id1);
    rec.trigger = trigger;
    rec.contact = ContactEvent{};
    rec.contact.a = id0;
    rec.contact.b = id1;
    rec.contact.userA = impl.recordOf(o0)->userData;
    rec.contact.userB = impl.recordOf(o1)->userData;
    return swapped;
}

void PhysicsWorld::Impl::admitPairs(BodyRecord& r) {
    btBroadphaseProxy* own = r.object->getBroadphaseHandle();
    if (!own) return;
    // The partners the broadphase would pair it with: those whose bounds (fattened as the
    // broadphase keeps them) overlap its own.
    struct Partners : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            found.push_back(const_cast<btBroadphaseProxy*>(proxy));
            return true;
        }
    } partners;
    const btDbvtVolume& bounds = static_cast<btDbvtProxy*>(own)->leaf->volume;
    broadphase.aabbTest(bounds.Mins(), bounds.Maxs(), partners);

    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    const bool wasHere = r.joinedStep < steps;  // in the world during the last step
    for (btBroadphaseProxy* other : partners.found) {
        if (other == own || cache->findPair(own, other) || !filter.needBroadphaseCollision(own, other)) continue;
        cache->addOverlappingPair(own, other);
        // Had it reported all along, the pair would have been found touching by the last step if
        // it touches now.
        auto* o = static_cast<const btCollisionObject*>(other->m_clientObject);
        const BodyRecord& q = *recordOf(o);
        if (!wasHere || q.joinedStep >= steps || !r.object->checkCollideWith(o) || !o->checkCollideWith(r.object.get()))
            continue;
        pointScratch.clear();
        NearPoints near(touchDistance(r, q), pointScratch);
        world.contactPairTest(r.object.get(), const_cast<btCollisionObject*>(o), near);
        if (pointScratch.empty()) continue;
        PairRecord seed;
        startRecord(seed, *this, r.object.get(), o, false);
        auto at = std::lower_bound(previousPairs.begin(), previousPairs.end(), seed);
        if (at == previousPairs.end() || !at->samePair(seed)) previousPairs.insert(at, seed);
    }
}

void PhysicsWorld::Impl::dropUnreportedPairs(BodyRecord& r) {
    btBroadphaseProxy* own = r.object->getBroadphaseHandle();
    if (!own) return;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    std::vector<btBroadphaseProxy*> partners;
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == own   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == own ? pairs[i].m_pProxy0
                                                               : nullptr;
        if (other && !filter.needBroadphaseCollision(own, other)) partners.push_back(other);
    }
    // A pair touching after the last step gives its exit event with the next one, as on a destroy.
    for (btBroadphaseProxy* other : partners) cache->removeOverlappingPair(own, other, &dispatcher);
}

void PhysicsWorld::setReportsContacts(BodyId id, bool reports) {
    BodyRecord* r = _impl->find(id, "setReportsContacts");
    if (!r || r->reportsContacts == reports) return;
    r->reportsContacts = reports;
    if (!r->inWorld) return;
    _impl->broadphase.refreshPairing(r->object->getBroadphaseHandle());
    if (reports)
        _impl->admitPairs(*r);
    else
        _impl->dropUnreportedPairs(*r);
}

bool PhysicsWorld::reportsContacts(BodyId id) const {
    BodyRecord* r = _impl->find(id, "reportsContacts");
    return r && r->reportsContacts;
}

void PhysicsWorld::Impl::collectTriggerPairs() {
    btOverlappingPairCache* worldPairs = broadphase.getOverlappingPairCache();
    for (auto& slot : slots) {
        BodyRecord* r = slot.body.get();
        if (!r || r->kind != BodyKind::Trigger || !r->inWorld) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(r->object.get());
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair* pair = worldPairs->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            bool touching = false;
            for (int m = 0; m < manifolds.size() && !touching; ++m)
                for (int p = 0; p < manifolds[m]->getNumContacts() && !touching; ++p)
                    touching = manifolds[m]->getContactPoint(p).getDistance() <= kTouchDistance;
            if (!touching) continue;
            auto* o0 = static_cast<const btCollisionObject*>(pair->m_pProxy0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(pair->m_pProxy1->m_clientObject);
            // Two triggers never pair (the filter drops them), so this pair is seen from one ghost.
            startRecord(currentPairs.emplace_back(), *this, o0, o1, true);
        }
    }
}

void PhysicsWorld::Impl::collectCollisionPairs() {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if ((o0->getUserIndex2() | o1->getUserIndex2()) & CategoryTrigger) continue;
        const float within = touchDistance(*recordOf(o0), *recordOf(o1));
        std::vector<btManifoldPoint>& points = pointScratch;
        points.clear();
        for (int p = 0; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() <= within) points.push_back(m->getContactPoint(p));
        if (points.empty() && within > kTouchDistance && !clearlyApart(o0, o1, within)) {
            NearPoints near(within, points);
            world.contactPairTest(const_cast<btCollisionObject*>(o0), const_cast<btCollisionObject*>(o1), near);
            // The pair test reports points with body0 as its first object, like the manifold.
        }
        if (points.empty()) continue;

        PairRecord& rec = currentPairs.emplace_back();
        bool swapped = startRecord(rec, *this, o0, o1, false);
        ContactEvent& c = rec.contact;
        // Bullet's normal points from body1 towards body0; ours from b towards a.
        const float sign = swapped ? -1.0f : 1.0f;
        for (const btManifoldPoint& pt : points) {
            Vec3 normal = fromBt(pt.m_normalWorldOnB) * sign;
            c.impulse += normal * float(pt.getAppliedImpulse());
            if (c.pointCount < ContactEvent::kMaxPoints)
                c.points[c.pointCount++] = {fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                            normal, float(pt.getDistance())};
        }
        Vec3 v0 = velocityOf(o0), v1 = velocityOf(o1);
        c.relativeVelocity = swapped ? v1 - v0 : v0 - v1;
    }
}

void PhysicsWorld::Impl::emitEvents() {
    events.clear();
    auto emit = [this](const PairRecord& rec, ContactType type) {
        ContactEvent& e = events.emplace_back(rec.contact);
        e.type = type;
        if (type == ContactType::TriggerExit || type == ContactType::CollisionExit) {
            e.pointCount = 0;
            e.relativeVelocity = {};
            e.impulse = {};
        }
    };
    std::size_t i = 0, j = 0;
    while (i < previousPairs.size() || j < currentPairs.size()) {
        if (j == currentPairs.size() || (i < previousPairs.size() && previousPairs[i] < currentPairs[j])) {
            const PairRecord& gone = previousPairs[i++];
            emit(gone, gone.trigger ? ContactType::TriggerExit : ContactType::CollisionExit);
        } else if (i == previousPairs.size() || currentPairs[j] < previousPairs[i]) {
            const PairRecord& fresh = currentPairs[j++];
            emit(fresh, fresh.trigger ? ContactType::TriggerEnter : ContactType::CollisionEnter);
        } else {
            const PairRecord& still = currentPairs[j];
            if (!still.trigger) emit(still, ContactType::CollisionStay);
            ++i;
            ++j;
        }
    }
    std::swap(previousPairs, currentPairs);
}

}  // namespace host
