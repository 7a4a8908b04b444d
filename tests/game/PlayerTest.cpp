// The player: walking along the stick, facing, the walk animation, blocking, the ground probe and
// gravity, pushing grabbable objects, egg pickup and the end-of-level switch.
#include <gtest/gtest.h>

#include <vector>

#include "EventRecorder.h"
#include "PlayerFixture.h"
#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/Chick.h"
#include "game/GameLayers.h"
#include "game/HandleController.h"
#include "game/Player.h"
#include "host/animation/AnimatorController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

namespace {

using game_test::kDt;
using host::Vec2;
using host::Vec3;

class PlayerTest : public game_test::PlayerFixture {
protected:
    Player* player = nullptr;
    void SetUp() override {
        player = spawnPlayer({0, 0.02f, 0});
        ASSERT_NE(player, nullptr);
        frames(2);  // first frame, settled on the floor
    }
    host::Transform& body() { return player->transform(); }
    bool walking() { return player->getComponent<host::AnimatorController>()->getBool("isWalking"); }
};

TEST_F(PlayerTest, WalksAlongTheStickAtItsSpeedAndFacesIt) {
    struct Case {
        Vec2 stick;
        Vec3 direction;  // world direction of travel and facing
    };
    const Case cases[] = {
        {{1, 0}, {1, 0, 0}}, {{0, 1}, {0, 0, 1}}, {{-0.6f, -0.8f}, {-0.6f, 0, -0.8f}}, {{0, -0.5f}, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        body().setPosition({0, 0.02f, 0});
        stick(c.stick);
        frames(1);
        const Vec3 start = body().position();
        frames(30);
        const Vec3 moved = body().position() - start;
        const float expected = 4.0f * 30 * kDt * c.stick.magnitude();
        EXPECT_NEAR(moved.magnitude(), expected, 1e-3f);
        EXPECT_NEAR(Vec3::dot(moved.normalized(), c.direction), 1.0f, 1e-4f);
        EXPECT_NEAR(Vec3::dot(body().forward(), c.direction), 1.0f, 1e-4f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
        EXPECT_TRUE(walking());
    }
}

TEST_F(PlayerTest, ReleasingTheStickStopsWalkingInTheSameFrameAndKeepsTheFacing) {
    stick({0, -1});
    frames(10);
    ASSERT_TRUE(walking());
    releaseStick();
    const Vec3 before = body().position();
    frames(1);
    EXPECT_FALSE(walking());
    EXPECT_EQ(body().position(), before);
    EXPECT_NEAR(Vec3::dot(body().forward(), {0, 0, -1}), 1.0f, 1e-5f);
    frames(5);
    EXPECT_EQ(body().position(), before);
}

TEST_F(PlayerTest, BlockedPlayerTurnsWithTheStickButDoesNotMove) {
    player->setCanMove(false);
    const Vec3 before = body().position();
    stick({-1, 0});
    frames(5);
    EXPECT_EQ(body().position(), before);
    EXPECT_NEAR(Vec3::dot(body().forward(), {-1, 0, 0}), 1.0f, 1e-5f);
    EXPECT_TRUE(walking());
    player->setCanMove(true);
    frames(1);
    EXPECT_LT(body().position().x, before.x - 0.05f);
}

// Airborne frames move the player down by the velocity accumulated so far (the gravity x frame
// time of every airborne frame), and landing clears it.
TEST_F(PlayerTest, WalkingOffALedgeFallsByTheAccumulatedVelocityAndLandingClearsIt) {
    box("Ledge", {-2, 1, 0}, {4, 2, 4})->setLayer(GameLayers::Ground);  // top at y = 2, edge at x = 0
    body().setPosition({-1, 2.02f, 0});
    frames(2);
    ASSERT_TRUE(player->isGrounded());
    ASSERT_EQ(player->velocity().y, 0.0f);
    const float gravity = -0.3f;

    stick({1, 0});
    int airborne = 0;
    float lastY = body().position().y;
    for (int i = 0; i < 600 && airborne < 200; ++i) {
        frames(1);
        if (player->isGrounded()) {
            if (airborne > 0) break;  // landed
            EXPECT_EQ(body().position().y, lastY);
            continue;
        }
        ++airborne;
        const float y = body().position().y;
        EXPECT_NEAR(player->velocity().y, gravity * kDt * float(airborne), 1e-5f) << "airborne frame " << airborne;
        if (y > 0.1f) {  // not yet stopped by the floor
            EXPECT_NEAR(y - lastY, player->velocity().y, 1e-4f) << "airborne frame " << airborne;
        }
        lastY = y;
    }
    ASSERT_GT(airborne, 3);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_EQ(player->velocity().y, 0.0f);
    EXPECT_NEAR(body().position().y, 0.0f, 0.06f);
    const float landedY = body().position().y;
    frames(10);
    EXPECT_EQ(player->velocity().y, 0.0f);
    EXPECT_NEAR(body().position().y, landedY, 1e-5f);
}

TEST_F(PlayerTest, DisablePlayerControllerHidesTheJoystickAndStopsTheMovement) {
    stick({1, 0});
    frames(3);
    Vantor::Event<int> e(Events::DISABLE_PLAYER_CONTROLLER, 0);
    dispatcher->dispatch<int>(nullptr, e);
    EXPECT_FALSE(player->canMove());
    EXPECT_FALSE(joystick->gameObject().activeSelf());
    const Vec3 before = body().position();
    frames(5);
    EXPECT_EQ(body().position(), before);
    EXPECT_FALSE(walking());  // a hidden joystick reads as centred
}

TEST_F(PlayerTest, ADisabledPlayerNoLongerListens) {
    player->setEnabled(false);
    Vantor::Event<int> e(Events::DISABLE_PLAYER_CONTROLLER, 0);
    dispatcher->dispatch<int>(nullptr, e);
    EXPECT_TRUE(player->canMove());
    EXPECT_TRUE(joystick->gameObject().activeSelf());
    player->setEnabled(true);
    dispatcher->dispatch<int>(nullptr, e);
    EXPECT_FALSE(player->canMove());
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

// A cube is pushed along the player's facing, also when the player only clips its side (the
// contact normal then points sideways); a body without a grabbable component (a wall, a crate of
// the scenery) is not pushed at all.
TEST_F(PlayerTest, BumpingAGrabbableCubePushesItAlongTheFacingAndOtherBodiesNot) {
    player->getComponent<HandleController>()->setEnabled(false);  // no pick-up, only pushing
    struct Case {
        const char* what;
        bool grabbable;
        float offsetZ;   // of the box from the player's path
        float minPushX;  // least distance pushed along +x
    };
    const Case cases[] = {
        {"cube ahead", true, 0, 1.5f}, {"cube clipped", true, 0.5f, 0.2f}, {"plain box", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::GameObject* target = nullptr;
        const Vec3 at{1.5f, 0.4f, c.offsetZ};
        if (c.grabbable) {
            target = spawn("templates/cube.json", at, nullptr);
            target->transform().setParent(nullptr);
        } else {
            target = box("Box", at, {0.8f, 0.8f, 0.8f}, "Wall", true);
        }
        body().setPosition({0, 0.02f, 0});
        body().setForward({1, 0, 0});
        frames(30);  // both at rest
        const Vec3 start = target->transform().position();
        stick({1, 0});
        frames(60);
        releaseStick();
        frames(30);
        const Vec3 moved = target->transform().position() - start;
        if (c.grabbable) {
            EXPECT_GT(moved.x, c.minPushX);
            EXPECT_NEAR(moved.z, 0.0f, 0.03f);
        } else {
            EXPECT_NEAR(moved.magnitude(), 0.0f, 0.01f);
            EXPECT_LT(body().position().x, start.x - 0.4f);  // it stopped the player instead
        }
        world().destroyImmediate(target);
    }
}

class EggPickupTest : public PlayerTest {
protected:
    struct Spawned {
        Vec3 chick, player, forward;
        host::Transform* chickParent = nullptr;
        host::Transform* follows = nullptr;
        int frame = 0;
    };
    // Listens to the count event and notes where the newest chick is at that moment.
    void watchCount() {
        recorder.listen<int>(Events::SET_EGG_COUNT_TEXT);
        Vantor::EventHandler<int> onCount([this](host::Object*, Vantor::Event<int>&) {
            auto chicks = world().findGameObjectsWithTag("Chick");
            Spawned s;
            s.chick = chicks.back()->transform().position();
            s.chickParent = chicks.back()->transform().parent();
            s.follows = chicks.back()->getComponent<Chick>()->playerTransform();
            s.player = body().position();
            s.forward = body().forward();
            s.frame = world().time().frameCount;
            spawned.push_back(s);
        });
        dispatcher->add<int>(Events::SET_EGG_COUNT_TEXT, Vantor::Dispatcher::_GlobalListener, onCount);
    }
    testing_support::EventRecorder recorder;
    std::vector<Spawned> spawned;
};

TEST_F(EggPickupTest, AnEggBecomesAChickOneUnitBehindThePlayerUnderTheLevel) {
    watchCount();
    host::GameObject* egg = spawn("templates/egg.json", {2, 0.35f, 0.3f});
    host::Ref<host::GameObject> eggRef(egg);
    stick({1, 0});
    for (int i = 0; i < 120 && spawned.empty(); ++i) frames(1);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(eggRef);  // destroyed at the end of the pickup's frame
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"SET_EGG_COUNT_TEXT"});
    EXPECT_EQ(recorder.events()[0].payload, "0");

    const Spawned& s = spawned[0];
    EXPECT_LT(host::Vec3::distance(s.chick, s.player - s.forward), 1e-4f);
    EXPECT_EQ(s.follows, &body());
    EXPECT_EQ(s.chickParent, nullptr);  // made a child of the level only after the count event
    host::GameObject* chick = world().findWithTag("Chick");
    ASSERT_NE(chick, nullptr);
    EXPECT_EQ(chick->transform().parent(), &level->transform());
    // Its world position was kept (it has moved at most one frame's sprint since).
    EXPECT_LT(host::Vec3::distance(chick->transform().position(), s.chick), 5.0f * kDt + 1e-3f);
}

TEST_F(EggPickupTest, TwoEggsTouchedInOneFrameGiveTwoChicksAndTwoCountEvents) {
    watchCount();
    spawn("templates/egg.json", {2, 0.35f, 0.25f});
    spawn("templates/egg.json", {2, 0.35f, -0.25f});
    stick({1, 0});
    for (int i = 0; i < 120 && spawned.empty(); ++i) frames(1);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].frame, spawned[1].frame);
    EXPECT_EQ(recorder.count("SET_EGG_COUNT_TEXT"), 2);
    frames(1);
    EXPECT_EQ(world().findGameObjectsWithTag("Chick").size(), 2u);
    EXPECT_EQ(world().findGameObjectsWithTag("Egg").size(), 0u);
    frames(30);
    EXPECT_EQ(recorder.count("SET_EGG_COUNT_TEXT"), 2);
}

TEST_F(EggPickupTest, OtherTriggersAreIgnored) {
    watchCount();
    host::GameObject* zone = box("Zone", {2, 0.5f, 0}, {1, 1, 1}, "Untagged");
    zone->getComponent<host::Collider>()->setIsTrigger(true);
    stick({1, 0});
    frames(60);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(zone->alive());
}

}  // namespace
