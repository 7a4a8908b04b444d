// Colliders, rigid bodies and character controllers on scene objects: transforms and bodies stay in
// step, and contacts reach the behaviours of both objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/physics/components/Rigidbody.h"

namespace {

using host::Vec3;

class ContactLog : public host::Behaviour {
public:
    std::vector<std::string> events;

protected:
    void onTriggerEnter(host::Collider& o) override { events.push_back("triggerEnter:" + o.name()); }
    void onTriggerExit(host::Collider& o) override { events.push_back("triggerExit:" + o.name()); }
    void onCollisionEnter(const host::Collision& c) override {
        events.push_back("collisionEnter:" + c.collider->name());
    }
    void onCollisionExit(const host::Collision& c) override { events.push_back("collisionExit:" + c.collider->name()); }
    void onControllerColliderHit(const host::ControllerColliderHit& h) override {
        events.push_back("hit:" + h.collider->name());
    }
};

class PhysicsComponents : public testing_support::HeadlessWorld {
public:
protected:
    host::GameObject* box(const std::string& name, Vec3 pos, Vec3 size) {
        auto* go = make(name);
        go->transform().setPosition(pos);
        go->addComponent<host::BoxCollider>()->setSize(size);
        return go;
    }
    // A character standing on a ground, a wall before it (its face at z = 1.5).
    host::GameObject* heroBeforeAWall() {
        box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        box("Wall", {0, 1, 2}, {10, 2, 1});
        auto* hero = make("Hero");
        hero->transform().setPosition({0, 1.05f, 0});
        hero->addComponent<host::CharacterController>();
        return hero;
    }
    bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(PhysicsComponents, DynamicBodyMovesItsTransformAndLands) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* cube = box("Cube", {0, 3, 0}, {1, 1, 1});
    cube->addComponent<host::Rigidbody>();
    auto* log = cube->addComponent<ContactLog>();
    runFor(2.0);
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(contains(log->events, "collisionEnter:Ground"));
}

TEST_F(PhysicsComponents, MovingATransformMovesItsCollider) {
    auto* wall = box("Wall", {0, 0, 5}, {1, 1, 1});
    ASSERT_TRUE(host::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10));
    wall->transform().setPosition({3, 0, 5});
    frames(2);  // transforms reach the physics world at the next step (or an explicit sync)
    EXPECT_FALSE(host::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10));
    auto hit = host::Physics::raycast({3, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
}

// The sync passes over colliders whose transforms stood still: each way of moving a collider's
// transform, or an ancestor's, must still reach its body, and so must a second move after a sync.
TEST_F(PhysicsComponents, EveryTransformChangeReachesTheBodyAtTheNextSync) {
    struct Case {
        const char* name;
        void (*move)(host::Transform& parent, host::Transform& wall);
        Vec3 probe;      // a ray from here along +z hits the moved wall
        float distance;  // at this distance
    };
    const Case cases[] = {
        {"own position",
         [](auto&, auto& w) {
             w.setLocalPosition({3, 0, 5});
         },
         {5, 0, 0},
         4.5f},
        {"own scale",
         [](auto&, auto& w) {
             w.setLocalScale({1, 1, 3});
         },
         {2, 0, 0},
         3.5f},
        {"parent moved",
         [](auto& p, auto&) {
             p.setPosition({-3, 0, 0});
         },
         {-3, 0, 0},
         4.5f},
        {"parent turned", [](auto& p, auto&) { p.setRotation(host::Quat::euler(0, 90, 0)); }, {7, 0, -5}, 4.5f},
        {"parent scaled",
         [](auto& p, auto&) {
             p.setLocalScale({1, 1, 2});
         },
         {2, 0, 0},
         9.0f},
        {"taken off its parent", [](auto&, auto& w) { w.setParent(nullptr, false); }, {0, 0, 0}, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::PhysicsSystem& physics = world().physics();
        auto* parent = make("Parent");
        parent->transform().setPosition({2, 0, 0});
        auto* wall = box("Wall", {0, 0, 5}, {1, 1, 1});
        wall->transform().setParent(&parent->transform(), false);  // now at (2, 0, 5)
        auto* still = box("Still", {-8, 0, 5}, {1, 1, 1});
        physics.sync();
        ASSERT_TRUE(physics.raycast({2, 0, 0}, {0, 0, 1}, 10));
        c.move(parent->transform(), wall->transform());
        physics.sync();
        auto hit = physics.raycast(c.probe, {0, 0, 1}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "Wall");
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        // Moved again after a sync: seen again; the collider that stood still stays where it was.
        host::Transform& top = wall->transform().root();
        top.setPosition(top.position() + Vec3{0, 0, 1});
        physics.sync();
        hit = physics.raycast(c.probe, {0, 0, 1}, 20);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance + 1, 0.01f);
        hit = physics.raycast({-8, 0, 0}, {0, 0, 1}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, still->getComponent<host::BoxCollider>());
        EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
        world().destroyImmediate(wall);
        world().destroyImmediate(parent);
        world().destroyImmediate(still);
    }
}

TEST_F(PhysicsComponents, ALayerChangeReachesTheBodyAtTheNextSync) {
    auto* wall = box("Wall", {0, 0, 5}, {1, 1, 1});
    host::PhysicsSystem& physics = world().physics();
    physics.sync();
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10, host::layerBit(0)));
    wall->setLayer(3);
    physics.sync();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10, host::layerBit(0)));
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 10, host::layerBit(3)));
}

