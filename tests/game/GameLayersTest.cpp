// The game's layer names, layer masks written as names, and the actor templates that use them.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "PlayerFixture.h"
#include "game/Chick.h"
#include "game/Egg.h"
#include "game/GameLayers.h"
#include "game/HandableCube.h"
#include "game/HandleController.h"
#include "game/Player.h"
#include "host/animation/AnimatorController.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/LayerTable.h"
#include "host/scene/World.h"

namespace {

TEST(GameLayersTest, NamesTheLayersAndBuildsMasksFromNames) {
    // Each pair is looked up in both directions, name to index and index to name.
    const std::pair<int, const char*> layers[] = {{6, "Ground"}, {7, "Player"},    {8, "Obstacle"}, {9, "Guard"},
                                                  {10, "Chick"}, {11, "Handable"}, {12, "Wall"}};
    for (auto [index, name] : layers) {
        EXPECT_EQ(host::World::nameToLayer(name), index) << name;
        EXPECT_EQ(host::World::layerToName(index), name);
    }
    EXPECT_EQ(layerMaskOf({"Ground", "Wall"}), host::layerBit(6) | host::layerBit(12));
    // An unknown name adds no bit and leaves the bits of the other names intact.
    EXPECT_EQ(layerMaskOf({"Ground", "No such layer"}), host::layerBit(6));
    EXPECT_EQ(layerMaskOf({}), 0u);
}

// The kept bits follow both the names written in content and the names of the table's layers.
TEST(GameLayersTest, CachedMasksFollowTheirNamesAndTheLayersNames) {
    host::LayerTable layers;
    layers.setName(6, "Ground");
    layers.setName(12, "Wall");
    // One instance serves all the calls below; a new one for each call would have nothing kept
    // that could go stale.
    CachedLayerMask cached;
    LayerNames names{"Ground"};
    EXPECT_EQ(cached.of(names, layers), host::layerBit(6));
    EXPECT_EQ(cached.of(names, layers), host::layerBit(6)) << "asked again";
    // The list grows in place, so the same vector object now has other contents: the cache has to
    // notice the names, not just the object.
    names.push_back("Wall");
    EXPECT_EQ(cached.of(names, layers), host::layerBit(6) | host::layerBit(12));
    names = {"Wall"};
    EXPECT_EQ(cached.of(names, layers), host::layerBit(12));
    layers.setName(13, "Wall");  // takes the name away from layer 12
    // The name list is unchanged since the last call; only the table differs, and the bit moves
    // from 12 to 13.
    EXPECT_EQ(cached.of(names, layers), host::layerBit(13));
    // Again the names stay the same, but the answer must come from the table passed in: bit 3, not
    // the 13 kept from `layers`.
    host::LayerTable other;
    other.setName(3, "Wall");
    EXPECT_EQ(cached.of(names, other), host::layerBit(3)) << "another table";
}

class ActorTemplates : public game_test::PlayerFixture {};

// A plain function for each component type, so that has<T> can be stored as a pointer in
// Case::parts.
template <class T> bool has(host::GameObject* go) { return go->getComponent<T>() != nullptr; }

TEST_F(ActorTemplates, BuildWithoutErrorsWithTheirTagsLayersAndParts) {
    struct Case {
        const char* path;
        const char* tag;
        int layer;
        std::vector<bool (*)(host::GameObject*)> parts;
    };
    const Case cases[] = {
        {"templates/player.json",
         "Player",
         GameLayers::Player,
         {has<Player>, has<HandleController>, has<host::CharacterController>, has<host::AnimatorController>}},
        {"templates/chick.json",
         "Chick",
         GameLayers::Chick,
         {has<Chick>, has<host::CapsuleCollider>, has<host::Rigidbody>, has<host::CharacterController>,
          has<host::AnimatorController>}},
        {"templates/egg.json", "Egg", 0, {has<Egg>, has<host::SphereCollider>}},
        {"templates/cube.json",
         "HandableObject",
         GameLayers::Handable,
         {has<HandableCube>, has<host::BoxCollider>, has<host::Rigidbody>}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host::GameObject* go = spawn(c.path, {0, 3, 0});
        // ASSERT, since every check below dereferences the object.
        ASSERT_NE(go, nullptr);
        // The log is not cleared between rows, so an error from one template also fails the rows
        // after it; the first path reported is the one to look at.
        EXPECT_EQ(log().errors(), 0) << log().dump();
        EXPECT_EQ(go->tag(), c.tag);
        EXPECT_EQ(go->layer(), c.layer);
        // Parts count from 0 in the order of the row: "part 2" of the chick is its Rigidbody.
        for (std::size_t i = 0; i < c.parts.size(); ++i) EXPECT_TRUE(c.parts[i](go)) << "part " << i;
        EXPECT_NE(go->transform().find("Body"), nullptr);
        // Removed at once, because the next template is spawned at the same position.
        world().destroyImmediate(go);
    }
    // Frames after the last removal bring out errors that show up only when the world runs on.
    frames(2);
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

TEST_F(ActorTemplates, TheEggIsATriggerTheChickIsKinematicAndTheTimerStartsHidden) {
    host::GameObject* egg = spawn("templates/egg.json", {0, 0.35f, 3});
    EXPECT_TRUE(egg->getComponent<host::SphereCollider>()->isTrigger());
    host::GameObject* chick = spawn("templates/chick.json", {3, 0, 0});
    EXPECT_TRUE(chick->getComponent<host::Rigidbody>()->isKinematic());
    // Egg, chick and player stand three units apart along x, at 0, 3 and -3, which keeps them out
    // of each other's way.
    Player* player = spawnPlayer({-3, 0.02f, 0});
    // The trigger and kinematic flags above are read straight after spawning; the hidden timer and
    // the grounded states are read after a first frame.
    frames(1);
    EXPECT_FALSE(player->transform().find("Handle Timer")->gameObject().activeSelf());
    EXPECT_TRUE(player->isGrounded());
    EXPECT_TRUE(chick->getComponent<Chick>()->isGrounded());
}

}  // namespace
