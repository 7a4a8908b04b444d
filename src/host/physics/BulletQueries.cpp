// Ray, sphere-overlap and sphere-sweep queries. Callbacks live on the stack and the overlap tests
// walk the broadphase trees with a reused stack, so a query does not allocate. Boxes, spheres and
// capsules are tested exactly here; Bullet's narrow phase handles meshes and the sphere sweep.
// Shapes a ray or a swept sphere starts inside are not reported.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "host/physics/BulletWorld.h"
#include "host/physics/RayShapes.h"

namespace host {

namespace {

constexpr float kMaxQueryDistance = 1.0e4f;  // metres; "infinite" rays are cut here

// The only squared lengths whose square root rounds to exactly 1 (every float was tried): a
// direction with one of them is its own normalisation, to the bit, with no root and no division.
constexpr float kUnitSquares[2] = {1.0f, 0x1.000002p+0f};

// `direction` normalised, exactly as Vec3::normalized() gives it; false when that is zero.
inline bool unitAlong(Vec3 direction, Vec3& unit) {
    const float square = direction.sqrMagnitude();
    if (square == kUnitSquares[0] || square == kUnitSquares[1]) {
        unit = direction;  // divided by a magnitude of 1
        return true;
    }
    unit = direction.normalized();
    return unit.sqrMagnitude() != 0.0f;
}

// Direction and length of a query, or false when there is nothing to cast.
bool castSegment(Vec3 origin, Vec3 direction, float& maxDistance, Vec3& unit) {
    if (!finite(origin) || !finite(direction)) return false;
    if (!unitAlong(direction, unit) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

template <class Base> struct Filtered : Base {
    using Base::Base;
    LayerMask mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                                triggers);
    }
};

// A primitive shape's type and sizes (box half extents, or radius and half height as x and y);
// false for other shapes.
bool primitiveOf(const btCollisionShape* shape, int& type, Vec3& size) {
    type = shape->getShapeType();
    switch (type) {
        case BOX_SHAPE_PROXYTYPE:
            size = fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            size = {float(static_cast<const btSphereShape*>(shape)->getRadius()), 0, 0};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            size = {float(capsule->getRadius()), float(capsule->getHalfHeight()), 0};
            return true;
        }
        default:
            return false;
    }
}

// A ray from `origin` along `delta`, both in the primitive's frame.
std::optional<ShapeRayHit> rayLocal(int type, Vec3 size, Vec3 origin, Vec3 delta) {
    switch (type) {
        case BOX_SHAPE_PROXYTYPE:
            return rayBox(origin, delta, size);
        case SPHERE_SHAPE_PROXYTYPE:
            return raySphere(origin, delta, size.x);
        default:
            return rayCapsule(origin, delta, size.x, size.y);
    }
}

// A hit's normal in the world, as queries report it.
Vec3 worldNormal(const btMatrix3x3& basis, Vec3 local) { return fromBt(basis * toBt(local)).normalized(); }

// Whether a ray hits a primitive shape (exactly, without a convex cast): 1 or 0, and -1 for other
// shapes, left to Bullet.
int rayPrimitive(const btCollisionObject* object, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal) {
    int type;
    Vec3 size;
    if (!primitiveOf(object->getCollisionShape(), type, size)) return -1;
    const btTransform& t = object->getWorldTransform();
    const Vec3 origin = fromBt(t.invXform(from));
    const Vec3 delta = fromBt((to - from) * t.getBasis());  // row vector times basis: inverse rotation
    const std::optional<ShapeRayHit> hit = rayLocal(type, size, origin, delta);
    if (!hit) return 0;
    fraction = hit->fraction;
    normal = t.getBasis() * toBt(hit->normal);
    return 1;
}

// Closest hit: primitives are tested in needsCollision (and then skipped by Bullet), other shapes by
// Bullet; merge() keeps the nearer of the two.
struct ClosestRay : Filtered<btCollisionWorld::ClosestRayResultCallback> {
    using Filtered::Filtered;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Filtered::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar f;
        btVector3 n;
        int hit = rayPrimitive(object, m_rayFromWorld, m_rayToWorld, f, n);
        if (hit < 0) return true;
        if (hit == 1 && f < primitiveFraction) {
            primitiveFraction = f;
            primitiveObject = object;
            primitiveNormal = n;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
    void merge() {
        if (!primitiveObject || primitiveFraction >= m_closestHitFraction) return;
        m_closestHitFraction = primitiveFraction;
        m_collisionObject = primitiveObject;
        m_hitNormalWorld = primitiveNormal;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, primitiveFraction);
    }
    // needsCollision is const: the primitive results are bookkeeping of this one query.
    mutable btScalar primitiveFraction = 1;
    mutable const btCollisionObject* primitiveObject = nullptr;
    mutable btVector3 primitiveNormal;
};

struct AllRays : Filtered<btCollisionWorld::RayResultCallback> {
    AllRays(const PhysicsWorld::Impl& impl, Vec3 origin, Vec3 unit, float length, std::vector<RayHit>& out)
        : impl(impl), origin(origin), unit(unit), length(length), out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Filtered::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar f;
        btVector3 n;
        int hit = rayPrimitive(object, toBt(origin), toBt(origin + unit * length), f, n);
        if (hit < 0) return true;
        if (hit == 1) record(object, f, n);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitFraction <= 0) return m_closestHitFraction;
        m_collisionObject = hit.m_collisionObject;
        record(hit.m_collisionObject, hit.m_hitFraction,
               normalInWorldSpace ? hit.m_hitNormalLocal
                                  : hit.m_collisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal);
        return m_closestHitFraction;  // keep the whole ray
    }
    void record(const btCollisionObject* object, btScalar fraction, const btVector3& normal) const {
        float d = float(fraction) * length;
        out.push_back(
            {origin + unit * d, fromBt(normal).normalized(), d, impl.idOf(object), impl.recordOf(object)->userData});
    }
    const PhysicsWorld::Impl& impl;
    Vec3 origin, unit;
    float length;
    std::vector<RayHit>& out;
};