TEST_F(PhysicsComponents, CharacterSlidesAlongAWallAndReportsTheHit) {
    auto* hero = heroBeforeAWall();
    auto* cc = hero->getComponent<host::CharacterController>();
    auto* log = hero->addComponent<ContactLog>();
    frames(1);
    for (int i = 0; i < 30; ++i) cc->move(Vec3{0.5f, 0, 1}.normalized() * 0.1f);
    Vec3 p = hero->transform().position();
    EXPECT_LT(p.z, 1.0f);  // stopped by the wall's face at z = 1.5 minus the radius
    EXPECT_GT(p.x, 0.5f);  // but slid along it
    EXPECT_TRUE(contains(log->events, "hit:Wall"));
}

// Hits go to the behaviours whose type overrides the hook, at any access and through a base;
// the others' hook is Behaviour's own, which does nothing.
class HitBase : public host::Behaviour {
public:
    std::vector<std::string> hits;

private:
    void onControllerColliderHit(const host::ControllerColliderHit& h) override { hits.push_back(h.collider->name()); }
};
class InheritedHitLog final : public HitBase {};
class NoHitHook final : public host::Behaviour {};
static_assert(host::Behaviour::hooksOf<InheritedHitLog>() == host::Behaviour::ControllerHitHook);
static_assert(host::Behaviour::hooksOf<NoHitHook>() == 0);

TEST_F(PhysicsComponents, ControllerHitsReachEveryBehaviourOverridingTheHook) {
    auto* hero = heroBeforeAWall();
    auto* cc = hero->getComponent<host::CharacterController>();
    hero->addComponent<NoHitHook>();
    auto* inherited = hero->addComponent<InheritedHitLog>();
    auto* log = hero->addComponent<ContactLog>();
    frames(1);
    for (int i = 0; i < 30; ++i) cc->move({0, 0, 0.1f});
    EXPECT_TRUE(contains(log->events, "hit:Wall"));
    EXPECT_TRUE(contains(inherited->hits, "Wall"));
    // Heard in the order of the components, hit by hit.
    std::vector<std::string> logHits;
    for (const std::string& e : log->events)
        if (e.rfind("hit:", 0) == 0) logHits.push_back(e.substr(4));
    EXPECT_EQ(logHits, inherited->hits);
}

