#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Character = PhysicsFixture;

constexpr float kSkin = 0.02f;  // CharacterDesc default
constexpr float kFeet = 0.02f;  // stands a skin width above the floor

const ControllerHit* hitWith(const MoveResult& r, BodyId body) {
    for (int i = 0; i < r.hitCount; ++i)
        if (r.hits[i].body == body) return &r.hits[i];
    return nullptr;
}

TEST_F(Character, SlidesAlongAWallAndReportsSides) {
    BodyId wall = box({2, 2, 0}, {0.5f, 2, 5}, MotionType::Static, 0, 42);  // face at x = 1.5
    BodyId c = character({0, kFeet, 0});
    MoveResult r = physics.moveCharacter(c, {2, 0, 1});
    Vec3 p = physics.pose(c).position;
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 3e-3f);  // the sweep stops within a few millimetres
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);                 // the blocked part is lost, the part along the wall kept
    EXPECT_NEAR(p.y, kFeet, 1e-4f);
    EXPECT_EQ(r.flags, CollisionSides);
    const ControllerHit* hit = hitWith(r, wall);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(r.hitCount, 1);
    EXPECT_EQ(hit->userData, 42u);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.5f, 2e-3f);
    EXPECT_NEAR(hit->moveDirection.x, 2 / std::sqrt(5.0f), 1e-4f);
    EXPECT_NEAR(hit->moveLength, (1.5f - 0.5f - kSkin) * std::sqrt(5.0f) / 2, 5e-3f);
    EXPECT_FALSE(physics.isGrounded(c));
}

TEST_F(Character, StopsInACornerWithoutJitter) {
    box({2, 2, 0}, {0.5f, 2, 5});
    box({0, 2, 2}, {5, 2, 0.5f});
    BodyId c = character({0, kFeet, 0});
    for (int i = 0; i < 20; ++i) physics.moveCharacter(c, {0.2f, 0, 0.2f});
    Vec3 settled = physics.pose(c).position;
    for (int i = 0; i < 5; ++i) {
        physics.moveCharacter(c, {0.2f, 0, 0.2f});
        EXPECT_NEAR((physics.pose(c).position - settled).magnitude(), 0.0f, 1e-4f);
    }
    for (float v : {settled.x, settled.z}) {
        EXPECT_LE(v, 1.0f - kSkin + 1e-3f);
        EXPECT_GE(v, 1.0f - kSkin - 1e-2f);
    }
}

