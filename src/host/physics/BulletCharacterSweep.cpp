// The collision queries of character moves: the capsule sweep (other characters cast analytically,
// bodies whose bounds miss the swept bounds or that the sweep clears skipped, boxes standing upright
// cast the way Bullet's convex cast casts them but with exact distances, the rest by Bullet's convex
// cast), the ledge probe and the push out of penetrations. All honour the character's layer
// row and ignore triggers, the character itself and pairs set to ignore each other.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "host/physics/BulletWorld.h"
#include "host/physics/CapsuleCast.h"

namespace host {

namespace {

constexpr int kMaxRecoveryRounds = 4;
constexpr float kRecoverSlop = 0.001f;  // metres added to each push out of a collider
constexpr float kSlideAlong = 1e-3f;    // |cos| below which a contact is slid along, not hit
constexpr float kGapSlack = 1e-4f;      // metres; pairs at least this far apart skip the pair test
constexpr float kBoundsSlack = 1e-3f;   // metres added to a capsule's bounds before they rule it out
// Bullet's convex cast reports a contact only where the shapes come within a millimetre
// (btContinuousConvexCollision); a collider kept clear by ten times that along the whole sweep
// cannot be hit, so it skips the cast.
constexpr float kSweepClearance = 1e-2f;

bool blocksCharacter(const btCollisionObject* self, const btCollisionObject* other) {
    return other != self && other->getUserIndex2() != CategoryTrigger && self->checkCollideWith(other);
}

// Whether the collider of `proxy` may block a capsule of layer bit `group` and layer row `mask`, as
// a sweep's and a push out's filters see it (both ways, like Bullet's query callbacks).
bool blocksCharacter(const btCollisionObject* self, int group, int mask, const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & mask) != 0 && (group & proxy->m_collisionFilterMask) != 0 &&
           blocksCharacter(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Capsule colliders standing upright (a chick's, a guard's) are cast exactly like characters.
bool isUprightCapsule(const btCollisionObject* other) {
    const btCollisionShape* shape = other->getCollisionShape();
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    if (static_cast<const btCapsuleShape*>(shape)->getUpAxis() != 1) return false;
    return other->getWorldTransform().getBasis().getColumn(1).y() > btScalar(0.99999);
}

// Closest solid hit of the swept capsule. Other characters and upright capsules are cast
// analytically in castCharacter (far cheaper than a convex cast), other bodies whose bounds miss the
// swept bounds or that stay clear of the whole sweep are skipped, and the rest go to Bullet's convex
// cast.
struct CharacterSweep : btCollisionWorld::ClosestConvexResultCallback {
    CharacterSweep(const btCollisionObject* self, const btCapsuleShape* capsule, const btVector3& from,
                   const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {
        unitMotion = fromBt(direction);
        moving = {fromBt(from), float(capsule->getRadius()), float(capsule->getHalfHeight())};
        // The capsule's bounds at both ends, as btCapsuleShape::getAabb gives them for an upright
        // capsule (its extents, turned by no rotation at all).
        const btScalar r = capsule->getRadius();
        const btVector3 half(r, r + capsule->getHalfHeight(), r);
        sweptLo = from - half;
        sweptHi = from + half;
        sweptLo.setMin(to - half);
        sweptHi.setMax(to + half);
        // The upright capsule about the middle of the sweep that holds the capsule all along it:
        // wider by half the level part of the motion, longer by half its rise or fall.
        motion = fromBt(to - from);
        swept = {fromBt((from + to) * btScalar(0.5)),
                 moving.radius + 0.5f * std::sqrt(motion.x * motion.x + motion.z * motion.z),
                 moving.halfSegment + 0.5f * std::fabs(motion.y)};
    }

    // Whether `other`, a collider that blocks the character and is not cast as an upright capsule,
    // needs the convex cast.
    bool needsCast(const btCollisionObject* other) const {
        btVector3 lo, hi;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), lo, hi);
        return TestAabbAgainstAabb2(sweptLo, sweptHi, lo, hi) && gapLowerBound(swept, other) <= kSweepClearance;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop the move.
        if (n.dot(direction) > -kSlideAlong) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    // An upright capsule whose bounds meet the swept bounds (see MoveCandidate::castBounds).
    void castCharacter(const PhysicsWorld::Impl::MoveCandidate& other) {
        const std::optional<CapsuleContact> c = castUprightCapsule(moving, motion, other.capsule);
        if (!c || Vec3::dot(c->normal, unitMotion) > -kSlideAlong || c->fraction >= characterFraction) return;
        characterFraction = c->fraction;
        characterHit = other.object;
        characterContact = *c;
    }

    // Casts `other` here when it is a box standing upright, as Bullet's convex cast would (see
    // castUprightCapsuleAtBox) and many times cheaper; false leaves it to Bullet.
    bool castBox(btCollisionObject* other) {
        const btCollisionShape* shape = other->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btTransform& t = other->getWorldTransform();
        const btMatrix3x3& b = t.getBasis();
        if (b[1][1] != 1 || b[1][0] != 0 || b[1][2] != 0 || b[0][1] != 0 || b[2][1] != 0) return false;
        auto* box = static_cast<const btBoxShape*>(shape);
        const UprightBox upright{fromBt(t.getOrigin()),
                                 {float(b[0][0]), 0, float(b[2][0])},
                                 {float(b[0][2]), 0, float(b[2][2])},
                                 fromBt(box->getHalfExtentsWithoutMargin()),
                                 float(box->getMargin())};
        const BoxCast cast = castUprightCapsuleAtBox(moving, motion, upright);
        if (cast.kind == BoxCast::Undecided) return false;
        // What btCollisionWorld::objectQuerySingle does with a convex cast's hit.
        if (cast.kind == BoxCast::Hit && cast.contact.fraction < m_closestHitFraction) {
            btCollisionWorld::LocalConvexResult result(other, nullptr, toBt(cast.contact.normal),
                                                       toBt(cast.contact.point), cast.contact.fraction);
            addSingleResult(result, true);
        }
        return true;
    }

    // Takes the analytic character hit when it comes first.
    void merge() {
        if (!characterHit || characterFraction >= m_closestHitFraction) return;
        m_closestHitFraction = characterFraction;
        m_hitCollisionObject = characterHit;
        m_hitNormalWorld = toBt(characterContact.normal);
        m_hitPointWorld = toBt(characterContact.point);
    }

    const btCollisionObject* self;
    btVector3 direction;
    Vec3 unitMotion;  // `direction`
    Vec3 motion;      // to - from
    UprightCapsule moving;
    UprightCapsule swept;  // holds every place of `moving` along the sweep
    btVector3 sweptLo, sweptHi;
    float characterFraction = 1.0f;
    const btCollisionObject* characterHit = nullptr;
    CapsuleContact characterContact;
};

// The deepest penetration of the capsule into one collider.
struct Penetration : btCollisionWorld::ContactResultCallback {
    explicit Penetration(const btCollisionObject* self) : self(self) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < depth) {
            depth = cp.getDistance();
            // The normal is on body 1 pointing towards body 0.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    const btCollisionObject* self;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
};

// The closest solid surface under a short ray, for the step check.
struct StepRay : btCollisionWorld::ClosestRayResultCallback {
    StepRay(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               blocksCharacter(self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const btCollisionObject* self;
};

}  // namespace

// A query's walk and a filter of a walk for larger bounds give the same candidates in the same
// order: a tree node's bounds hold its children's, so a leaf meeting the smaller bounds has every
// ancestor meeting them too, and the walk order of the leaves does not depend on the bounds. The
// walk for the move's bounds waits for the first query that needs it (a move of zero length has none).
// What blocks the character does not change during a move either, so the move's walk keeps only
// those colliders, once for all its queries.
void PhysicsWorld::Impl::beginMoveCandidates(const btVector3& lo, const btVector3& hi) {
    moveVolume = btDbvtVolume::FromMM(lo, hi);
    moveCandidatesValid = true;
    moveCandidatesGathered = false;
}

void PhysicsWorld::Impl::gatherBlockers(const BodyRecord& r, const btDbvtVolume& volume,
                                        ScratchList<MoveCandidate>& list) {
    const btCollisionObject* self = r.object.get();
    const int group = static_cast<int>(layerBit(r.layer));
    const int mask = static_cast<int>(layers->collisionMask(r.layer));
    // Written through a raw pointer: room was made for every leaf of both trees.
    MoveCandidate* const first =
        list.room(std::size_t(broadphase.m_sets[0].m_leaves) + std::size_t(broadphase.m_sets[1].m_leaves));
    MoveCandidate* out = first;
    for (const btDbvt& tree : broadphase.m_sets)
        walkTree(tree, volume, [&](const btDbvtNode* node) {
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            if (!blocksCharacter(self, group, mask, proxy)) return true;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            MoveCandidate& c = *out;
            c.leaf = node->volume;
            c.object = object;
            c.upright = object->getUserIndex2() == CategoryCharacter || isUprightCapsule(object);
            if (c.upright) {
                auto* shape = static_cast<const btCapsuleShape*>(object->getCollisionShape());
                const btTransform& t = object->getWorldTransform();
                const int up = shape->getUpAxis();
                // getRadius() and getHalfHeight() for a capsule along y, read once.
                const btVector3& dims = shape->getImplicitShapeDimensions();
                const btScalar radius = up == 1 ? dims.x() : shape->getRadius();
                const btScalar halfHeight = up == 1 ? dims.y() : shape->getHalfHeight();
                c.capsule = {fromBt(t.getOrigin()), float(radius), float(halfHeight)};
                c.axis = fromBt(t.getBasis().getColumn(up));
                // The capsule's bounds grown by a slack that keeps grazing contacts for the cast to
                // decide: a sweep whose bounds miss them cannot meet it (the tree's are padded, so
                // it hands over many such neighbours).
                const btScalar slack = radius + kBoundsSlack;
                cutBounds(t.getOrigin(), btVector3(slack, slack + halfHeight, slack), node->volume, c.castBounds);
                c.vertical = c.axis.x == 0 && c.axis.y == 1 && c.axis.z == 0;
                c.sameAsPrevious =
                    out != first && out[-1].upright && std::memcmp(&out[-1].capsule, &c.capsule, sizeof c.capsule) == 0;
            }
            ++out;
            return true;
        });
    list.setSize(std::size_t(out - first));
}

std::span<const PhysicsWorld::Impl::MoveCandidate> PhysicsWorld::Impl::moveCandidates(const BodyRecord& r,
                                                                                      const btVector3& lo,
                                                                                      const btVector3& hi) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    if (!moveCandidatesValid || !moveVolume.Contain(volume)) {
        gatherBlockers(r, volume, queryBlockers);
        return {queryBlockers.begin(), queryBlockers.end()};
    }
    if (!moveCandidatesGathered) {
        gatherBlockers(r, moveVolume, moveBlockers);
        moveCandidatesGathered = true;
    }
    return {moveBlockers.begin(), moveBlockers.end()};
}

CharacterHit PhysicsWorld::Impl::sweepCharacter(const BodyRecord& r, Vec3 from, Vec3 to) {
    const btCollisionObject* self = r.object.get();
    auto* capsule = static_cast<const btCapsuleShape*>(r.shape.shape.get());
    btTransform a(btMatrix3x3::getIdentity(), toBt(from)), b(btMatrix3x3::getIdentity(), toBt(to));
    CharacterSweep sweep(self, capsule, a.getOrigin(), b.getOrigin());
    const btDbvtVolume volume = btDbvtVolume::FromMM(sweep.sweptLo, sweep.sweptHi);
    // The walk of btCollisionWorld::convexSweepTest, with the candidates found by the swept bounds
    // rather than by a fat ray down the broadphase trees: both visit the trees in the same order
    // (dynamic set, then static; second child first), the bounds admit every proxy the fat ray
    // does, and the extra ones lie outside the swept capsule, so the same hit comes out cheaper.
    // A chick's capsule collider and its controller are one capsule twice, which the walk finds one
    // after the other: the second cannot come before the first, so it is cast only when the first
    // was not (its bounds in the tree may differ).
    bool previousCast = false;  // the capsule of the candidate before was cast
    for (const MoveCandidate& other : moveCandidates(r, sweep.sweptLo, sweep.sweptHi)) {
        if (sweep.m_closestHitFraction == btScalar(0)) break;  // nothing comes before a start in contact
        if (other.upright) {
            if (other.sameAsPrevious && previousCast) continue;
            previousCast = boundsMeet(other.castBounds, volume);
            if (previousCast) sweep.castCharacter(other);
            continue;
        }
        previousCast = false;
        if (!boundsMeet(other.leaf, volume)) continue;
        if (sweep.needsCast(other.object) && !sweep.castBox(other.object))
            btCollisionWorld::objectQuerySingle(capsule, a, b, other.object, other.object->getCollisionShape(),
                                                other.object->getWorldTransform(), sweep, 0);
    }
    sweep.merge();
    if (!sweep.hasHit()) return {};
    return {sweep.m_hitCollisionObject, float(sweep.m_closestHitFraction), fromBt(sweep.m_hitNormalWorld).normalized(),
            fromBt(sweep.m_hitPointWorld)};
}

bool PhysicsWorld::Impl::walkableBelow(const BodyRecord& r, Vec3 from, Vec3 to, float minNormalY) {
    StepRay ray(r.object.get(), toBt(from), toBt(to));
    ray.m_collisionFilterGroup = static_cast<int>(layerBit(r.layer));
    ray.m_collisionFilterMask = static_cast<int>(layers->collisionMask(r.layer));
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minNormalY;
}

Vec3 PhysicsWorld::Impl::pushOut(BodyRecord& r, Vec3 p) {
    btCollisionObject* self = r.object.get();
    btTransform& transform = self->getWorldTransform();
    for (int round = 0; round < kMaxRecoveryRounds; ++round) {
        transform.setOrigin(toBt(p));
        btVector3 lo, hi;
        self->getCollisionShape()->getAabb(transform, lo, hi);
        const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        const UprightCapsule capsule = uprightCapsuleOf(self);
        btScalar deepest = 0;
        btVector3 push(0, 0, 0);
        for (const MoveCandidate& candidate : moveCandidates(r, lo, hi)) {
            // A capsule standing exactly upright lies within its bounds: when those grown by the
            // slack miss the capsule's, the two are further apart than any penetration test reports.
            if (!boundsMeet(candidate.upright && candidate.vertical ? candidate.castBounds : candidate.leaf, volume))
                continue;
            btCollisionObject* other = candidate.object;
            // Only penetrations count: a collider clearly apart needs no pair test.
            if (candidate.upright) {
                const UprightCapsule& c = candidate.capsule;
                if (capsulesClearlyApart(capsule, c.centre, candidate.axis, c.radius, c.halfSegment, kGapSlack))
                    continue;
            } else if (other->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                       capsuleClearlyApart(capsule, other, kGapSlack)) {
                continue;
            }
            if (gapLowerBound(capsule, other) > kGapSlack) continue;
            Penetration pen(self);
            world.contactPairTest(self, other, pen);
            if (pen.depth < deepest) {
                deepest = pen.depth;
                push = pen.push;
            }
        }
        if (deepest >= 0) break;
        p += fromBt(push).normalized() * (float(-deepest) + kRecoverSlop);
    }
    return p;
}

}  // namespace host
