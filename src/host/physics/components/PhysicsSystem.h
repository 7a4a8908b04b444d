// The bridge between scene objects and the physics world: keeps colliders' bodies in step with
// their transforms, steps the world in the fixed-step phase, writes simulated poses back, and
// delivers contacts to the behaviours of both objects. Installed with every World. The components
// it serves: Collider.cpp (the four collider shapes), CharacterController.cpp, Rigidbody.cpp.
#pragma once

#include <optional>
#include <vector>

#include "host/core/Object.h"
#include "host/physics/PhysicsWorld.h"
#include "host/scene/WorldSystem.h"

namespace host {

class Behaviour;
class Collider;
class GameObject;
class World;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsSystem final : public WorldSystem {
public:
    explicit PhysicsSystem(World& world) : _world(&world) {}

    // The world's physics system (same as world.physics()).
    static PhysicsSystem& of(World& world);
    // Of the current world; null when there is none.
    static PhysicsSystem* current();

    PhysicsWorld& physics() { return _physics; }
    // Sets the collision matrix of the current context's layer table, which the physics of its
    // worlds filter by (all pairs collide unless switched off; a change applies from the next
    // step). The game's own matrix goes into LayerTable::project() before main.
    static void setDefaultLayerCollision(int a, int b, bool collide);
    // Creates or rebuilds pending bodies and pushes every transform change into the physics world,
    // so that queries see the scene as it is now.
    void sync();
    // What queries and rigid-body calls do first: pending bodies are built, and transforms are
    // pushed once per frame (the first query of a frame of its world). A transform moved after that is seen by
    // queries after the next physics step or an explicit sync(); character moves sync themselves.
    // Pushing every transform before each of a frame's many ground probes and rays would cost more
    // than all the actors' own work.
    void prepareQuery();
    // Creates or rebuilds only the bodies that are pending (cheap when none is).
    void buildPending();
    Collider* colliderOf(std::uint64_t userData) const;
    // Some collider has joined and not left.
    bool hasColliders() const { return _colliders.size() > _free.size(); }

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    bool checkSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    void onFixedStep(World& world, float dt) override;
    void onShutdown(World& world) override;

private:
    friend class Collider;
    friend class CharacterController;
    void add(Collider& c);
    void remove(Collider& c);
    void build(Collider& c);
    void syncOne(Collider& c);
    void deliver(const ContactEvent& e);
    // Behaviours of an active object, captured before any of them runs (a hook may destroy others).
    static void receiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out);
    // Of those, the ones whose type overrides onControllerColliderHit.
    static void controllerHitReceiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out);
    // Of those, the ones whose type overrides a collision hook (Component::hearsCollisions).
    static void collisionReceiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out);
    // Receiver lists for contact delivery, kept with their capacity. A hook may lead to another
    // delivery, so lists are taken from the pool and given back rather than shared.
    std::vector<Ref<Behaviour>> takeReceiverList();
    void giveBack(std::vector<Ref<Behaviour>>&& list);

    World* _world;  // the one it belongs to
    PhysicsWorld _physics;
    std::vector<Ref<Collider>> _colliders;  // index = key - 1; null slots are reused
    std::vector<Ref<Collider>> _pending;    // bodies to create or rebuild
    int _syncedFrame = -1;                  // frame of the last full sync
    std::vector<std::uint32_t> _free;
    std::vector<RayHit> _scratchHits;
    std::vector<BodyId> _scratchBodies;
    std::vector<std::uint64_t> _steppedKeys;  // colliders of the step's dynamic bodies
    std::vector<std::vector<Ref<Behaviour>>> _receiverLists;
    std::vector<ContactEvent> _deliveryScratch;  // the step's events as delivery began
};

// Query shortcuts on the current world's physics.
struct Physics {
    static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             LayerMask mask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static bool checkSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                LayerMask mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace host