struct ClosestSweep : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
    using Filtered::Filtered;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitFraction <= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
};

// Whether the query sphere and one collider overlap (touching counts).
struct Touch : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Exact sphere tests for the primitive shapes, which most colliders are; 0 or 1, or -1 for shapes
// left to Bullet's narrow phase (meshes). Touching counts as overlapping.
int sphereTouches(const btCollisionObject* object, const btVector3& centre, btScalar radius) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& t = object->getWorldTransform();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 local = t.invXform(centre);
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btVector3 nearest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                              btClamped(local.z(), -half.z(), half.z()));
            return (local - nearest).length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar reach = radius + static_cast<const btSphereShape*>(shape)->getRadius();
            return (centre - t.getOrigin()).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 local = t.invXform(centre);
            btScalar h = capsule->getHalfHeight();
            btVector3 nearest(0, btClamped(local.y(), -h, h), 0);
            btScalar reach = radius + capsule->getRadius();
            return (local - nearest).length2() <= reach * reach;
        }
        default:
            return -1;
    }
}

bool sphereOverlaps(btCollisionWorld& world, btCollisionObject& query, btCollisionObject* object,
                    const btVector3& centre, btScalar radius) {
    int exact = sphereTouches(object, centre, radius);
    if (exact >= 0) return exact == 1;
    Touch touch;
    world.contactPairTest(&query, object, touch);
    return touch.touching;
}

}  // namespace

