// Value types of the physics world's API: body handles, shape and body descriptions, layer masks,
// contact events, query hits and character moves. Plain data; no physics library type appears here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/math/Math.h"

namespace host {

// One bit per layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : 0u;
}

// Handle of a body (rigid body, trigger or character) in one PhysicsWorld. The generation changes
// whenever a slot is reused, so a handle to a destroyed body stays invalid forever. Generation 0 is
// never handed out: a default-constructed id is "no body".
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const BodyId&) const = default;
    constexpr auto operator<=>(const BodyId&) const = default;
    constexpr std::uint64_t key() const { return (std::uint64_t{generation} << 32) | index; }
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

// Triangles in the body's local space: three indices per triangle.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// Collision shape in local units, before the body's scale. A capsule stands along local y and its
// height includes both caps (so height >= 2 * radius; a shorter one becomes a sphere).
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    std::shared_ptr<const TriangleMesh> mesh;  // shared: many bodies may use one mesh

    static ShapeDesc box(Vec3 halfExtents) {
        ShapeDesc s;
        s.halfExtents = halfExtents;
        return s;
    }
    static ShapeDesc sphere(float radius) {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        return s;
    }
    static ShapeDesc capsule(float radius, float height) {
        ShapeDesc s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    static ShapeDesc triangles(std::shared_ptr<const TriangleMesh> mesh) {
        ShapeDesc s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(mesh);
        return s;
    }
};

// Static bodies never move by simulation (setPose still places them); kinematic bodies move only by
// setPose and push dynamic bodies; dynamic bodies are simulated. Mesh bodies are always static.
enum class MotionType : std::uint8_t { Static, Kinematic, Dynamic };

// Rotation about a world axis that the simulation may not change (dynamic bodies).
struct AxisLock {
    bool x = false, y = false, z = false;
    constexpr bool operator==(const AxisLock&) const = default;
};

struct BodyDesc {
    ShapeDesc shape;
    Vec3 centre;  // shape centre in the body's local space (scaled with the body)
    Vec3 scale{1, 1, 1};
    Vec3 position;  // pose of the body's origin (the scene object), not of the centre
    Quat rotation;
    MotionType motion = MotionType::Static;
    float mass = 1.0f;  // kg, dynamic bodies (kept for a later setKinematic(false))
    // A trigger reports overlaps instead of colliding. It is never simulated: it moves by setPose.
    bool isTrigger = false;
    bool useGravity = true;
    bool enabled = true;
    int layer = 0;
    AxisLock freezeRotation;
    // Material: a box given a shove on the ground slides a short way and stops.
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.05f;  // fraction of velocity lost per second
    float angularDamping = 0.05f;
    std::uint64_t userData = 0;  // the owner's key, handed back in events and hits
    // Whether its owner wants its collision events (see PhysicsWorld::setReportsContacts).
    bool reportsContacts = true;
};

// A capsule moved by code through moveCharacter; it never tilts and is never simulated. It is solid
// to dynamic bodies and to other characters' moves, and it enters triggers.
struct CharacterDesc {
    float radius = 0.5f;
    float height = 2.0f;       // along y, including both caps
    Vec3 centre;               // capsule centre relative to position, world axes (the capsule stays upright)
    float skinWidth = 0.02f;   // gap kept to every collider after a move
    float stepOffset = 0.3f;   // ledges up to this height above the capsule's bottom are climbed
    float slopeLimit = 45.0f;  // degrees; steeper surfaces act as walls
    Vec3 position;
    Quat rotation;  // stored for the owner; does not turn the capsule
    int layer = 0;
    bool enabled = true;
    std::uint64_t userData = 0;
    bool reportsContacts = true;  // see PhysicsWorld::setReportsContacts
};

// Where a character move touched something, as bits.
enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// A collider that a character move ran into.
struct ControllerHit {
    BodyId body;
    std::uint64_t userData = 0;
    Vec3 point;            // on the collider's surface, world space
    Vec3 normal;           // surface normal, pointing towards the character
    Vec3 moveDirection;    // unit direction of the move segment that hit
    float moveLength = 0;  // length travelled along moveDirection before the hit
};

struct MoveResult {
    static constexpr int kMaxHits = 8;
    std::uint8_t flags = CollisionNone;  // CollisionFlags bits
    int hitCount = 0;                    // each collider appears once per move
    std::array<ControllerHit, kMaxHits> hits{};
    Vec3 moved;  // displacement actually made

    bool has(CollisionFlags f) const { return (flags & f) != 0; }
};

// What the last step handled, for benchmarks: pairs the broadphase admitted (their bounds overlap
// and the pair filter keeps them), contact manifolds the narrow phase keeps for them, and pairs
// touching after the step.
struct StepStats {
    std::size_t broadphasePairs = 0;
    std::size_t manifolds = 0;
    std::size_t touchingPairs = 0;
};

// A dynamic body as a step began: one whose pose the step moves.
struct SteppedBody {
    BodyId id;
    std::uint64_t userData = 0;
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    BodyId body;
    std::uint64_t userData = 0;
};

// Whether a query also reports trigger volumes.
enum class QueryTriggers : std::uint8_t { Ignore, Collide };

enum class ContactType : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points from body b towards body a
    float separation = 0;  // negative when penetrating
};

// One event per pair and step; deliver it to both sides (flip normals and velocity for b).
// a is always the body with the lower slot index, so the order is stable across steps.
struct ContactEvent {
    static constexpr int kMaxPoints = 4;
    ContactType type = ContactType::CollisionEnter;
    BodyId a, b;
    std::uint64_t userA = 0, userB = 0;  // kept in the event: a body may already be destroyed
    // Collision enter and stay only:
    int pointCount = 0;
    std::array<ContactPoint, kMaxPoints> points{};
    Vec3 relativeVelocity;  // velocity of a minus velocity of b, m/s
    Vec3 impulse;           // total impulse the solver applied to a in this step, N*s
};

}  // namespace host

template <> struct std::hash<host::BodyId> {
    std::size_t operator()(const host::BodyId& id) const noexcept { return std::hash<std::uint64_t>{}(id.key()); }
};
