/*
 * Checks layer names, masks and the collision matrix, first on a bare PhysicsLayers table and then
 * through a stepped PhysicsWorld. The second test switches layer pairs off, lets bodies fall and
 * characters walk, then switches one pair back on. Its moves build on each other, since the last
 * starts where an earlier one ended.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(PhysicsLayers, NamesMasksAndMatrix) {
    testing_support::LogCapture log;
    PhysicsLayers layers;
    EXPECT_EQ(layers.index("Default"), 0);
    layers.setName(8, "Ground");
    layers.setName(9, "Handable");
    EXPECT_EQ(layers.index("Ground"), 8);
    EXPECT_EQ(layers.index(""), -1);
    // A name that no layer bears adds no bit to the mask.
    EXPECT_EQ(layers.mask({"Ground", "Handable", "Nope"}), layerBit(8) | layerBit(9));
    layers.setName(10, "Ground");  // a name belongs to one layer
    EXPECT_EQ(layers.index("Ground"), 10);
    EXPECT_EQ(layers.name(8), "");

    EXPECT_TRUE(layers.collides(3, 31));
    // Set as (31, 3) but read both ways round: one call switches the pair off for both layers.
    layers.setCollision(31, 3, false);
    EXPECT_FALSE(layers.collides(3, 31));
    EXPECT_FALSE(layers.collides(31, 3));
    EXPECT_EQ(layers.collisionMask(3), kAllLayers & ~layerBit(31));
    layers.setCollision(3, 32, false);  // out of range: logged, nothing changes
    EXPECT_EQ(log.countContaining("outside 0..31"), 1);
    EXPECT_EQ(layers.collisionMask(3), kAllLayers & ~layerBit(31));
}

using LayerMatrix = PhysicsFixture;

TEST_F(LayerMatrix, SeparatedLayersPassThroughEachOther) {
    physics.setLayerName(1, "Ghosts");
    physics.setLayerName(2, "Walls");
    EXPECT_EQ(physics.layerMask({"Ghosts", "Walls"}), layerBit(1) | layerBit(2));
    // Layer 0 is the floor's, so bodies on layer 1 fall through it.
    physics.setLayerCollision(physics.layerIndex("Ghosts"), 0, false);
    physics.setLayerCollision(1, 2, false);

    BodyId sinker = box({0, 2, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 1);
    BodyId lander = box({-3, 2, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic, 2);
    BodyId wall = box({0, 1, 3}, {5, 1, 0.5f}, MotionType::Static, 2);
    BodyId walker = character({-1.5f, 0.02f, 0}, 1);
    BodyId blocked = character({3, 0.02f, 0}, 0);

    // 60 steps of 0.02 s give 1.2 s of falling; the lander, 0.5 m in half height, comes to rest
    // with its centre at y = 0.5.
    steps(60);
    EXPECT_LT(physics.pose(sinker).position.y, -1.0f);
    EXPECT_NEAR(physics.pose(lander).position.y, 0.5f, 0.02f);
    for (const ContactEvent& e : physics.contacts()) EXPECT_NE(e.b, sinker);

    // The wall fills z = 2.5 to 3.5 across the walker's path, so reaching z = 5 means it went
    // right through.
    MoveResult through = physics.moveCharacter(walker, {0, 0, 5});
    EXPECT_EQ(through.hitCount, 0);
    EXPECT_NEAR(physics.pose(walker).position.z, 5.0f, 1e-4f);
    MoveResult stopped = physics.moveCharacter(blocked, {0, 0, 5});
    ASSERT_EQ(stopped.hitCount, 1);
    EXPECT_EQ(stopped.hits[0].body, wall);

    // Queries select layers by their own mask, whatever the matrix says.
    auto hit = physics.raycast({0, 1, -5}, {0, 0, 1}, 20, layerBit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);

    // Joining the layers again makes the wall solid for the walker.
    physics.setLayerCollision(1, 2, true);
    // The walker now stands behind the wall at z = 5, so walking back meets the far face at z =
    // 3.5.
    MoveResult back = physics.moveCharacter(walker, {0, 0, -5});
    ASSERT_EQ(back.hitCount, 1);
    EXPECT_EQ(back.hits[0].body, wall);
}

}  // namespace
}  // namespace physics_test
