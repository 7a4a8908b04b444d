// Private to src/host/physics: the Bullet side of PhysicsWorld. Only the physics .cpp files include
// this header; nothing above the host sees a Bullet type.
//
// Every collision object carries its slot index in userIndex, its generation in userIndex3, its
// Category bit in userIndex2 and its BodyRecord in the user pointer, so a broadphase proxy or
// manifold maps back to a BodyId without a look-up.
// A body's Bullet transform sits at its shape centre (pose origin + rotation * centre * scale), so a
// dynamic body turns about the middle of its shape.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "host/physics/CapsuleGap.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Intersect(a, b) of btDbvt (touching counts, a NaN meets nothing), with the three axes compared at
// once where there is SSE: Bullet's own is six scalar comparisons and branches here, and the tree
// walks of queries make it by the hundred.
inline bool boundsMeet(const btDbvtVolume& a, const btDbvtVolume& b) {
#if defined(__SSE__)
    const __m128 below = _mm_cmple_ps(_mm_loadu_ps(&a.Mins().x()), _mm_loadu_ps(&b.Maxs().x()));
    const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(&a.Maxs().x()), _mm_loadu_ps(&b.Mins().x()));
    return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
    return Intersect(a, b);
#endif
}

// Scratch storage of the tree walks: a list that a walk fills through a raw pointer after making
// room for the most it can write (a tree's leaf count), so no write checks the capacity. The
// storage only grows; [begin, end) is the list.
template <class T> class ScratchList {
public:
    // Where to write n items from the start of the list; the list keeps what was there.
    T* room(std::size_t n) {
        if (_storage.size() < n) _storage.resize(std::max(n, 2 * _storage.size()));
        return _storage.data();
    }
    void reserve(std::size_t n) { room(n); }
    // The list becomes the first n items written through room().
    void setSize(std::size_t n) { _count = n; }
    void clear() { _count = 0; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    T* begin() { return _storage.data(); }
    T* end() { return _storage.data() + _count; }
    const T* begin() const { return _storage.data(); }
    const T* end() const { return _storage.data() + _count; }
    T& operator[](std::size_t i) { return _storage.data()[i]; }
    const T& operator[](std::size_t i) const { return _storage.data()[i]; }

private:
    std::vector<T> _storage;
    std::size_t _count = 0;
};

// `out` becomes [centre - half, centre + half] cut to `bounds`: max(centre - half, bounds' mins) and
// min(centre + half, bounds' maxs), each taken as btVector3::setMax and setMin take them.
inline void cutBounds(const btVector3& centre, const btVector3& half, const btDbvtVolume& bounds, btDbvtVolume& out) {
#if defined(__SSE__)
    const __m128 c = _mm_loadu_ps(&centre.x()), h = _mm_loadu_ps(&half.x());
    // _mm_max_ps(b, a) is b > a ? b : a, as btSetMax(a, b) leaves it (and likewise for the mins).
    _mm_storeu_ps(out.tMins().m_floats, _mm_max_ps(_mm_loadu_ps(&bounds.Mins().x()), _mm_sub_ps(c, h)));
    _mm_storeu_ps(out.tMaxs().m_floats, _mm_min_ps(_mm_loadu_ps(&bounds.Maxs().x()), _mm_add_ps(c, h)));
#else
    btVector3 lo = centre - half, hi = centre + half;
    lo.setMax(bounds.Mins());
    hi.setMin(bounds.Maxs());
    out = btDbvtVolume::FromMM(lo, hi);
#endif
}

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

enum class BodyKind : std::uint8_t { Rigid, Trigger, Character };

// What a body is to the pair filter: which pairs are worth a narrow phase.
enum Category : int {
    CategoryStatic = 1,
    CategoryKinematic = 2,
    CategoryDynamic = 4,
    CategoryTrigger = 8,
    CategoryCharacter = 16,
};

// Declared so that the shape dies before the mesh interface it reads.
struct BuiltShape {
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;  // mesh shapes point into it
    std::unique_ptr<btCollisionShape> shape;
};

// The Bullet shape of `desc` at `scale`: boxes scale per axis, spheres by the largest axis, capsules
// their radius by max(x, z) and their height by y. Degenerate sizes are raised to 1 mm.
BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale);

