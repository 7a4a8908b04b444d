// The physics of one game world: rigid bodies, triggers and capsule characters addressed by BodyId,
// stepped by the caller at a fixed rate, with contact events, ray and sphere queries and 32 layers.
// Depends on host/math only; the simulation library stays behind the implementation.
//
// Rules the callers rely on:
// - step(dt) runs exactly one simulation step of dt seconds (no sub-steps, no interpolation), then
//   rebuilds contacts(). Events of a pair that stopped touching because a body was destroyed,
//   disabled, moved to a non-colliding layer or separated all come out of the next step.
// - A disabled body is out of the world: no contacts, not hit by queries or character moves.
// - Calls with an id that is not (or no longer) valid are logged and ignored; getters then return
//   zero values. destroyBody of an invalid id returns false quietly.
// - Not thread safe; queries reuse internal scratch objects (hence no allocation per query).
// - Contacts involving a character come only from triggers and from non-static bodies: a character
//   learns about static colliders through its moves' hits. Two static bodies never touch.
// - A pair of bodies that neither simulate nor report contacts (setReportsContacts) is not tested
//   and gives no events.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/math/Math.h"
#include "host/physics/PhysicsLayers.h"
#include "host/physics/PhysicsTypes.h"

namespace host {

struct Pose {
    Vec3 position;
    Quat rotation;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- simulation
    void setGravity(Vec3 gravity);  // m/s^2, default (0, -9.81, 0)
    Vec3 gravity() const;
    void step(float dt);
    // Events of the last step, ordered by pair (lower body index first).
    const std::vector<ContactEvent>& contacts() const;
    StepStats stepStats() const;
    // The dynamic bodies as the last step (or call of step) began, in slot order.
    const std::vector<SteppedBody>& steppedBodies() const;

    // --- layers: the world's own table, or one it shares (a context's) from useLayers on. A change
    // of a shared table's matrix made elsewhere takes effect at the next step.
    const LayerTable& layers() const;
    // Filters by `table` (which must outlive this world) from now on.
    void useLayers(LayerTable& table);
    void setLayerName(int index, std::string_view name);
    void setLayerCollision(int a, int b, bool collide);
    int layerIndex(std::string_view name) const { return layers().index(name); }
    LayerMask layerMask(std::initializer_list<std::string_view> names) const { return layers().mask(names); }

    // --- bodies (rigid bodies, triggers and characters alike)
    BodyId createBody(const BodyDesc& desc);
    // Removes the body from the world, then frees it. False when the id was not valid.
    bool destroyBody(BodyId id);
    bool isValid(BodyId id) const;
    std::size_t bodyCount() const;

    Pose pose(BodyId id) const;
    // Teleports (no sweep, also for characters); kinematic bodies derive their velocity from it.
    void setPose(BodyId id, Vec3 position, Quat rotation);
    void setScale(BodyId id, Vec3 scale);
    Vec3 scale(BodyId id) const;

    void setEnabled(BodyId id, bool enabled);
    bool isEnabled(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;
    std::uint64_t userData(BodyId id) const;
    bool isTrigger(BodyId id) const;
    bool isCharacter(BodyId id) const;
    MotionType motion(BodyId id) const;
    // Pairs of bodies that never touch each other (contacts, character moves), e.g. two colliders
    // of one scene object.
    void setIgnoreCollision(BodyId a, BodyId b, bool ignore);
    // Whether anyone listens to the body's collision events (default true). A pair of two bodies
    // that neither simulate (static, kinematic, characters) nor report is not tested at all and
    // gives no events; pairs with a dynamic body or a trigger always do. A body that starts to
    // report while it touches such a partner continues as if it had reported all along: its
    // first event of that pair is a stay, not an enter.
    void setReportsContacts(BodyId id, bool reports);
    bool reportsContacts(BodyId id) const;

    // Dynamic bodies (kinematic ones report the velocity of their last setPose; others zero).
    Vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, Vec3 velocity);
    Vec3 angularVelocity(BodyId id) const;  // radians per second about the vector's axis
    void setAngularVelocity(BodyId id, Vec3 velocity);
    void addImpulse(BodyId id, Vec3 impulse);  // N*s at the centre, applied at once
    void addForce(BodyId id, Vec3 force);      // N at the centre, for the next step only
    // Switches between kinematic (true) and dynamic (false); a static body may become either.
    void setKinematic(BodyId id, bool kinematic);
    void setGravityEnabled(BodyId id, bool enabled);
    void setMass(BodyId id, float mass);
    void setFreezeRotation(BodyId id, AxisLock lock);

    // --- characters
    BodyId createCharacter(const CharacterDesc& desc);
    // Sweep-and-slide of the capsule by `displacement` against solid (non-trigger) colliders of the
    // layers its layer collides with. A disabled character does not move.
    MoveResult moveCharacter(BodyId id, Vec3 displacement);
    // CollisionBelow was set by the last move.
    bool isGrounded(BodyId id) const;

    // --- queries (enabled bodies of the layers in `mask`; triggers only when asked)
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every hit along the ray, nearest first, into `out` (cleared first). Returns the count.
    std::size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& out,
                           LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Many rays from one point (a vision cone's sweep): beginRayFan gathers the colliders within
    // `reach` of `origin` once; fanRaycast then tests a ray from `origin` (no longer than `reach`)
    // exactly against them alone, with the answer raycast would give. A mesh collider among them
    // makes fanRaycast use raycast itself. The fan holds until the next beginRayFan or a change
    // to the world (create, destroy, enable, pose): begin one per sweep.
    void beginRayFan(Vec3 origin, float reach, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    // A fan whose rays stay within `halfAngleDegrees` of `axis` (a vision cone): colliders wholly
    // outside that cone are left out. A ray outside it is still answered exactly, by raycast.
    void beginRayFan(Vec3 origin, float reach, Vec3 axis, float halfAngleDegrees, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::optional<RayHit> fanRaycast(Vec3 direction, float maxDistance) const;
    // fanRaycast's point and distance alone (what a sweep drawing an outline reads), to the bit,
    // without working out the normal, body and user data: false when fanRaycast finds no hit.
    bool fanRayDistance(Vec3 direction, float maxDistance, Vec3& point, float& distance) const;
    bool checkSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Bodies touching the sphere, by ascending index, into `out` (cleared first).
    std::size_t overlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::Ignore) const;
    std::vector<BodyId> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // First collider met by a sphere moved from origin; colliders it overlaps at the start are
    // ignored, as a ray ignores the collider it starts in.
    std::optional<RayHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace host
