// Guards on the real guard template: the ping-pong patrol with its one-frame pauses at the ends,
// placement on way point 0, the cube turn-back and its cooldown, the catch of the player, the
// freeze on "SET_MOVE_STATE_GUARD", and the path index kept on the path by a turn-back at an end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "game/GameLayers.h"
#include "game/Guard.h"
#include "host/animation/AnimatorController.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/FieldsJson.h"
#include "host/content/ObjectTemplate.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/BehaviourHooks.h"

namespace {

using host::GameObject;
using host::Transform;
using host::Vec3;
using testing_support::EventRecorder;

// A flat ground and one guard patrol from templates/guard.json.
class GuardTest : public testing_support::HeadlessWorld {
protected:
    GuardTest() {
        host::installContentLoader();
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        GameObject* ground = make("Ground");
        ground->setLayer(GameLayers::Ground);
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<host::BoxCollider>()->setSize({200, 1, 200});
        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/guard.json");
        if (tmpl) patrol = world().instantiate(*tmpl, Vec3{0, 0, 0}, host::Quat::identity());
        if (patrol) guardObject = &patrol->transform().find("Guard")->gameObject();
        if (guardObject) guard = guardObject->getComponent<Guard>();
        path = patrol ? patrol->transform().find("Path") : nullptr;
        cube = make("Cube");
        cube->setTag("HandableObject");
        log().clear();
    }
    ~GuardTest() override { _world.reset(); }

    // Replaces the template's way points (before the first frame, which reads them).
    void setPath(const std::vector<Vec3>& points) {
        while (path->childCount() > 0) world().destroyImmediate(&path->getChild(0)->gameObject());
        for (std::size_t i = 0; i < points.size(); ++i)
            make("Point " + std::to_string(i), path)->transform().setLocalPosition(points[i]);
    }
    void setFields(std::string_view json) {
        std::string error;
        ASSERT_TRUE(host::applyFieldsJson(*guard, json, error));
        ASSERT_TRUE(error.empty()) << error;
    }
    // The guard runs into the cube (a grabbable object) this frame.
    void bumpCube(const char* tag = "HandableObject") {
        cube->setTag(tag);
        host::ControllerColliderHit hit;
        hit.controller = guard->controller();
        hit.gameObject = cube;
        hit.transform = &cube->transform();
        host::BehaviourHooks::controllerHit(*guard, hit);
    }
    // Runs frames until the guard heads for `iteration` in `direction`; false after `limit` frames.
    bool runUntil(int iteration, int direction, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (guard->pathIteration() == iteration && guard->pathDirection() == direction) return true;
        }
        return false;
    }
    Vec3 guardPosition() const { return guardObject->transform().position(); }

    GameObject* patrol = nullptr;
    GameObject* guardObject = nullptr;
    Guard* guard = nullptr;
    Transform* path = nullptr;
    GameObject* cube = nullptr;
};

