/*
 * Ties scene colliders to bodies in the physics world through a key, the collider's slot index
 * plus one, which travels as the body's userData. A collider is queued by add(), gets its body in
 * build(), and from then on syncOne() pushes just what differs from the state recorded at the last
 * push. A fixed step runs in a set order: sync, step, write simulated poses back, deliver
 * contacts. Queries bring the bodies up to date first and turn the hit's userData back into a
 * collider. Hooks can re-enter delivery or destroy objects, so receivers are held as Ref and
 * tested before each hook.
 */
#include "host/physics/components/PhysicsSystem.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/BehaviourHooks.h"
#include "host/scene/World.h"

namespace host {

namespace {
// Compares squared lengths, so 1e-12 stands for a distance of 1e-6 units. syncOne uses it for
// scales too. It replaces the recorded value only when it pushes, so a run of tiny moves adds up
// until it crosses the limit.
bool samePose(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 1e-12f; }
// q and -q are the same rotation, hence the absolute value. For unit quaternions the dot is the
// cosine of half the angle between them, so turns below roughly a thousandth of a radian count as
// equal.
bool sameRot(Quat a, Quat b) { return std::fabs(Quat::dot(a, b)) > 1.0f - 1e-7f; }

}  // namespace

// ---- PhysicsSystem ---------------------------------------------------------------------------------

void PhysicsSystem::receiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out) {
    // Lists come from the pool and are reused, so old entries have to go first. An inactive or
    // destroyed object leaves the list empty, which deliver takes as nobody to call.
    out.clear();
    if (!go.alive() || !go.activeInHierarchy()) return;
    for (Component* c : go.components())
        if (Behaviour* b = asBehaviour(c)) out.emplace_back(b);
}

void PhysicsSystem::controllerHitReceiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    if (!go.alive() || !go.activeInHierarchy()) return;
    // The others' hook is Behaviour's own, which does nothing.
    for (Component* c : go.components())
        if (Behaviour* b = asBehaviour(c); b && b->hasHook(Behaviour::ControllerHitHook)) out.emplace_back(b);
}

void PhysicsSystem::collisionReceiversOf(GameObject& go, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    // The object's own flag is asked first, which saves walking the components of objects that
    // hear nothing. The static_cast below is unchecked: a component that is not a Behaviour must
    // not return true from hearsCollisions().
    if (!go.hearsCollisions() || !go.alive() || !go.activeInHierarchy()) return;
    // The others' collision hooks are Behaviour's own, which do nothing.
    for (Component* c : go.components())
        if (c->hearsCollisions()) out.emplace_back(static_cast<Behaviour*>(c));
}

// The pool grows to the deepest nesting reached. Starting empty, a delivery takes two new lists;
// if one of its hooks starts another delivery, that takes two more, and the pool holds four once
// both have finished.
std::vector<Ref<Behaviour>> PhysicsSystem::takeReceiverList() {
    if (_receiverLists.empty()) return {};
    std::vector<Ref<Behaviour>> list = std::move(_receiverLists.back());
    _receiverLists.pop_back();
    return list;
}

void PhysicsSystem::giveBack(std::vector<Ref<Behaviour>>&& list) {
    // Drops the Refs but keeps the capacity, which is what makes pooling the lists worthwhile.
    list.clear();
    _receiverLists.push_back(std::move(list));
}

PhysicsSystem& PhysicsSystem::of(World& world) { return world.physics(); }

void PhysicsSystem::setDefaultLayerCollision(int a, int b, bool collide) {
    LayerTable::current().setCollision(a, b, collide);
}

PhysicsSystem* PhysicsSystem::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

Collider* PhysicsSystem::colliderOf(std::uint64_t key) const {
    // Key 0 means unregistered and must be caught before the subtraction, which would wrap around.
    // With three slots, keys 1 to 3 are looked up and 4 gives null; a freed slot gives null as
    // well.
    if (key == 0 || key > _colliders.size()) return nullptr;
    return _colliders[key - 1].get();
}

void PhysicsSystem::add(Collider& c) {
    // A nonzero key means the collider already has a slot, so adding it twice changes nothing.
    if (c._key != 0) return;
    std::uint32_t index;
    if (!_free.empty()) {
        // Freed slots are used before the vector grows. If the collider with key 2 leaves, index 1
        // goes onto _free and the next collider to join gets key 2 again.
        index = _free.back();
        _free.pop_back();
        _colliders[index] = Ref<Collider>(&c);
    } else {
        index = std::uint32_t(_colliders.size());
        _colliders.emplace_back(&c);
    }
    c._key = index + 1;
    // buildPending skips entries that are not dirty, so the flag and the queue entry are needed
    // together.
    c._dirty = true;
    _pending.emplace_back(&c);
}

