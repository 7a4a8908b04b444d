// The levels' scenery: the gate's lamp flickers, and every level stands on generated hills
// whose collider lies where they are drawn, beyond the walls and under the floor.
#include <gtest/gtest.h>

#include <set>

#include "GameSession.h"
#include "host/graphics/Light.h"
#include "host/graphics/MeshFilter.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/animation/AnimatorController.h"
#include "util/AnimatorComponent.h"
#include "util/LightFlicker.h"
#include "util/TerrainGenerator.h"

namespace levels {
namespace {

TEST(LevelDressing, TheGateLampFlickersOverFrames) {
    GameSession game({.savedLevel = 1});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step(2);
    host::GameObject* lamp = game.findInLevel("Lamp");
    ASSERT_NE(lamp, nullptr);
    auto* light = lamp->getComponent<host::Light>();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(lamp->getComponent<Vantor::LightFlicker>(), nullptr);
    std::set<float> seen;
    for (int i = 0; i < 180; ++i) {
        game.step(1);
        EXPECT_GE(light->intensity(), 0.8f - 1e-5f);  // half of 1.6
        EXPECT_LE(light->intensity(), 1.6f + 1e-5f);
        seen.insert(light->intensity());
    }
    EXPECT_GT(seen.size(), 60u);
    EXPECT_GT(*seen.rbegin() - *seen.begin(), 0.05f);
}

TEST(LevelDressing, CharactersWalkThroughTheirAnimatorComponents) {
    GameSession game({.savedLevel = 3, .autoplay = true});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step(2);
    Player* player = game.player();
    ASSERT_NE(player, nullptr);
    auto* wrapper = player->getComponent<Vantor::AnimatorComponent>();
    ASSERT_NE(wrapper, nullptr);
    host::AnimatorController* controller = player->getComponent<host::AnimatorController>();
    EXPECT_EQ(wrapper->animator(), controller);
    host::GameObject* guard = game.findInLevel("Guard");
    ASSERT_NE(guard, nullptr);
    auto* guardWrapper = guard->getComponent<Vantor::AnimatorComponent>();
    ASSERT_NE(guardWrapper, nullptr);
    EXPECT_EQ(guardWrapper->animator(), guard->getComponent<host::AnimatorController>());

    // The solution walks the player: its body walks, and stops when the stick rests.
    ASSERT_TRUE(game.stepUntil([&] { return controller->getBool("isWalking"); }, 300));
    game.step(20);
    EXPECT_GT(controller->motion().walkWeight(), 0.5f);
    ASSERT_TRUE(game.stepUntil([&] { return !controller->getBool("isWalking"); }, 1200));
}

class HillsTest : public testing::TestWithParam<int> {};

TEST_P(HillsTest, TheHillsCollideAsDrawnAndStayOutOfPlay) {
    GameSession game({.savedLevel = GetParam()});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step(3);
    host::GameObject* hills = game.findInLevel("Hills");
    ASSERT_NE(hills, nullptr);
    ASSERT_NE(hills->getComponent<Vantor::TerrainGenerator>(), nullptr);
    const host::MeshData* mesh = hills->getComponent<host::MeshFilter>()->customMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 41u * 49u);
    float lift = hills->transform().position().y;
    float highest = -100.0f;
    int probed = 0;
    for (const host::Vec3& v : mesh->positions) {
        highest = std::max(highest, v.y + lift);
        bool insideArena = std::abs(v.x) < 7.0f && std::abs(v.z) < 11.0f;
        if (insideArena) {
            EXPECT_LT(v.y + lift, -1.1f + 1e-4f) << v.x << ", " << v.z;  // under the plinth
            continue;
        }
        // A ray straight down onto every fourth vertex beyond the walls meets the hills at it.
        if ((probed++ % 4) != 0 || std::abs(v.x) > 39 || std::abs(v.z) > 47) continue;
        auto hit = host::Physics::raycast({v.x, 30, v.z}, {0, -1, 0}, 60.0f);
        ASSERT_TRUE(hit.has_value()) << v.x << ", " << v.z;
        EXPECT_EQ(&hit->collider->gameObject(), hills);
        EXPECT_NEAR(hit->point.y, v.y + lift, 1e-3f) << v.x << ", " << v.z;
    }
    EXPECT_GT(highest, 4.0f);  // hills, not a floor
    // In the arena a ray meets the floor (or what stands on it), never the hills.
    for (float x : {-5.5f, 0.3f, 5.5f}) {
        auto inside = host::Physics::raycast({x, 30, -9.5f}, {0, -1, 0}, 60.0f);
        ASSERT_TRUE(inside.has_value());
        EXPECT_NE(&inside->collider->gameObject(), hills);
        EXPECT_GE(inside->point.y, -1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HillsTest, testing::Range(1, 13),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace levels