struct BodyRecord {
    BodyKind kind = BodyKind::Rigid;
    MotionType motion = MotionType::Static;
    ShapeDesc shapeDesc;
    Vec3 centre;
    Vec3 scale{1, 1, 1};
    Quat rotation;  // characters only: their capsule stays upright
    float mass = 1.0f;
    bool useGravity = true;
    bool enabled = true;
    bool inWorld = false;
    int layer = 0;
    std::uint64_t userData = 0;
    AxisLock freezeRotation;
    CharacterDesc character;
    std::uint8_t lastFlags = CollisionNone;
    bool reportsContacts = true;  // see PhysicsWorld::setReportsContacts
    // Impl::steps when it was created or enabled after a step it missed, and when last disabled.
    std::uint64_t joinedStep = 0, leftStep = 0;
    bool mayOverlap = true;       // characters: placed since the last move, so check for penetration
    Vec3 stepVelocity;            // dynamic bodies: linear velocity when the last step began
    std::vector<BodyId> ignored;  // partners of setIgnoreCollision, unlinked on destroy
    BuiltShape shape;             // outlives `object`, which points to it
    std::unique_ptr<btCollisionObject> object;

    btRigidBody* rigid() const { return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    int category() const;
    Vec3 scaledCentre() const { return Vec3::scale(centre, scale); }
};

struct Slot {
    std::uint32_t generation = 0;
    std::unique_ptr<BodyRecord> body;
};

// Whether anyone listens to the contacts of the body of `object` (PhysicsWorld::setReportsContacts).
inline bool reportsContacts(const btCollisionObject* object) {
    return static_cast<const BodyRecord*>(object->getUserPointer())->reportsContacts;
}

// Drops pairs that never matter: static-static, trigger-static, trigger-trigger, character-static
// and character-character (characters meet those through their sweeps), pairs with nothing to
// simulate and no one to tell (neither body dynamic nor a trigger, and neither reports contacts),
// and pairs the layer matrix separates (the proxies' group is the layer bit, their mask the
// layer's matrix row).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // Whether a pair of `proxy` with a quiet proxy (static, or kinematic or a character that reports
    // no contacts) may pass: it is dynamic or a trigger, or reports contacts. Every pair of two
    // quiet proxies is dropped.
    static bool pairsWithQuiet(const btBroadphaseProxy* proxy);
};

// Bullet's tree broadphase, keeping its trees the same way, but whose pair finding passes over the
// pairs of subtrees holding only quiet proxies (PairFilter::pairsWithQuiet): the same pairs, met in
// the same order, minus those the filter would drop. A crowd of characters and kinematic colliders
// on a floor overlaps in hundreds of such pairs, and pairs with something in a few dozen.
struct PairingBroadphase : btDbvtBroadphase {
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // After the body of `proxy` began or stopped reporting contacts.
    void refreshPairing(btBroadphaseProxy* proxy);
    // setAabb for bounds equal to the proxy's own to the bit (a body placed where it is, or a
    // character turned in place), which leave its tree leaf as it is: the proxy counts as moved in
    // this stage, as setAabb would have it, without setAabb's tree tests.
    void setUnchangedAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                          btDispatcher* dispatcher);

private:
    using NodePair = std::pair<const btDbvtNode*, const btDbvtNode*>;
    void migrateResting();
    void markPairing();
    bool marked(const btDbvtNode* node) const;
    void findPairs(const btDbvtNode* root0, const btDbvtNode* root1);
    int countSkippedPairs(int limit);
    void cleanUp(btDispatcher* dispatcher);

    std::vector<btDbvtProxy*> _pairing;  // the proxies for which pairsWithQuiet holds
    // The tree nodes with a pairing proxy at or below them, in an open-addressed table of a power
    // of two slots (null: free), rebuilt by each pair finding; `_used` lists the slots taken.
    std::vector<const btDbvtNode*> _marks;
    std::vector<std::uint32_t> _used;
    std::vector<NodePair> _stack;
    std::vector<NodePair> _skipped;  // node pairs passed over by the last walk
    std::vector<NodePair> _countStack;
};

// The dynamics world, except that a step refreshes the bounds of dynamic bodies only: every other
// body moves by setPose or moveCharacter, which set its bounds at once, while Bullet would refresh
// every awake body again (kinematic bodies and characters never sleep).
struct SteppedWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

// One touching pair as seen after a step, in canonical order (a has the lower slot index), with
// the event data it would report.
struct PairRecord {
    std::uint64_t keyA = 0, keyB = 0;
    bool trigger = false;
    ContactEvent contact;
    bool operator<(const PairRecord& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool samePair(const PairRecord& o) const { return keyA == o.keyA && keyB == o.keyB; }
};

// A character's capsule (an upright btCapsuleShape) as the gap and cast helpers see it.
UprightCapsule uprightCapsuleOf(const btCollisionObject* object);
// capsulesClearlyApart (CapsuleGap.h) for a capsule collider `other`.
bool capsuleClearlyApart(const UprightCapsule& capsule, const btCollisionObject* other, float gap);
// A lower bound on the gap between `capsule` and the shape of `other` (see CapsuleGap.h); minus
// infinity for shapes it does not cover (meshes), which are always tested.
float gapLowerBound(const UprightCapsule& capsule, const btCollisionObject* other);

// The first solid collider met by a character's sweep.
struct CharacterHit {
    const btCollisionObject* object = nullptr;  // none: the way is free
    float fraction = 1;                         // of the swept segment
    Vec3 normal, point;
};

// Bullet's pools of contact manifolds and pair algorithms, allocated and written whole when a
// world is made: its default of 4,096 each is 4.4 MB per world. Our characters sweep rather than
// collide, so a level keeps only a few manifolds (seven after the autoplayed levels); past the
// pool Bullet allocates each one on its own.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration configuration{collisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    PairingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairs;
    PairFilter filter;