void PhysicsSystem::buildPending() {
    if (_pending.empty()) return;
    // The queue is moved out before the loop, so a collider queued during a build lands in
    // _pending for the next call and cannot disturb the iteration. A collider listed twice is
    // built once, since build clears _dirty. A disabled one is dropped here but stays dirty, and
    // the first sync after it is enabled builds it.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& ref : pending)
        if (Collider* c = ref.get(); c && c->_key != 0 && c->_dirty && c->isActiveAndEnabled()) build(*c);
}

void PhysicsSystem::remove(Collider& c) {
    // Also makes a second remove harmless: without a key there is no slot to clear, and key - 1
    // would index far out of range.
    if (c._key == 0) return;
    if (c._body) _physics.destroyBody(c._body);
    c._body = {};
    // The slot is emptied, not erased, because erasing would shift the later colliders away from
    // the keys their bodies carry.
    _colliders[c._key - 1].reset();
    _free.push_back(std::uint32_t(c._key - 1));
    c._key = 0;
}

void PhysicsSystem::build(Collider& c) {
    // A rebuild replaces the body outright, so a BodyId kept from before this call no longer names
    // the collider's body.
    if (c._body) _physics.destroyBody(c._body);
    c._body = {};
    c._dirty = false;
    c._syncedAt = c.world().changeStamp();
    Transform& t = c.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    int layer = c.gameObject().layer();
    // Pairs of bodies that neither simulate nor belong to an object hearing collisions are left out.
    const bool hearing = c.gameObject().hearsCollisions();
    // Controllers become characters described by their own radius and height. They take no scale,
    // trigger flag or rigidbody settings.
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        CharacterDesc d;
        d.radius = cc->_radius;
        d.height = cc->_height;
        d.centre = cc->_center;
        d.skinWidth = cc->_skinWidth;
        d.stepOffset = cc->_stepOffset;
        d.slopeLimit = cc->_slopeLimit;
        d.position = pos;
        d.rotation = rot;
        d.layer = layer;
        d.enabled = c.isActiveAndEnabled();
        d.userData = c._key;
        d.reportsContacts = hearing;
        c._body = _physics.createCharacter(d);
    } else {
        BodyDesc d;
        d.shape = c.shape();
        // Without its mesh the collider stays bodiless. Since _dirty is already false,
        // buildPending will not retry it, but syncOne tries again at each full sync because _body
        // is empty.
        if (d.shape.type == ShapeType::Mesh && !d.shape.mesh) return;
        d.centre = c._center;
        d.scale = t.lossyScale();
        d.position = pos;
        d.rotation = rot;
        d.isTrigger = c._isTrigger;
        d.layer = layer;
        d.enabled = c.isActiveAndEnabled();
        d.userData = c._key;
        d.reportsContacts = hearing;
        // A trigger ignores the rigidbody's settings and is made kinematic below, so it follows
        // its transform and is not simulated.
        if (Rigidbody* rb = c.attachedRigidbody(); rb && !c._isTrigger) {
            d.motion = rb->_isKinematic ? MotionType::Kinematic : MotionType::Dynamic;
            d.mass = rb->_mass;
            d.useGravity = rb->_useGravity;
            d.linearDamping = rb->_drag;
            if (rb->_freezeRotation) d.freezeRotation = {true, true, true};
        } else if (c._isTrigger) {
            d.motion = MotionType::Kinematic;
        }
        c._body = _physics.createBody(d);
        c._syncedScale = d.scale;
    }
    // Records what the new body was built with, the baseline for syncOne's comparisons. Scale is
    // recorded only in the branch above, as characters have none.
    c._syncedPosition = pos;
    c._syncedRotation = rot;
    c._syncedLayer = layer;
    c._syncedHearing = hearing;
    // Colliders of one scene object never touch each other (a controller would push itself out of
    // a capsule collider beside it on every move).
    for (Collider* other : c.gameObject().getComponents<Collider>())
        if (c._body && other != &c && other->_body) _physics.setIgnoreCollision(c._body, other->_body, true);
}

void PhysicsSystem::syncOne(Collider& c) {
    // A missing or outdated body is built from the current state, which leaves nothing further to
    // compare.
    if (c._dirty || !c._body) {
        build(c);
        return;
    }
    Transform& t = c.transform();
    // Nothing it reads has changed since it was last compared: every test below would find it equal.
    if (!t.changedSince(c._syncedAt) && c.gameObject().changedAt() <= c._syncedAt) return;
    // From here on, changes up to this stamp count as seen, even when the tests below find the
    // differences too small to push.
    c._syncedAt = c.world().changeStamp();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (!samePose(pos, c._syncedPosition) || !sameRot(rot, c._syncedRotation)) {
        _physics.setPose(c._body, pos, rot);
        c._syncedPosition = pos;
        c._syncedRotation = rot;
    }
    // Matches build, which gives a character no scale.
    if (!c._isCharacter) {
        Vec3 s = t.lossyScale();
        if (!samePose(s, c._syncedScale)) {
            _physics.setScale(c._body, s);
            c._syncedScale = s;
        }
    }
    int layer = c.gameObject().layer();
    if (layer != c._syncedLayer) {
        _physics.setLayer(c._body, layer);
        c._syncedLayer = layer;
    }
    // A behaviour that hears collisions was added to the object or removed from it.
    if (const bool hearing = c.gameObject().hearsCollisions(); hearing != c._syncedHearing) {
        _physics.setReportsContacts(c._body, hearing);
        c._syncedHearing = hearing;
    }
}