TEST_F(Character, LandsOnTheFloorAndReportsBelow) {
    BodyId c = character({0, 0.5f, 0});
    MoveResult r = physics.moveCharacter(c, {0, -1, 0});
    EXPECT_EQ(r.flags, CollisionBelow);
    EXPECT_TRUE(physics.isGrounded(c));
    ASSERT_NE(hitWith(r, floor), nullptr);
    EXPECT_NEAR(hitWith(r, floor)->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(physics.pose(c).position.y, kSkin, 2e-3f);
    EXPECT_NEAR(r.moved.y, kSkin - 0.5f, 2e-3f);
    // Walking on afterwards touches nothing: the floor is slid along, not hit.
    r = physics.moveCharacter(c, {1, 0, 0});
    EXPECT_EQ(r.flags, CollisionNone);
    EXPECT_EQ(r.hitCount, 0);
    EXPECT_FALSE(physics.isGrounded(c));
}

TEST_F(Character, HeadAgainstACeilingReportsAbove) {
    box({0, 3, 0}, {2, 0.5f, 2});  // underside at 2.5
    BodyId c = character({0, kFeet, 0});
    MoveResult r = physics.moveCharacter(c, {0, 1, 0});
    EXPECT_EQ(r.flags, CollisionAbove);
    EXPECT_NEAR(physics.pose(c).position.y, 0.5f - kSkin, 2e-3f);
}

TEST_F(Character, WalksOffALedgeAndFallsUnderGravity) {
    BodyId ledge = box({-2, 0.5f, 0}, {2, 0.5f, 2});  // top at 1, edge at x = 0
    BodyId c = character({-0.6f, 1 + kFeet, 0});
    physics.moveCharacter(c, {1.5f, 0, 0});
    EXPECT_NEAR(physics.pose(c).position.y, 1 + kFeet, 1e-4f);  // horizontal moves keep the height
    // The gravity rule of the walking characters: accumulate velocity, move by it while airborne.
    float vy = 0;
    bool landed = false;
    int frames = 0;
    for (; frames < 200 && !landed; ++frames) {
        vy += -9.81f * kStep;
        landed = physics.moveCharacter(c, {0, vy * kStep, 0}).has(CollisionBelow);
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(frames, 5);
    EXPECT_NEAR(physics.pose(c).position.y, kSkin, 2e-3f);
    EXPECT_NEAR(physics.pose(c).position.x, 0.9f, 1e-3f);
    EXPECT_FALSE(hitWith(physics.moveCharacter(c, {0, -0.1f, 0}), ledge));
}

struct ObstacleCase {
    const char* name;
    float ledgeHeight;  // box from the floor up to this height, face at x = 1
    float rampDegrees;  // or, when > 0, a ramp rising towards +x
    bool passes;        // the character gets past x = 1.5
};
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class CharacterObstacle : public PhysicsFixture, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(CharacterObstacle, ClimbsOnlyLowLedgesAndGentleSlopes) {
    const ObstacleCase& k = GetParam();
    if (k.rampDegrees > 0) {
        BodyDesc d;
        d.shape = ShapeDesc::box({3, 0.5f, 2});
        // Rotated about z so that the top face rises towards +x, starting near x = 1.
        d.rotation = Quat::euler(0, 0, k.rampDegrees);
        float a = k.rampDegrees * kDeg2Rad;
        d.position =
            Vec3{1, 0, 0} + Vec3{3 * std::cos(a), 3 * std::sin(a), 0} + Vec3{std::sin(a), -std::cos(a), 0} * 0.5f;
        physics.createBody(d);
    } else {
        box({2, k.ledgeHeight / 2, 0}, {1, k.ledgeHeight / 2, 2});
    }
    BodyId c = character({0, kFeet, 0});
    float vy = 0;
    for (int i = 0; i < 100; ++i) {
        physics.moveCharacter(c, {0.05f, 0, 0});
        // Gravity as the game applies it, so that a climbed step is stood on.
        vy = physics.isGrounded(c) ? 0 : vy - 9.81f * kStep;
        if (!physics.isGrounded(c)) physics.moveCharacter(c, {0, std::min(vy * kStep, -0.01f), 0});
    }
    EXPECT_EQ(physics.pose(c).position.x > 1.5f, k.passes) << k.name << " x=" << physics.pose(c).position.x;
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterObstacle,
                         ::testing::Values(ObstacleCase{"Ledge20cm", 0.2f, 0, true},
                                           ObstacleCase{"Ledge35cm", 0.35f, 0, false},
                                           ObstacleCase{"Ledge60cm", 0.6f, 0, false},
                                           ObstacleCase{"Ramp30", 0, 30, true}, ObstacleCase{"Ramp60", 0, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Character, SolidBodiesBlockButTriggersDoNot) {
    BodyId other = character({1.5f, kFeet, 0});
    BodyId cube = box({-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, MotionType::Dynamic);
    BodyId volume = trigger({0, 1, 2}, {1, 1, 0.2f});
    BodyId c = character({0, kFeet, 0});

    MoveResult r = physics.moveCharacter(c, {2, 0, 0});
    ASSERT_NE(hitWith(r, other), nullptr);
    EXPECT_NEAR(physics.pose(c).position.x, 1.5f - 1 - kSkin, 2e-3f);

    physics.setPose(c, {0, kFeet, 0}, Quat::identity());
    r = physics.moveCharacter(c, {-2, 0, 0});
    ASSERT_NE(hitWith(r, cube), nullptr);  // the owner pushes cubes; the move does not
    EXPECT_NEAR(physics.pose(cube).position.x, -2.0f, 1e-6f);

    physics.setPose(c, {0, kFeet, 0}, Quat::identity());
    r = physics.moveCharacter(c, {0, 0, 4});
    EXPECT_EQ(hitWith(r, volume), nullptr);
    EXPECT_NEAR(physics.pose(c).position.z, 4.0f, 1e-4f);
}

TEST_F(Character, DisabledCharacterCanBePlacedInsideAWall) {
    BodyId wall = box({3, 2, 0}, {1, 2, 5});  // x from 2 to 4
    BodyId c = character({0, kFeet, 0});
    physics.setEnabled(c, false);
    physics.setPose(c, {3, kFeet, 0}, Quat::euler(0, 90, 0));
    EXPECT_NEAR((physics.pose(c).position - Vec3{3, kFeet, 0}).magnitude(), 0.0f, 1e-6f);
    EXPECT_EQ(physics.moveCharacter(c, {1, 0, 0}).moved, Vec3{});  // disabled: no move
    // Out of the world: neither queries nor the wall's contacts see it.
    EXPECT_TRUE(physics.overlapSphere({3, 1, 0}, 0.3f) == std::vector<BodyId>{wall});
    steps(2);
    EXPECT_TRUE(physics.contacts().empty());

    // Enabled again inside the wall, its next move first pushes it out.
    physics.setEnabled(c, true);
    physics.setPose(c, {2.3f, kFeet, 0}, Quat::identity());
    physics.moveCharacter(c, {-0.01f, 0, 0});
    EXPECT_LE(physics.pose(c).position.x, 2 - 0.5f + 1e-3f);
}

// A move gathers the colliders near it once and its sweeps and push-outs pick from them: what
// changed between two moves, and where a push-out takes the capsule beyond the move's reach, must
// still be met.
TEST_F(Character, MeetsWhatChangedSinceItsLastMove) {
    BodyId c = character({0, kFeet, 0});
    physics.moveCharacter(c, {0.1f, 0, 0});
    BodyId late = box({1.3f, 1, 0}, {0.2f, 1, 1});  // face at x = 1.1, made after the first move
    MoveResult r = physics.moveCharacter(c, {1, 0, 0});
    ASSERT_NE(hitWith(r, late), nullptr);
    EXPECT_NEAR(physics.pose(c).position.x, 1.1f - 0.5f - kSkin, 3e-3f);

    // Moved out of the way between two moves: no longer met.
    physics.setPose(late, {1.3f, 1, 5}, Quat::identity());
    r = physics.moveCharacter(c, {1, 0, 0});
    EXPECT_EQ(hitWith(r, late), nullptr);
    EXPECT_NEAR(physics.pose(c).position.x, 1.1f - 0.5f - kSkin + 1, 3e-3f);
}

TEST_F(Character, SweepsOnFromWhereAPushOutLeftIt) {
    box({0, 2, -1}, {2, 2, 0.5f});                     // face at z = -0.5
    BodyId beyond = box({0, 2, 0.75f}, {2, 2, 0.2f});  // face at z = 0.55
    BodyId c = character({0, kFeet, -0.3f});           // 0.3 m deep into the first wall
    MoveResult r = physics.moveCharacter(c, {0, 0, 0.05f});
    // Pushed out to z = 0, beyond where the short move alone would look: the next wall is met.
    ASSERT_NE(hitWith(r, beyond), nullptr);
    EXPECT_NEAR(physics.pose(c).position.z, 0.55f - 0.5f - kSkin, 3e-3f);
}

// Capsules of one shape met by one sweep, one of them a capsule body and a character at the very
// same place (a chick's collider and controller): each is cast where it stands.
struct CapsuleRow {
    const char* name;
    float pair, lone;  // x of the pair and of the lone capsule
    bool loneMadeFirst;
};

class CharacterPastCapsules : public PhysicsFixture, public ::testing::WithParamInterface<CapsuleRow> {};

TEST_P(CharacterPastCapsules, StopsAtTheNearest) {
    const CapsuleRow& row = GetParam();
    BodyId lone = row.loneMadeFirst ? character({row.lone, kFeet, 0}) : BodyId{};
    BodyDesc d;
    d.shape = ShapeDesc::capsule(0.5f, 2.0f);
    d.motion = MotionType::Kinematic;
    d.position = {row.pair, 1 + kFeet, 0};
    BodyId body = physics.createBody(d);
    BodyId twin = character({row.pair, kFeet, 0});
    if (!row.loneMadeFirst) lone = character({row.lone, kFeet, 0});
    BodyId c = character({0, kFeet, 0});
    MoveResult r = physics.moveCharacter(c, {6, 0, 0});
    const bool pairNearer = row.pair < row.lone;
    EXPECT_NEAR(physics.pose(c).position.x, std::min(row.pair, row.lone) - 1 - kSkin, 3e-3f);
    EXPECT_EQ(hitWith(r, lone) != nullptr, !pairNearer);
    EXPECT_EQ(hitWith(r, body) != nullptr || hitWith(r, twin) != nullptr, pairNearer);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterPastCapsules,
                         ::testing::Values(CapsuleRow{"PairNearer", 2.0f, 3.5f, false},
                                           CapsuleRow{"LoneNearer", 3.5f, 2.0f, false},
                                           CapsuleRow{"PairNearerLoneMadeFirst", 2.0f, 3.5f, true},
                                           CapsuleRow{"LoneNearerAndMadeFirst", 3.5f, 2.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sweeps leave out the colliders they stay clear of all along; what they reach anywhere along a
// long or a falling sweep is still met.
struct SweepRow {
    const char* name;
    Vec3 boxCentre;
    float yaw;  // degrees
    Vec3 half;
    Vec3 move;
    bool hits;
};

class CharacterSweepPast : public PhysicsFixture, public ::testing::WithParamInterface<SweepRow> {};

TEST_P(CharacterSweepPast, MeetsOnlyWhatItReaches) {
    const SweepRow& row = GetParam();
    BodyDesc d;
    d.shape = ShapeDesc::box(row.half);
    d.position = row.boxCentre;
    d.rotation = Quat::euler(0, row.yaw, 0);
    BodyId box = physics.createBody(d);
    BodyId c = character({0, 1, 0});  // feet a metre above the floor
    const MoveResult r = physics.moveCharacter(c, row.move);
    EXPECT_EQ(hitWith(r, box) != nullptr, row.hits);
    const float travelled = (physics.pose(c).position - Vec3{0, 1, 0}).magnitude();
    if (row.hits)
        EXPECT_LT(travelled, row.move.magnitude() - 0.1f);
    else
        EXPECT_NEAR(travelled, row.move.magnitude(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterSweepPast,
                         ::testing::Values(
                             // A corner at x = 3.5 met only near the end of a 5 m sweep.
                             SweepRow{"FarCornerAtTheEnd", {4.2071f, 2, 0}, 45, {0.5f, 1, 0.5f}, {5, 0, 0}, true},
                             SweepRow{"FarCornerNotReached", {4.2071f, 2, 0}, 45, {0.5f, 1, 0.5f}, {2.9f, 0, 0}, false},
                             // Beside the path, its bounds over the path's but its faces 3 cm clear of the capsule.
                             SweepRow{"TurnedBoxBeside", {2, 2, 1.2371f}, 45, {0.5f, 1, 0.5f}, {4, 0, 0}, false},
                             SweepRow{"TurnedBoxGrazed", {2, 2, 1.1571f}, 45, {0.5f, 1, 0.5f}, {4, 0, 0}, true},
                             // A long fall met half a metre down by a low block on the floor.
                             SweepRow{"FallOntoABlock", {0, 0.25f, 0}, 0, {1, 0.25f, 1}, {0, -8, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