    LayerTable ownLayers;
    LayerTable* layers = &ownLayers;    // own, or shared (useLayers)
    std::uint64_t filteredVersion = 0;  // matrix version the bodies in the world were added under
    Vec3 gravity{0, -9.81f, 0};

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t bodyCount = 0;
    std::uint64_t steps = 0;  // steps run so far
    std::vector<SteppedBody> steppedBodies;

    // Contacts: the touching pairs after the previous and the current step, sorted; the events.
    std::vector<PairRecord> previousPairs, currentPairs;
    std::vector<ContactEvent> events;
    btManifoldArray manifolds;
    std::vector<btManifoldPoint> pointScratch;  // one pair's points, reused

    // Query scratch, reused so that queries do not allocate.
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    mutable ScratchList<const btDbvtNode*> nodeStack;
    mutable ScratchList<btCollisionObject*> candidates;
    // The colliders of the current ray fan (see PhysicsWorld::beginRayFan).
    // Each with a sphere about its bounds, kept as the cone of directions from the fan's origin
    // that meet it (the unit direction to its centre and the cosine of the cone's half angle, a
    // little wide for rounding) and the distance to its near side: a ray outside that cone or
    // shorter than that distance misses the sphere and is not tested further.
    // Also what its rays read, copied once per fan: the rotation, the fan's origin in the collider's
    // frame, the shape's type and sizes (box half extents, or radius and half height), the reported
    // id and user data, and a box's six face normals as hits report them.
    struct FanObject {
        const btCollisionObject* object;
        Vec3 towards;    // unit; zero when the origin lies inside the sphere
        float cosReach;  // below -1 when the origin lies inside the sphere: every direction
        float nearSide;  // distance from the origin to the sphere, 0 from inside
        btMatrix3x3 basis;
        Vec3 localOrigin;
        int shapeType;
        Vec3 size;
        BodyId body;
        std::uint64_t userData;
        Vec3 faceNormals[6];  // +x, -x, +y, -y, +z, -z in the box's frame, turned into the world
        // A box's slabs as its ray test works them out for every ray from the fan's origin: the
        // distances to the near and far planes of each axis (-size - localOrigin, size - localOrigin,
        // before the division by the ray's step), and bit i set when the origin lies outside slab i.
        Vec3 slabLow, slabHigh;
        int outsideSlabs;
    };
    mutable std::vector<FanObject> fanObjects;
    mutable Vec3 fanOrigin;
    mutable bool fanOriginFinite = false;
    mutable float fanReach = 0;
    mutable LayerMask fanMask = kAllLayers;
    mutable QueryTriggers fanTriggers = QueryTriggers::Ignore;
    mutable bool fanFallback = true;  // no fan begun, or a collider only Bullet can test
    mutable Vec3 fanAxis;             // unit; with fanCosLimit, the cone the fan's rays keep to
    mutable float fanCosLimit = -2;   // below -1: every direction
    mutable float fanSinLimit = 0;    // the sine of the same angle

    // The record of a valid id, else nullptr (logged with `what` unless quiet).
    BodyRecord* find(BodyId id, const char* what) const;
    BodyRecord* recordOf(const btCollisionObject* object) const;
    BodyId idOf(const btCollisionObject* object) const;

    BodyId allocate(std::unique_ptr<BodyRecord> record);
    void addToWorld(BodyRecord& r);
    void removeFromWorld(BodyRecord& r);
    // btCollisionWorld::updateSingleAabb for `r`, in the world: bounds that come out as the
    // broadphase has them already (to the bit) skip its tree update.
    void updateBounds(BodyRecord& r);
    // Wakes the dynamic bodies touching `r` after the last step (they may be asleep on it).
    void wakeTouching(const BodyRecord& r);
    // Re-inserts every body when the matrix changed since they were filtered (or when forced).
    void refilterIfChanged(bool force);
    // Re-inserts a body so that the pair filter sees its new layer or category.
    void refilter(BodyRecord& r);
    void tagObject(BodyRecord& r, BodyId id);

    btTransform bulletTransform(const BodyRecord& r, Vec3 position, Quat rotation) const;
    Pose poseOf(const BodyRecord& r) const;
    // Gives the body a new shape for its current scale, keeping its place in the world.
    void rebuildShape(BodyRecord& r);
    void applyMotion(BodyRecord& r);