bool PhysicsWorld::Impl::queryAccepts(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) {
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy || (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    return triggers == QueryTriggers::Collide || object->getUserIndex2() != CategoryTrigger;
}

void PhysicsWorld::Impl::gatherCandidates(const btVector3& lo, const btVector3& hi) const {
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    // Written through a raw pointer: room was made for every leaf of both trees.
    btCollisionObject** const first =
        candidates.room(std::size_t(broadphase.m_sets[0].m_leaves) + std::size_t(broadphase.m_sets[1].m_leaves));
    btCollisionObject** out = first;
    for (const btDbvt& tree : broadphase.m_sets)
        walkTree(tree, volume, [&](const btDbvtNode* node) {
            *out++ = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            return true;
        });
    candidates.setSize(std::size_t(out - first));
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) const {
    Vec3 unit;
    if (!castSegment(origin, direction, maxDistance, unit)) return std::nullopt;
    btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    ClosestRay ray(from, to);
    ray.mask = mask;
    ray.triggers = triggers;
    _impl->world.rayTest(from, to, ray);
    ray.merge();
    if (!ray.hasHit()) return std::nullopt;
    float d = float(ray.m_closestHitFraction) * maxDistance;
    return RayHit{origin + unit * d, fromBt(ray.m_hitNormalWorld).normalized(), d, _impl->idOf(ray.m_collisionObject),
                  _impl->recordOf(ray.m_collisionObject)->userData};
}

void PhysicsWorld::beginRayFan(Vec3 origin, float reach, LayerMask mask, QueryTriggers triggers) const {
    beginRayFan(origin, reach, Vec3::forward(), 180.0f, mask, triggers);
}

void PhysicsWorld::beginRayFan(Vec3 origin, float reach, Vec3 axis, float halfAngleDegrees, LayerMask mask,
                               QueryTriggers triggers) const {
    Impl& m = *_impl;
    m.fanOrigin = origin;
    m.fanOriginFinite = finite(origin);
    m.fanReach = reach;
    m.fanMask = mask;
    m.fanTriggers = triggers;
    m.fanObjects.clear();
    m.fanFallback = false;
    // A degree more than asked, so rounding in the caller's angles never sends a ray of the fan
    // to the fallback; no cone when it would cover every direction.
    const float limit = (halfAngleDegrees + 1.0f) * kDeg2Rad;
    const bool cone = limit < kPi && axis.sqrMagnitude() > 1e-12f;
    m.fanAxis = cone ? axis.normalized() : Vec3::forward();
    m.fanCosLimit = cone ? std::cos(limit) : -2.0f;
    m.fanSinLimit = cone ? std::sin(limit) : 0.0f;
    const btVector3 r(reach, reach, reach);
    m.gatherCandidates(toBt(origin) - r, toBt(origin) + r);
    const btVector3 from = toBt(origin);
    for (const btCollisionObject* object : m.candidates) {
        if (!Impl::queryAccepts(object, mask, triggers)) continue;
        Impl::FanObject f;
        if (!primitiveOf(object->getCollisionShape(), f.shapeType, f.size)) {
            m.fanFallback = true;
            continue;
        }
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        // A little wider than the bounds' half diagonal, so rounding never drops a grazing hit.
        const btScalar radius = (hi - lo).length() * btScalar(0.5) * btScalar(1.001) + btScalar(1e-4);
        const btVector3 centre = (lo + hi) * btScalar(0.5);
        // A ray d hits the sphere only if the angle from d to the centre is at most
        // asin(radius / distance), and only if it reaches distance - radius.
        const Vec3 w = fromBt(centre) - origin;
        const float distance = w.magnitude();
        f.towards = Vec3{};
        f.cosReach = -2.0f;
        f.nearSide = 0.0f;
        if (distance > float(radius)) {
            const float s = float(radius) / distance;
            // In a cone fan every ray is within `limit` of the axis, so a centre the fan's rays can
            // reach lies within limit + that angle of the axis. Compared as cosines (cos(limit +
            // asin s) = cos(limit) sqrt(1 - s^2) - sin(limit) s while that sum stays below a half
            // turn), with a margin far above their rounding and far below the degree `limit` has to
            // spare.
            const bool reachesBehind = m.fanCosLimit <= 0.0f && s >= m.fanSinLimit;
            const float cosReach = m.fanCosLimit * std::sqrt(1.0f - s * s) - m.fanSinLimit * s;
            if (cone && !reachesBehind && Vec3::dot(w, m.fanAxis) < (cosReach - 1e-4f) * distance) continue;
            // The sphere's own cone, widened by 1e-5 in its cosine (hundreds of roundings of the
            // comparison); the sphere is already wider than the bounds by a tenth of a millimetre.
            f.towards = w / distance;
            f.cosReach = std::sqrt(1.0f - s * s) - 1e-5f;
            f.nearSide = distance - float(radius);
        }
        const btTransform& t = object->getWorldTransform();
        f.object = object;
        f.basis = t.getBasis();
        f.localOrigin = fromBt(t.invXform(from));  // as rayPrimitive finds it for every ray
        f.body = m.idOf(object);
        f.userData = m.recordOf(object)->userData;
        f.outsideSlabs = 0;
        if (f.shapeType == BOX_SHAPE_PROXYTYPE) {
            for (int face = 0; face < 6; ++face) {
                Vec3 n;  // as rayBox gives it
                n[face / 2] = face % 2 ? -1.0f : 1.0f;
                f.faceNormals[face] = worldNormal(f.basis, n);
            }
            for (int i = 0; i < 3; ++i) {
                f.slabLow[i] = -f.size[i] - f.localOrigin[i];
                f.slabHigh[i] = f.size[i] - f.localOrigin[i];
                if (std::fabs(f.localOrigin[i]) > f.size[i]) f.outsideSlabs |= 1 << i;
            }
        }
        m.fanObjects.push_back(f);
    }
}

namespace {

// What a ray of the current fan meets first.
struct FanNearest {
    const PhysicsWorld::Impl::FanObject* object = nullptr;
    float fraction = 1;
    int face = 0;      // a box's face, numbered as FanObject::faceNormals
    Vec3 localNormal;  // other shapes: the normal in the collider's frame
};

// rayBox from a box's slabs as the fan worked them out: the same divisions and comparisons in the
// same order, so the same fraction to the bit; the entry face instead of its normal.
inline bool fanBox(const PhysicsWorld::Impl::FanObject& box, Vec3 delta, float& fraction, int& face) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    float enter = -kNone, leave = kNone;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(delta[i]) < 1e-12f) {
            if (box.outsideSlabs & (1 << i)) return false;
            continue;
        }
        float t0 = box.slabLow[i] / delta[i], t1 = box.slabHigh[i] / delta[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0) return false;  // miss, or starts inside
    if (!(enter >= 0.0f && enter <= 1.0f)) return false;
    fraction = enter;
    face = axis * 2 + (delta[axis] > 0 ? 1 : 0);  // entered through the face the ray runs into
    return true;
}