TEST_F(GuardTest, TemplateIsACatchingCharacterBesideItsOwnPath) {
    ASSERT_NE(guard, nullptr) << log().dump();
    EXPECT_EQ(guardObject->tag(), "Guard");
    EXPECT_EQ(guardObject->layer(), GameLayers::Guard);
    EXPECT_NE(guardObject->getComponent<host::CharacterController>(), nullptr);
    EXPECT_NE(guardObject->getComponent<host::AnimatorController>(), nullptr);
    auto* trigger = guardObject->getComponent<host::CapsuleCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // Wider than the controller, so that a player walking into the guard enters it before touching.
    EXPECT_GT(trigger->radius(), guardObject->getComponent<host::CharacterController>()->radius());
    EXPECT_NE(guardObject->transform().find("Body")->gameObject().getComponent<host::SkinnedMeshRenderer>(), nullptr);
    ASSERT_NE(guard->pathParent(), nullptr);
    EXPECT_EQ(guard->pathParent(), path);
    // The way points must not ride along with the guard.
    EXPECT_FALSE(path->isChildOf(guardObject->transform()));
    frames(1);
    EXPECT_EQ(guard->pathCount(), 3);
    EXPECT_TRUE(guard->isGrounded());
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

// Three way points 2 units apart at 0.1 unit per frame: the state after every frame, run-length
// encoded, shows the order 0, 1, 2, 1, 0, 1, ... and the single frame spent reversing at each end.
TEST_F(GuardTest, ThreePointPatrolPingPongsWithOneFramePausesAtTheEnds) {
    ASSERT_NE(guard, nullptr);
    setPath({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    setFields(R"({"_moveSpeed": 6, "_stopDistance": 0.15})");

    struct Run {
        int iteration, direction, frames;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        const int it = guard->pathIteration(), dir = guard->pathDirection();
        if (!runs.empty() && runs.back().iteration == it && runs.back().direction == dir)
            ++runs.back().frames;
        else
            runs.push_back({it, dir, 1});
    }
    ASSERT_GE(runs.size(), 8u);
    const std::pair<int, int> order[] = {{1, 1}, {2, 1}, {2, -1}, {1, -1}, {0, -1}, {0, 1}, {1, 1}, {2, 1}};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(runs[i].iteration, order[i].first) << "run " << i;
        EXPECT_EQ(runs[i].direction, order[i].second) << "run " << i;
    }
    // Reversing at an end takes exactly one frame; walking the 2 units between points about 20.
    EXPECT_EQ(runs[2].frames, 1);
    EXPECT_EQ(runs[5].frames, 1);
    EXPECT_NEAR(runs[3].frames, 20, 2);
    EXPECT_NEAR(guardPosition().y, 1.0f, 0.05f);
}

TEST_F(GuardTest, StartsOnWayPointZeroAtHeightOneWhateverTheHeightOfThePath) {
    ASSERT_NE(guard, nullptr);
    path->setPosition({1, 5, 2});
    setPath({{3, 0, -2}, {3, 0, 6}});
    guardObject->transform().setPosition({-7, 3, 9});
    setFields(R"({"_moveSpeed": 0})");  // stays where it was put
    frames(1);
    EXPECT_NEAR((guardPosition() - Vec3{4, 1, 0}).magnitude(), 0.0f, 0.02f);
    EXPECT_EQ(guard->pathIteration(), 1);  // way point 0 counts as reached in the first step
}

TEST_F(GuardTest, ACubeInTheWayTurnsItBackToTheWayPointItCameFrom) {
    ASSERT_NE(guard, nullptr);
    setPath({{-4, 0, 0}, {4, 0, 0}});
    setFields(R"({"_moveSpeed": 4})");
    cube->setLayer(GameLayers::Handable);
    cube->transform().setPosition({0, 0.5f, 0});
    cube->addComponent<host::BoxCollider>();
    auto* body = cube->addComponent<host::Rigidbody>();
    body->setMass(50);
    body->setFreezeRotation(true);

    float furthest = -10;
    bool turned = false, backHome = false;
    for (int i = 0; i < 240 && !backHome; ++i) {
        frames(1);
        furthest = std::max(furthest, guardPosition().x);
        turned = turned || (guard->pathDirection() == -1 && guard->pathIteration() == 0);
        backHome = turned && guardPosition().x < -3.8f;
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(backHome) << "x = " << guardPosition().x;
    EXPECT_LT(furthest, -0.45f) << "the guard went through the cube";
}

struct CooldownCase {
    const char* name;
    const char* tag;
    std::vector<int> framesBeforeEachBump;
    std::vector<bool> turns;  // whether each bump turned the guard
};
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

// Cooldown 0.5 s; a frame is 1/60 s; the first turn-back is possible after one frame.
const CooldownCase kCooldown[] = {
    {"FirstBumpAfterOneFrameTurns", "HandableObject", {1}, {true}},
    {"SecondBumpWithinTheCooldownIsIgnored", "HandableObject", {1, 10}, {true, false}},
    {"BumpsInTheSameFrameTurnOnce", "HandableObject", {1, 0}, {true, false}},
    {"BumpAfterTheCooldownTurnsAgain", "HandableObject", {1, 31}, {true, true}},
    {"IgnoredBumpsDoNotRestartTheCooldown", "HandableObject", {1, 20, 11}, {true, false, true}},
    {"AWallDoesNotTurnIt", "Wall", {1, 40}, {false, false}},
};

class GuardCooldown : public GuardTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(GuardCooldown, TurnsBackAtMostOncePerCooldown) {
    const CooldownCase& k = GetParam();
    ASSERT_NE(guard, nullptr);
    setPath({{0, 0, 0}, {100, 0, 0}});  // too long to reach an end meanwhile
    setFields(R"({"_moveSpeed": 1, "_collisionTargetTimer": 0.5})");
    for (std::size_t i = 0; i < k.turns.size(); ++i) {
        frames(k.framesBeforeEachBump[i]);
        const int direction = guard->pathDirection();
        bumpCube(k.tag);
        EXPECT_EQ(guard->pathDirection() != direction, k.turns[i]) << "bump " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardCooldown, ::testing::ValuesIn(kCooldown),
                         [](const auto& info) { return std::string(info.param.name); });

// A turn-back steps the index back by the old direction. At an end of the path, while the guard
// reverses there, or on a one-point path, that step would leave the list: it stays on the end.
struct BoundCase {
    const char* name;
    std::vector<Vec3> points;
    int waitIteration, waitDirection;  // the state in which the cube is bumped
    int skipFrames;                    // frames to run first (to pass the start)
    int iterationAfter, directionAfter;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

const BoundCase kBounds[] = {
    {"MidPathHeadsBackToTheLastPoint", {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 2, 1, 0, 1, -1},
    {"ReversingAtTheFarEnd", {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 2, -1, 0, 2, 1},
    {"ReversingAtTheStart", {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 0, 1, 30, 0, -1},
    {"OnePointPathForwards", {{1, 0, 1}}, 0, 1, 3, 0, -1},
    {"OnePointPathBackwards", {{1, 0, 1}}, 0, -1, 3, 0, 1},
};

class GuardPathBound : public GuardTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(GuardPathBound, TurnBackKeepsTheIndexOnThePath) {
    const BoundCase& k = GetParam();
    ASSERT_NE(guard, nullptr);
    setPath(k.points);
    setFields(R"({"_moveSpeed": 6, "_stopDistance": 0.15, "_collisionTargetTimer": 0.1})");
    frames(k.skipFrames);
    ASSERT_TRUE(runUntil(k.waitIteration, k.waitDirection));
    bumpCube();
    EXPECT_EQ(guard->pathIteration(), k.iterationAfter);
    EXPECT_EQ(guard->pathDirection(), k.directionAfter);
    // And the patrol goes on, on the path, through further bumps at every state.
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (i % 7 == 0) bumpCube();
        ASSERT_GE(guard->pathIteration(), 0);
        ASSERT_LT(guard->pathIteration(), guard->pathCount());
        ASSERT_TRUE(guard->pathDirection() == 1 || guard->pathDirection() == -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardPathBound, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

class GuardCatch : public GuardTest {
protected:
    GuardCatch() {
        rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
        rec.listen<host::Object*>(Events::LEVEL_FAILED);
        player = make("Player");
        player->setTag("Player");
        playerCollider = player->addComponent<host::SphereCollider>();
    }
    EventRecorder rec;
    GameObject* player = nullptr;
    host::SphereCollider* playerCollider = nullptr;
};

TEST_F(GuardCatch, PlayerEnteringTheTriggerDisablesThePlayerThenFailsTheLevel) {
    ASSERT_NE(guard, nullptr);
    host::BehaviourHooks::triggerEnter(*guard, *playerCollider);
    using Names = std::vector<std::string>;
    ASSERT_EQ(rec.names(), (Names{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"}));
    EXPECT_EQ(rec.events()[0].payload, "0");
    EXPECT_EQ(rec.events()[1].payload, "Guard");  // the guard component, by its object's name
    EXPECT_EQ(rec.events()[1].sender, guardObject);
    // No memory of the first catch.
    host::BehaviourHooks::triggerEnter(*guard, *playerCollider);
    EXPECT_EQ(rec.names(),
              (Names{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED", "DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"}));
}

TEST_F(GuardCatch, OthersEnteringTheTriggerAreIgnored) {
    ASSERT_NE(guard, nullptr);
    for (const char* tag : {"Chick", "HandableObject", "Untagged", "Guard"}) {
        player->setTag(tag);
        host::BehaviourHooks::triggerEnter(*guard, *playerCollider);
    }
    EXPECT_TRUE(rec.names().empty());
}

// Through the physics step: a player body moved into the patrolling guard's trigger is caught, both
// events arriving in one frame.
TEST_F(GuardCatch, ThePhysicsTriggerCatchesAPlayerInOneFrame) {
    ASSERT_NE(guard, nullptr);
    player->addComponent<host::Rigidbody>()->setIsKinematic(true);
    player->transform().setPosition({0, 1, 8});
    frames(5);
    ASSERT_TRUE(rec.names().empty());
    player->transform().setPosition(guardPosition() + Vec3{0.2f, 0, 0});
    for (int i = 0; i < 5 && rec.names().empty(); ++i) {
        frames(1);
        if (!rec.names().empty()) {
            EXPECT_EQ(rec.names().size(), 2u);
        }
    }
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"}));
}

TEST_F(GuardTest, SetMoveStateFalseFreezesItWhileTheCooldownRuns) {
    ASSERT_NE(guard, nullptr);
    frames(10);
    Vantor::Dispatcher::instance()->dispatch<bool>(nullptr, Vantor::Event<bool>(Events::SET_MOVE_STATE_GUARD, false));
    EXPECT_FALSE(guard->canMove());
    const Vec3 frozenAt = guardPosition();
    const float timer = guard->collisionCurrentTimer();
    frames(60);
    EXPECT_EQ(guardPosition(), frozenAt);
    EXPECT_NEAR(guard->collisionCurrentTimer(), timer + 1.0f, 1e-3f);

    Vantor::Event<bool> resume(Events::SET_MOVE_STATE_GUARD, true);
    Vantor::Dispatcher::instance()->dispatch<bool>(nullptr, resume);
    frames(5);
    EXPECT_NE(guardPosition(), frozenAt);
}

TEST_F(GuardTest, WithoutWayPointsItStandsStillAndSaysSo) {
    ASSERT_NE(guard, nullptr);
    setPath({});
    const Vec3 at = guardPosition();
    frames(10);
    EXPECT_EQ(guardPosition(), at);
    EXPECT_EQ(log().countContaining("has no way points"), 1) << log().dump();
}

TEST_F(GuardTest, ListenerIsRemovedWhenDisabled) {
    ASSERT_NE(guard, nullptr);
    frames(1);
    guard->setEnabled(false);
    Vantor::Event<bool> freeze(Events::SET_MOVE_STATE_GUARD, false);
    Vantor::Dispatcher::instance()->dispatch<bool>(nullptr, freeze);
    EXPECT_TRUE(guard->canMove());
}

}  // namespace