void PhysicsSystem::prepareQuery() {
    // The fixed step syncs as well and records the frame, so a query later in that frame only
    // builds what is pending.
    if (_world->time().frameCount != _syncedFrame)
        sync();
    else
        buildPending();
}

void PhysicsSystem::sync() {
    _syncedFrame = _world->time().frameCount;
    // Pending bodies come first; the loop then passes over them quickly, as their stamps are
    // fresh.
    buildPending();
    // Nothing called from this loop may add a collider: growing _colliders would invalidate the
    // iteration.
    for (auto& ref : _colliders)
        if (Collider* c = ref.get(); c && c->isActiveAndEnabled()) syncOne(*c);
}

void PhysicsSystem::onFixedStep(World&, float dt) {
    // Must come before the step, so that bodies start from where code has put their transforms.
    sync();
    _physics.step(dt);
    // Simulated bodies move their transforms, in collider order. Only the step's dynamic bodies are
    // looked at: a crowd's colliders are mostly kinematic or static.
    _steppedKeys.clear();
    // The id test skips a stepped body that is no longer the collider's current one, for instance
    // after a rebuild.
    for (const SteppedBody& b : _physics.steppedBodies())
        if (Collider* c = colliderOf(b.userData); c && c->_body == b.id) _steppedKeys.push_back(c->_key);
    // Sorting by key makes the write-back order independent of the order in which the physics
    // world lists its bodies.
    std::sort(_steppedKeys.begin(), _steppedKeys.end());
    for (std::uint64_t key : _steppedKeys) {
        Collider* c = colliderOf(key);
        if (!c->isActiveAndEnabled()) continue;
        Pose p = _physics.pose(c->_body);
        c->transform().setPosition(p.position);
        c->transform().setRotation(p.rotation);
        // Reads back what the transform returns instead of storing p, as the two can differ by
        // rounding. The next sync then finds the pose equal and does not push it back onto the
        // simulated body.
        c->_syncedPosition = c->transform().position();
        c->_syncedRotation = c->transform().rotation();
    }
    // Copied: a contact hook may create or destroy colliders. The copy reuses its storage from
    // step to step; a delivery started from within a hook gets a fresh one.
    std::vector<ContactEvent> events = std::move(_deliveryScratch);
    // assign copies into the storage kept from the last step. The events must not be read from
    // _physics while hooks run.
    events.assign(_physics.contacts().begin(), _physics.contacts().end());
    for (const ContactEvent& e : events) deliver(e);
    events.clear();
    _deliveryScratch = std::move(events);
}