// 1 and `nearest` filled for a hit, 0 for none, -1 when the ray is raycast's to answer (a fan with
// a collider only Bullet tests, a ray longer than the fan's reach or outside its cone). `unit` and
// `maxDistance` come back as the ray was cast.
// Inlined into both callers: it runs for every ray of a sweep, and a call of its own costs about a
// tenth of it.
[[gnu::always_inline]] inline int fanNearest(const PhysicsWorld::Impl& m, Vec3 direction, float& maxDistance,
                                             Vec3& unit, FanNearest& nearest) {
    if (m.fanFallback || maxDistance > m.fanReach) return -1;
    // castSegment, written out so that this loop over many rays makes no call for it. A sum of
    // the components times zero is zero exactly when all three are finite (an infinity or NaN
    // gives NaN): finite(direction) in one comparison.
    const bool finiteDirection = direction.x * 0.0f + direction.y * 0.0f + direction.z * 0.0f == 0.0f;
    if (!m.fanOriginFinite || !finiteDirection || !unitAlong(direction, unit) || !(maxDistance > 0.0f)) return 0;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (Vec3::dot(unit, m.fanAxis) < m.fanCosLimit) return -1;
    const btVector3 from = toBt(m.fanOrigin), to = toBt(m.fanOrigin + unit * maxDistance);
    const btVector3 segment = to - from;
    for (const PhysicsWorld::Impl::FanObject& candidate : m.fanObjects) {
        // Outside the directions that meet the collider's sphere, or short of it: no hit.
        if (Vec3::dot(unit, candidate.towards) < candidate.cosReach || candidate.nearSide > maxDistance) continue;
        // rayPrimitive, from what the fan copied.
        const Vec3 delta = fromBt(segment * candidate.basis);
        if (candidate.shapeType == BOX_SHAPE_PROXYTYPE) {
            float fraction;
            int face;
            if (fanBox(candidate, delta, fraction, face) && fraction < nearest.fraction) {
                nearest.fraction = fraction;
                nearest.face = face;
                nearest.object = &candidate;
            }
            continue;
        }
        const std::optional<ShapeRayHit> hit =
            rayLocal(candidate.shapeType, candidate.size, candidate.localOrigin, delta);
        if (hit && hit->fraction < nearest.fraction) {
            nearest.fraction = hit->fraction;
            nearest.localNormal = hit->normal;
            nearest.object = &candidate;
        }
    }
    return nearest.object ? 1 : 0;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::fanRaycast(Vec3 direction, float maxDistance) const {
    const Impl& m = *_impl;
    Vec3 unit;
    FanNearest nearest;
    const int found = fanNearest(m, direction, maxDistance, unit, nearest);
    if (found < 0) return raycast(m.fanOrigin, direction, maxDistance, m.fanMask, m.fanTriggers);
    if (found == 0) return std::nullopt;
    const Impl::FanObject& best = *nearest.object;
    const Vec3 normal = best.shapeType == BOX_SHAPE_PROXYTYPE ? best.faceNormals[nearest.face]
                                                              : worldNormal(best.basis, nearest.localNormal);
    float d = nearest.fraction * maxDistance;
    return RayHit{m.fanOrigin + unit * d, normal, d, best.body, best.userData};
}

bool PhysicsWorld::fanRayDistance(Vec3 direction, float maxDistance, Vec3& point, float& distance) const {
    const Impl& m = *_impl;
    Vec3 unit;
    FanNearest nearest;
    const int found = fanNearest(m, direction, maxDistance, unit, nearest);
    if (found < 0) {
        const std::optional<RayHit> hit = raycast(m.fanOrigin, direction, maxDistance, m.fanMask, m.fanTriggers);
        if (!hit) return false;
        point = hit->point;
        distance = hit->distance;
        return true;
    }
    if (found == 0) return false;
    distance = nearest.fraction * maxDistance;
    point = m.fanOrigin + unit * distance;
    return true;
}

std::size_t PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
                                     LayerMask mask, QueryTriggers triggers) const {
    out.clear();
    Vec3 unit;
    if (!castSegment(origin, direction, maxDistance, unit)) return 0;
    AllRays rays(*_impl, origin, unit, maxDistance, out);
    rays.mask = mask;
    rays.triggers = triggers;
    _impl->world.rayTest(toBt(origin), toBt(origin + unit * maxDistance), rays);
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out.size();
}