TEST_F(PhysicsComponents, CharacterEnteringATriggerIsReportedToBothSides) {
    auto* zone = box("Zone", {0, 1, 3}, {2, 2, 2});
    zone->getComponent<host::BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    auto* hero = make("Hero");
    hero->transform().setPosition({0, 1, 0});
    auto* cc = hero->addComponent<host::CharacterController>();
    auto* heroLog = hero->addComponent<ContactLog>();
    frames(1);
    for (int i = 0; i < 60; ++i) {
        cc->move({0, 0, 0.15f});
        frames(1);
    }
    EXPECT_TRUE(contains(zoneLog->events, "triggerEnter:Hero"));
    EXPECT_TRUE(contains(zoneLog->events, "triggerExit:Hero"));
    EXPECT_TRUE(contains(heroLog->events, "triggerEnter:Zone"));
}

TEST_F(PhysicsComponents, DisabledAndDestroyedCollidersLeaveTheWorld) {
    auto* wall = box("Wall", {0, 0, 5}, {1, 1, 1});
    auto* c = wall->getComponent<host::BoxCollider>();
    c->setEnabled(false);
    EXPECT_FALSE(host::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10));
    c->setEnabled(true);
    EXPECT_TRUE(host::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10));
    world().destroyImmediate(wall);
    EXPECT_FALSE(host::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10));
}

// A step moves the transforms of the dynamic bodies it simulated, and only theirs: a body made
// kinematic stays where it is held, one made dynamic starts to fall, and a disabled collider's
// transform keeps a pose set while it was out of the world.
TEST_F(PhysicsComponents, OnlySimulatedBodiesMoveTheirTransforms) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* falling = box("Falling", {-3, 3, 0}, {1, 1, 1});
    auto* fallingBody = falling->addComponent<host::Rigidbody>();
    auto* held = box("Held", {0, 3, 0}, {1, 1, 1});
    held->addComponent<host::Rigidbody>()->setIsKinematic(true);
    auto* parked = box("Parked", {3, 3, 0}, {1, 1, 1});
    parked->addComponent<host::Rigidbody>();
    frames(2);
    parked->getComponent<host::BoxCollider>()->setEnabled(false);
    parked->transform().setPosition({3, 6, 0});
    runFor(0.5);
    EXPECT_LT(falling->transform().position().y, 2.5f);
    EXPECT_EQ(held->transform().position().y, 3.0f);
    EXPECT_EQ(parked->transform().position().y, 6.0f);

    const float stopped = falling->transform().position().y;
    fallingBody->setIsKinematic(true);
    held->getComponent<host::Rigidbody>()->setIsKinematic(false);
    runFor(0.5);
    EXPECT_EQ(falling->transform().position().y, stopped);
    EXPECT_LT(held->transform().position().y, 2.5f);
    EXPECT_EQ(parked->transform().position().y, 6.0f);
}

TEST_F(PhysicsComponents, ImpulsePushesACube) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* cube = box("Cube", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = cube->addComponent<host::Rigidbody>();
    rb->setFreezeRotation(true);
    frames(10);
    rb->addImpulse({0, 0, 3});
    runFor(1.0);
    EXPECT_GT(cube->transform().position().z, 0.5f);
}

}  // namespace

namespace {

class PhysicsDefaultLayers : public PhysicsComponents {};

TEST_F(PhysicsDefaultLayers, SwitchedOffPairsPassThroughEachOther) {
    // The test's own context: its table changes for this world's physics only.
    host::PhysicsSystem::setDefaultLayerCollision(20, 21, false);
    auto* a = make("A");
    a->setLayer(20);
    a->transform().setPosition({0, 1, 0});
    auto* ca = a->addComponent<host::CharacterController>();
    auto* b = make("B");
    b->setLayer(21);
    b->transform().setPosition({0, 1, 2});
    b->addComponent<host::CharacterController>();
    frames(1);
    for (int i = 0; i < 40; ++i) ca->move({0, 0, 0.1f});
    EXPECT_GT(a->transform().position().z, 3.5f);
}

}  // namespace