void PhysicsSystem::deliver(const ContactEvent& e) {
    // Either collider may have gone since the step, through a hook of an earlier event; the event
    // is then dropped for both sides.
    Ref<Collider> a(colliderOf(e.userA)), b(colliderOf(e.userB));
    if (!a || !b) return;
    const bool trigger = e.type == ContactType::TriggerEnter || e.type == ContactType::TriggerExit;
    // Leaves before any list is taken when neither side hears collisions. Triggers are exempt
    // because the flag covers collision hooks only.
    if (!trigger && !a->gameObject().hearsCollisions() && !b->gameObject().hearsCollisions()) return;
    // Both lists are filled before the first hook runs, so a behaviour added by one of A's hooks
    // does not receive this event on B's side.
    std::vector<Ref<Behaviour>> toA = takeReceiverList(), toB = takeReceiverList();
    if (trigger) {
        receiversOf(a->gameObject(), toA);
        receiversOf(b->gameObject(), toB);
    } else {
        collisionReceiversOf(a->gameObject(), toA);
        collisionReceiversOf(b->gameObject(), toB);
    }
    switch (e.type) {
        case ContactType::TriggerEnter:
        case ContactType::TriggerExit: {
            bool enter = e.type == ContactType::TriggerEnter;
            // Receiver and other collider are tested on each pass, because the hook just called
            // may have destroyed either one.
            for (auto& r : toA)
                if (r && b) enter ? BehaviourHooks::triggerEnter(*r, *b) : BehaviourHooks::triggerExit(*r, *b);
            for (auto& r : toB)
                if (r && a) enter ? BehaviourHooks::triggerEnter(*r, *a) : BehaviourHooks::triggerExit(*r, *a);
            break;
        }
        default: {
            // Builds the event as one side sees it: unflipped for A, flipped for B. If A moves at
            // 3 along x into a resting B, the event holds +3; A's record gets -3, the other's
            // velocity relative to A, and B's gets +3. Impulse and normals are stored from A's
            // side, so they are negated for B.
            auto record = [&](Collider& other, bool flip) {
                Collision c;
                c.collider = &other;
                c.gameObject = &other.gameObject();
                c.transform = &other.transform();
                c.rigidbody = other.attachedRigidbody();
                c.relativeVelocity = flip ? e.relativeVelocity : -e.relativeVelocity;
                c.impulse = flip ? -e.impulse : e.impulse;
                c.contactCount = e.pointCount;
                // pointCount must not exceed ContactEvent::kMaxPoints, the size of the contacts
                // array.
                for (int i = 0; i < e.pointCount; ++i) {
                    c.contacts[std::size_t(i)] = e.points[std::size_t(i)];
                    if (flip) c.contacts[std::size_t(i)].normal = -c.contacts[std::size_t(i)].normal;
                }
                return c;
            };
            // Triggers were handled above, so whatever is neither Enter nor Stay is sent as an
            // exit.
            auto send = [&](std::vector<Ref<Behaviour>>& to, const Collision& c) {
                for (auto& r : to) {
                    if (!r) continue;
                    if (e.type == ContactType::CollisionEnter)
                        BehaviourHooks::collisionEnter(*r, c);
                    else if (e.type == ContactType::CollisionStay)
                        BehaviourHooks::collisionStay(*r, c);
                    else
                        BehaviourHooks::collisionExit(*r, c);
                }
            };
            // A side without receivers needs no record.
            if (!toA.empty()) {
                Collision forA = record(*b, false);
                send(toA, forA);
            }
            // A's hooks have run by now and may have destroyed either collider, so both are tested
            // before B's record dereferences A.
            if (a && b && !toB.empty()) {
                Collision forB = record(*a, true);
                send(toB, forB);
            }
        }
    }
    giveBack(std::move(toA));
    giveBack(std::move(toB));
}

void PhysicsSystem::onShutdown(World&) {
    for (auto& ref : _colliders)
        if (Collider* c = ref.get()) {
            // Handles are only forgotten here, without destroying bodies one by one. With the key
            // at 0, a later remove() returns at once instead of indexing the emptied vector.
            c->_body = {};
            c->_key = 0;
        }
    _colliders.clear();
    _free.clear();
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    prepareQuery();
    auto hit = _physics.raycast(origin, direction, maxDistance, mask, triggers);
    if (!hit) return std::nullopt;
    // A hit whose key matches no registered collider is still reported, with a null collider.
    return RaycastHit{hit->point, hit->normal, hit->distance, colliderOf(hit->userData)};
}

bool PhysicsSystem::checkSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) {
    prepareQuery();
    return _physics.checkSphere(centre, radius, mask, triggers);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) {
    prepareQuery();
    _physics.overlapSphere(centre, radius, _scratchBodies, mask, triggers);
    std::vector<Collider*> out;
    // Bodies that lead to no registered collider are left out, unlike in the casts, so the result
    // holds no null pointers.
    for (BodyId id : _scratchBodies)
        if (Collider* c = colliderOf(_physics.userData(id))) out.push_back(c);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) {
    prepareQuery();
    auto hit = _physics.sphereCast(origin, radius, direction, maxDistance, mask, triggers);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->point, hit->normal, hit->distance, colliderOf(hit->userData)};
}

// With no current world, the four shortcuts answer as if nothing was hit: no value, false or an
// empty list. Callers cannot tell the two cases apart.
std::optional<RaycastHit> Physics::raycast(Vec3 o, Vec3 d, float m, LayerMask mask, QueryTriggers t) {
    auto* s = PhysicsSystem::current();
    return s ? s->raycast(o, d, m, mask, t) : std::nullopt;
}
bool Physics::checkSphere(Vec3 c, float r, LayerMask mask, QueryTriggers t) {
    auto* s = PhysicsSystem::current();
    return s && s->checkSphere(c, r, mask, t);
}
std::vector<Collider*> Physics::overlapSphere(Vec3 c, float r, LayerMask mask, QueryTriggers t) {
    auto* s = PhysicsSystem::current();
    return s ? s->overlapSphere(c, r, mask, t) : std::vector<Collider*>{};
}
std::optional<RaycastHit> Physics::sphereCast(Vec3 o, float r, Vec3 d, float m, LayerMask mask, QueryTriggers t) {
    auto* s = PhysicsSystem::current();
    return s ? s->sphereCast(o, r, d, m, mask, t) : std::nullopt;
}

}  // namespace host
