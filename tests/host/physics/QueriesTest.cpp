#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Along +x from the origin at height 1: a trigger at 2, a box on layer 3 at 4, a box at 6, a
// character at 8. The floor (layer 0) lies under everything.
class Queries : public PhysicsFixture {
protected:
    Queries() {
        volume = trigger({2, 1, 0}, {0.25f, 0.25f, 0.25f}, 20);
        onLayer3 = box({4, 1, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Static, 3, 40);
        plain = box({6, 1, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Dynamic, 0, 60);
        physics.setGravityEnabled(plain, false);
        guy = character({8, 0.02f, 0});
    }
    BodyId volume, onLayer3, plain, guy;
};

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggers triggers;
    int expected;    // 0 none, 1 trigger, 3 layer-3 box, 6 plain box, 8 character, -1 floor
    float distance;  // when hit
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

const RayCase kRays[] = {
    {"ClosestSolidSkipsTrigger", {0, 1, 0}, {1, 0, 0}, 20, kAllLayers, QueryTriggers::Ignore, 3, 3.75f},
    {"TriggerWhenAsked", {0, 1, 0}, {1, 0, 0}, 20, kAllLayers, QueryTriggers::Collide, 1, 1.75f},
    {"MaskSkipsLayer3", {0, 1, 0}, {1, 0, 0}, 20, layerBit(0), QueryTriggers::Ignore, 6, 5.75f},
    {"TooShort", {0, 1, 0}, {1, 0, 0}, 3.7f, kAllLayers, QueryTriggers::Ignore, 0, 0},
    {"DirectionNeedNotBeUnit", {0, 1, 0}, {10, 0, 0}, 4, kAllLayers, QueryTriggers::Ignore, 3, 3.75f},
    {"HitsCharacters", {8, 5, 0}, {0, -1, 0}, 10, kAllLayers, QueryTriggers::Ignore, 8, 2.98f},
    {"StartingInsideIgnoresThatCollider", {6, 1, 0}, {1, 0, 0}, 20, kAllLayers, QueryTriggers::Ignore, 8, 1.5f},
    {"Floor", {0, 1, 0}, {0, -1, 0}, 5, kAllLayers, QueryTriggers::Ignore, -1, 1.0f},
    {"EmptyMask", {0, 1, 0}, {0, -1, 0}, 5, 0u, QueryTriggers::Collide, 0, 0},
    {"ZeroDirection", {0, 1, 0}, {0, 0, 0}, 5, kAllLayers, QueryTriggers::Ignore, 0, 0},
};

class RayQueries : public Queries, public ::testing::WithParamInterface<RayCase> {
protected:
    BodyId expected(int which) const {
        switch (which) {
            case 1:
                return volume;
            case 3:
                return onLayer3;
            case 6:
                return plain;
            case 8:
                return guy;
            case -1:
                return floor;
        }
        return {};
    }
};

TEST_P(RayQueries, FirstHitHonoursMaskDistanceAndTriggers) {
    const RayCase& k = GetParam();
    auto hit = physics.raycast(k.origin, k.direction, k.maxDistance, k.mask, k.triggers);
    ASSERT_EQ(hit.has_value(), k.expected != 0) << (hit ? hit->body.index : 999);
    if (!hit) return;
    EXPECT_EQ(hit->body, expected(k.expected));
    EXPECT_NEAR(hit->distance, k.distance, 2e-3f);
    EXPECT_NEAR((hit->point - k.origin).magnitude(), k.distance, 2e-3f);
    EXPECT_NEAR(Vec3::dot(hit->normal, k.direction.normalized()), -1.0f, 1e-3f);
    EXPECT_EQ(hit->userData, physics.userData(hit->body));
}

INSTANTIATE_TEST_SUITE_P(Cases, RayQueries, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RayHit> hits;
    ASSERT_EQ(physics.raycastAll({0, 1, 0}, {1, 0, 0}, 20, hits, kAllLayers, QueryTriggers::Collide), 4u);
    EXPECT_EQ(hits[0].body, volume);
    EXPECT_EQ(hits[1].body, onLayer3);
    EXPECT_EQ(hits[2].body, plain);
    EXPECT_EQ(hits[3].body, guy);
    EXPECT_NEAR(hits[3].distance, 7.5f, 2e-3f);
    EXPECT_EQ(physics.raycastAll({0, 1, 0}, {1, 0, 0}, 5, hits, layerBit(3)), 1u);
}

struct SphereCase {
    const char* name;
    Vec3 centre;
    float radius;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<int> expected;  // as in RayCase, by ascending body index
};
void PrintTo(const SphereCase& c, std::ostream* os) { *os << c.name; }

class SphereQueries : public Queries, public ::testing::WithParamInterface<SphereCase> {
protected:
    BodyId which(int w) const { return w == 1 ? volume : w == 3 ? onLayer3 : w == 6 ? plain : w == 8 ? guy : floor; }
};

TEST_P(SphereQueries, OverlapAndCheckAgree) {
    const SphereCase& k = GetParam();
    std::vector<BodyId> want;
    for (int w : k.expected) want.push_back(which(w));
    std::sort(want.begin(), want.end(), [](BodyId a, BodyId b) { return a.index < b.index; });
    EXPECT_EQ(physics.overlapSphere(k.centre, k.radius, k.mask, k.triggers), want);
    EXPECT_EQ(physics.checkSphere(k.centre, k.radius, k.mask, k.triggers), !want.empty());
}

const SphereCase kSpheres[] = {
    {"Nothing", {0, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Ignore, {}},
    {"TriggerIgnored", {2, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Ignore, {}},
    {"TriggerAsked", {2, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Collide, {1}},
    {"JustShortOfTheBox", {3.4f, 1, 0}, 0.34f, kAllLayers, QueryTriggers::Ignore, {}},
    {"TouchesTheBox", {3.4f, 1, 0}, 0.36f, kAllLayers, QueryTriggers::Ignore, {3}},
    {"FeetProbeOnTheFloor", {0, 0.1f, 0}, 0.2f, layerBit(0), QueryTriggers::Ignore, {-1}},
    {"Wide", {5, 1.6f, 0}, 1.5f, kAllLayers, QueryTriggers::Collide, {3, 6}},
    {"WideMasked", {5, 1.6f, 0}, 1.5f, layerBit(3), QueryTriggers::Collide, {3}},
    {"WideWithTheFloor", {5, 1, 0}, 1.5f, kAllLayers, QueryTriggers::Ignore, {-1, 3, 6}},
    {"Character", {8.6f, 1, 0}, 0.2f, kAllLayers, QueryTriggers::Ignore, {8}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SphereQueries, ::testing::ValuesIn(kSpheres),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, SphereCastFindsTheFirstColliderOnItsPath) {
    // Passes above the layer-3 box by 0.1 m at radius 0.2, so only a wider sphere meets it.
    auto thin = physics.sphereCast({0, 1.45f, 0}, 0.1f, {1, 0, 0}, 20);
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->body, guy);
    auto wide = physics.sphereCast({0, 1.45f, 0}, 0.3f, {1, 0, 0}, 20);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->body, onLayer3);
    EXPECT_NEAR(wide->point.y, 1.25f, 0.02f);  // on the box's top edge
    EXPECT_FALSE(physics.sphereCast({0, 1.45f, 0}, 0.3f, {1, 0, 0}, 3));
    auto masked = physics.sphereCast({0, 1, 0}, 0.3f, {1, 0, 0}, 20, layerBit(0));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->body, plain);
    EXPECT_NEAR(masked->distance, 6 - 0.25f - 0.3f, 0.02f);
    // Already overlapping the floor at the start: the floor is not the hit.
    auto down = physics.sphereCast({0, 0.1f, 0}, 0.3f, {0, -1, 0}, 5);
    EXPECT_FALSE(down);
}

// A ray runs along its direction normalised, to the bit, whether or not the direction is already
// of unit length (most sines and cosines are; some miss by a rounding).
TEST_F(Queries, RaysRunAlongTheirNormalisedDirectionToTheBit) {
    const Vec3 origin{0.3f, 1.0f, -0.2f};
    int unitLength = 0, otherLength = 0;
    for (int tenth = 0; tenth < 3600; ++tenth) {
        const float yaw = float(tenth) * 0.1f * kDeg2Rad, tilt = float(20 + tenth % 50) * kDeg2Rad;
        for (const float scale : {1.0f, 0.7f}) {
            const Vec3 dir =
                Vec3{std::sin(yaw) * std::cos(tilt), -std::sin(tilt), std::cos(yaw) * std::cos(tilt)} * scale;
            const Vec3 unit = dir.normalized();
            (unit == dir ? unitLength : otherLength)++;
            auto hit = physics.raycast(origin, dir, 9, layerBit(0));
            ASSERT_TRUE(hit) << tenth;
            ASSERT_EQ(hit->point, origin + unit * hit->distance) << tenth << " " << scale;
        }
    }
    EXPECT_GT(unitLength, 0);
    EXPECT_GT(otherLength, 0);
}

TEST_F(Queries, QueriesSeePosesSetSinceTheLastStep) {
    physics.setPose(plain, {0, 3, 0}, Quat::identity());
    auto hit = physics.raycast({0, 10, 0}, Vec3::down(), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, plain);
    physics.moveCharacter(guy, {0, 0, 3});
    EXPECT_TRUE(physics.checkSphere({8, 1, 3}, 0.1f));
    EXPECT_FALSE(physics.checkSphere({8, 1, 0}, 0.1f));
}

// A crowd of 300 colliders in both broadphase trees (those that stood still over a few steps and
// those made since) round a sphere that meets them all: every query finds every one, and a move
// through the crowd stops at the first in its way.
TEST_F(Queries, QueriesAndMovesAmongACrowdFindEveryCollider) {
    std::vector<BodyId> crowd;
    auto ring = [&](float radius, int count, float height) {
        for (int i = 0; i < count; ++i) {
            const float a = float(i) * 2.0f * kPi / float(count);
            crowd.push_back(box({radius * std::cos(a), height, radius * std::sin(a)}, {0.05f, 0.05f, 0.05f}));
        }
    };
    ring(1.5f, 150, 4);
    steps(4);  // the still ones move to the static tree
    ring(1.2f, 150, 4);
    std::sort(crowd.begin(), crowd.end(), [](BodyId a, BodyId b) { return a.index < b.index; });

    std::vector<BodyId> found;
    EXPECT_EQ(physics.overlapSphere({0, 4, 0}, 1.6f, found), crowd.size());
    EXPECT_EQ(found, crowd);
    EXPECT_TRUE(physics.checkSphere({1.5f, 4, 0}, 0.06f));
    EXPECT_FALSE(physics.checkSphere({0, 4, 0}, 1.0f));

    // A character rising through the middle, all of the crowd within its move's bounds, stops at
    // the box over its head.
    const BodyId top = box({0, 4, 0}, {0.05f, 0.05f, 0.05f});
    const BodyId c = character({0, 1, 0});
    const MoveResult r = physics.moveCharacter(c, {0, 3, 0});
    ASSERT_EQ(r.hitCount, 1);
    EXPECT_EQ(r.hits[0].body, top);
    EXPECT_TRUE(r.has(CollisionAbove));
    const float head = physics.pose(c).position.y + 2;
    EXPECT_LT(head, 3.95f);
    EXPECT_GT(head, 3.8f);
}

}  // namespace
}  // namespace physics_test