    // Character queries. Positions are of the capsule's centre.
    CharacterHit sweepCharacter(const BodyRecord& r, Vec3 from, Vec3 to);
    // Whether a ray from `from` to `to` meets a solid surface whose normal has at least this y.
    bool walkableBelow(const BodyRecord& r, Vec3 from, Vec3 to, float minNormalY);
    // `p` moved out of the solid colliders the capsule penetrates there.
    Vec3 pushOut(BodyRecord& r, Vec3 p);

    // After `r` began to report contacts: admits its pairs the filter used to drop, and takes those
    // touching now as touching after the last step too (see PhysicsWorld::setReportsContacts).
    void admitPairs(BodyRecord& r);
    // After `r` stopped: removes its pairs the filter now drops.
    void dropUnreportedPairs(BodyRecord& r);
    void collectContacts();
    void collectTriggerPairs();
    void collectCollisionPairs();
    void emitEvents();
    Vec3 velocityOf(const btCollisionObject* object) const;

    // Candidate colliders whose bounds meet [lo, hi], from both broadphase trees, into `candidates`.
    void gatherCandidates(const btVector3& lo, const btVector3& hi) const;
    // Calls visit(leaf) for the leaves of `tree` whose bounds meet `volume`, depth first, second
    // child first (the order of Bullet's own tree walks, which the character sweep relies on),
    // until it returns false; false when it did.
    template <class Visit> bool walkTree(const btDbvt& tree, const btDbvtVolume& volume, Visit&& visit) const;
    // One character move walks the trees once, for bounds holding all its queries, and keeps the
    // colliders that can block it with what its sweeps read of them; each query tests their bounds
    // against its own. The trees do not change during a move. See BulletCharacterSweep.cpp.
    struct MoveCandidate {
        btDbvtVolume leaf;  // the collider's bounds in the tree
        // Upright capsules: the leaf's bounds cut to the capsule's own grown by a millimetre (a
        // sweep whose bounds meet these meets both).
        btDbvtVolume castBounds;
        btCollisionObject* object;
        UprightCapsule capsule;  // upright capsules, as the sweep casts them
        Vec3 axis;               // and the direction of their segment, as a push out sees it
        bool upright;            // a character or a capsule standing upright: the sweep casts it itself
        bool sameAsPrevious;     // upright, and the candidate before is the same upright capsule to the bit
        bool vertical;           // upright, with an axis of exactly (0, 1, 0)
    };
    void beginMoveCandidates(const btVector3& lo, const btVector3& hi);
    void endMoveCandidates() { moveCandidatesValid = false; }
    // The colliders that may block `r` (not triggers, itself, pairs set to ignore each other or
    // layers its row leaves out) among those whose tree bounds meet [lo, hi], in the order of the
    // tree walk, with others whose tree bounds do not: a query tests each one's bounds itself. They
    // come from the move's walk when [lo, hi] lies within its bounds.
    std::span<const MoveCandidate> moveCandidates(const BodyRecord& r, const btVector3& lo, const btVector3& hi);
    // The walk behind moveCandidates: the colliders whose tree bounds meet `volume` that may block `r`.
    void gatherBlockers(const BodyRecord& r, const btDbvtVolume& volume, ScratchList<MoveCandidate>& out);
    ScratchList<MoveCandidate> moveBlockers;   // the move's walk
    ScratchList<MoveCandidate> queryBlockers;  // a walk of one query beyond the move's bounds
    btDbvtVolume moveVolume;
    bool moveCandidatesValid = false;     // a move is under way, with bounds moveVolume
    bool moveCandidatesGathered = false;  // and its walk is in moveBlockers
    // Whether `object` may be reported by a query with this mask and trigger setting.
    static bool queryAccepts(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers);
};

template <class Visit>
bool PhysicsWorld::Impl::walkTree(const btDbvt& tree, const btDbvtVolume& volume, Visit&& visit) const {
    if (!tree.m_root || !boundsMeet(tree.m_root->volume, volume)) return true;
    // Children are tested before they are stacked, so only nodes that meet the bounds are pushed,
    // and the walk goes on into the second child without stacking it. The stacked nodes head
    // disjoint subtrees, so there are never more than the tree has leaves.
    const btDbvtNode** const bottom = nodeStack.room(std::size_t(tree.m_leaves) + 1);
    const btDbvtNode** top = bottom;
    const btDbvtNode* node = tree.m_root;
    for (;;) {
        if (node->isleaf()) {
            if (!visit(node)) return false;
        } else {
            const btDbvtNode* second = node->childs[1];
            if (boundsMeet(node->childs[0]->volume, volume)) *top++ = node->childs[0];
            if (boundsMeet(second->volume, volume)) {
                node = second;
                continue;
            }
        }
        if (top == bottom) break;
        node = *--top;
    }
    return true;
}

}  // namespace host