bool PhysicsWorld::checkSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) const {
    if (!(radius > 0.0f) || !finite(centre)) return false;
    Impl& impl = *_impl;
    impl.querySphere.setUnscaledRadius(radius);
    impl.queryObject.getWorldTransform().setOrigin(toBt(centre));
    // Any one overlap answers, so colliders are tested as the walk finds them and the walk stops at
    // the first; it starts with the static tree, where the ground a probe looks for usually is.
    const btDbvtVolume volume =
        btDbvtVolume::FromMM(toBt(centre - Vec3::one() * radius), toBt(centre + Vec3::one() * radius));
    const btDbvt* trees[2] = {&impl.broadphase.m_sets[1], &impl.broadphase.m_sets[0]};
    for (const btDbvt* tree : trees)
        if (!impl.walkTree(*tree, volume, [&](const btDbvtNode* node) {
                auto* object =
                    static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
                return !(Impl::queryAccepts(object, mask, triggers) &&
                         sphereOverlaps(impl.world, impl.queryObject, object, toBt(centre), radius));
            }))
            return true;
    return false;
}

std::size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask,
                                        QueryTriggers triggers) const {
    out.clear();
    if (!(radius > 0.0f) || !finite(centre)) return 0;
    Impl& impl = *_impl;
    impl.querySphere.setUnscaledRadius(radius);
    impl.queryObject.getWorldTransform().setOrigin(toBt(centre));
    impl.gatherCandidates(toBt(centre - Vec3::one() * radius), toBt(centre + Vec3::one() * radius));
    for (btCollisionObject* object : impl.candidates)
        if (Impl::queryAccepts(object, mask, triggers) &&
            sphereOverlaps(impl.world, impl.queryObject, object, toBt(centre), radius))
            out.push_back(impl.idOf(object));
    std::sort(out.begin(), out.end(), [](BodyId a, BodyId b) { return a.index < b.index; });
    return out.size();
}

std::vector<BodyId> PhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                QueryTriggers triggers) const {
    std::vector<BodyId> out;
    overlapSphere(centre, radius, out, mask, triggers);
    return out;
}

std::optional<RayHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               LayerMask mask, QueryTriggers triggers) const {
    Vec3 unit;
    if (!(radius > 0.0f) || !castSegment(origin, direction, maxDistance, unit)) return std::nullopt;
    Impl& impl = *_impl;
    impl.querySphere.setUnscaledRadius(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * maxDistance));
    ClosestSweep sweep(from.getOrigin(), to.getOrigin());
    sweep.mask = mask;
    sweep.triggers = triggers;
    impl.world.convexSweepTest(&impl.querySphere, from, to, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    float d = float(sweep.m_closestHitFraction) * maxDistance;
    return RayHit{fromBt(sweep.m_hitPointWorld), fromBt(sweep.m_hitNormalWorld).normalized(), d,
                  impl.idOf(sweep.m_hitCollisionObject), impl.recordOf(sweep.m_hitCollisionObject)->userData};
}

}  // namespace host
