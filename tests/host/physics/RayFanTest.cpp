// A ray fan gives exactly the answers of single ray casts, for every kind of collider.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class RayFanTest : public PhysicsFixture {
protected:
    void place() {
        box({2, 0.5f, 3}, {0.5f, 0.5f, 0.5f});
        BodyDesc s;
        s.shape = ShapeDesc::sphere(0.6f);
        s.position = {-2, 0.5f, 2};
        physics.createBody(s);
        BodyDesc c;
        c.shape = ShapeDesc::capsule(0.4f, 2.0f);
        c.position = {0, 1, -3};
        c.rotation = Quat::euler(0, 0, 90);  // lying on its side
        physics.createBody(c);
        box({4, 0.5f, -1}, {0.3f, 0.5f, 1.5f}, MotionType::Static, 3);  // another layer
        trigger({-3, 0.5f, -2}, {0.5f, 0.5f, 0.5f});
    }
    // fanRayDistance answers with fanRaycast's point and distance, to the bit.
    void expectSameDistance(Vec3 dir, float maxDistance, const std::optional<RayHit>& fan) {
        Vec3 point{-7, -7, -7};
        float distance = -7;
        ASSERT_EQ(physics.fanRayDistance(dir, maxDistance, point, distance), bool(fan));
        if (!fan) return;
        EXPECT_EQ(point, fan->point);
        EXPECT_EQ(distance, fan->distance);
    }
    void expectSameAsRaycast(Vec3 origin, float reach, LayerMask mask) {
        physics.beginRayFan(origin, reach, mask);
        for (int deg = 0; deg < 360; deg += 3) {
            Vec3 dir{std::sin(float(deg) * kDeg2Rad), 0, std::cos(float(deg) * kDeg2Rad)};
            auto fan = physics.fanRaycast(dir, reach);
            auto single = physics.raycast(origin, dir, reach, mask);
            ASSERT_EQ(bool(fan), bool(single)) << "at " << deg << " degrees";
            expectSameDistance(dir, reach, fan);
            if (!fan) continue;
            EXPECT_NEAR(fan->distance, single->distance, 1e-5f) << deg;
            EXPECT_EQ(fan->body, single->body) << deg;
            EXPECT_NEAR(Vec3::distance(fan->normal, single->normal), 0.0f, 1e-4f) << deg;
            // Both end in the same exact primitive test: the same answer to the bit.
            EXPECT_EQ(fan->distance, single->distance) << deg;
            EXPECT_EQ(fan->normal, single->normal) << deg;
            EXPECT_EQ(fan->point, single->point) << deg;
            EXPECT_EQ(fan->userData, single->userData) << deg;
        }
    }
};

TEST_F(RayFanTest, MatchesSingleRaysForPrimitives) {
    place();
    expectSameAsRaycast({0, 0.5f, 0}, 6.0f, kAllLayers);
    expectSameAsRaycast({0, 0.5f, 0}, 6.0f, ~layerBit(3));
    expectSameAsRaycast({2, 0.5f, 3}, 3.0f, kAllLayers);  // starting inside a box ignores it
}

// A fan kept to a cone drops the colliders outside it, and still answers rays outside it exactly.
TEST_F(RayFanTest, AConeFanMatchesSingleRaysInsideAndOutsideItsCone) {
    place();
    struct Cone {
        Vec3 origin, axis;
        float halfAngle;
    } cones[] = {
        {{0, 0.5f, 0}, {0, 0, 1}, 45},    // the sphere and the box ahead
        {{0, 0.5f, 0}, {1, 0, 0}, 20},    // a narrow cone to the side
        {{0, 0.5f, 0}, {0, 0, -1}, 100},  // wider than a half turn
        {{2, 0.5f, 3}, {0, 0, 1}, 45},    // from inside a box
    };
    for (const Cone& c : cones) {
        physics.beginRayFan(c.origin, 6.0f, c.axis, c.halfAngle, kAllLayers);
        for (int deg = 0; deg < 360; deg += 3) {
            Vec3 dir{std::sin(float(deg) * kDeg2Rad), 0, std::cos(float(deg) * kDeg2Rad)};
            auto fan = physics.fanRaycast(dir, 6.0f);
            auto single = physics.raycast(c.origin, dir, 6.0f, kAllLayers);
            ASSERT_EQ(bool(fan), bool(single)) << "cone " << c.halfAngle << " at " << deg << " degrees";
            if (!fan) continue;
            EXPECT_NEAR(fan->distance, single->distance, 1e-5f) << deg;
            EXPECT_EQ(fan->body, single->body) << deg;
        }
    }
}

// Rays that cannot be cast (no direction, an infinite or undefined one, no length) and rays the
// fan hands to raycast (longer than its reach, outside its cone) answer as single rays do.
TEST_F(RayFanTest, RaysOutsideTheFansReckoningAnswerAsSingleRays) {
    place();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Ray {
        const char* name;
        Vec3 dir;
        float length;
    } rays[] = {
        {"ahead", {0, 0, 1}, 6},
        {"no direction", {0, 0, 0}, 6},
        {"infinite", {inf, 0, 1}, 6},
        {"undefined", {0, nan, 1}, 6},
        {"no length", {0, 0, 1}, 0},
        {"negative length", {0, 0, 1}, -2},
        {"past the reach", {0.55f, 0, 0.83f}, 9},
        {"behind the cone", {0.97f, 0, -0.24f}, 6},
        {"not unit, to the box", {0.9f, 0, 1.15f}, 6},
    };
    const Vec3 origin{0, 0.5f, 0};
    physics.beginRayFan(origin, 6.0f, {0, 0, 1}, 45, kAllLayers);
    int hits = 0;
    for (const Ray& r : rays) {
        auto fan = physics.fanRaycast(r.dir, r.length);
        auto single = physics.raycast(origin, r.dir, r.length, kAllLayers);
        ASSERT_EQ(bool(fan), bool(single)) << r.name;
        expectSameDistance(r.dir, r.length, fan);
        if (!fan) continue;
        ++hits;
        EXPECT_EQ(fan->body, single->body) << r.name;
        EXPECT_EQ(fan->distance, single->distance) << r.name;
        EXPECT_EQ(fan->point, single->point) << r.name;
        EXPECT_EQ(fan->normal, single->normal) << r.name;
    }
    EXPECT_EQ(hits, 3) << "the box ahead, past the reach and behind the cone";
}

TEST_F(RayFanTest, AMeshColliderInReachFallsBackToRayCasts) {
    place();
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    mesh->indices = {0, 1, 2};
    BodyDesc m;
    m.shape = ShapeDesc::triangles(mesh);
    m.position = {0, 0, 4};
    physics.createBody(m);
    expectSameAsRaycast({0, 0.5f, 0}, 6.0f, kAllLayers);
}

// Turned and tilted boxes, whose face normals the fan works out once for all its rays, and the
// user data of what is hit.
TEST_F(RayFanTest, TurnedBoxesGiveTheSingleRaysAnswers) {
    const Vec3 turns[] = {{0, 30, 0}, {0, 45, 0}, {0, 137, 0}, {20, 200, 10}, {-35, 290, 60}, {90, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 60.0f * kDeg2Rad;
        BodyDesc d;
        d.shape = ShapeDesc::box({0.4f + 0.1f * float(i), 0.6f, 0.3f});
        d.position = {3 * std::sin(a), 0.5f, 3 * std::cos(a)};
        d.rotation = Quat::euler(turns[i].x, turns[i].y, turns[i].z);
        d.userData = 100 + std::uint64_t(i);
        physics.createBody(d);
    }
    expectSameAsRaycast({0, 0.5f, 0}, 6.0f, kAllLayers);
    expectSameAsRaycast({0.3f, 0.2f, -0.4f}, 4.0f, kAllLayers);
    physics.beginRayFan({0, 0.5f, 0}, 6.0f, kAllLayers);
    auto hit = physics.fanRaycast({0, 0, 1}, 6.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userData, 100u);
}

// Many colliders round the origin, so the fan sorts them by bearing and each ray tests only a
// few: the answers stay those of single rays, to the bit, for level and tilted rays, about level,
// tilted and upright axes, and for full-turn fans, with colliders beside and above the origin.
TEST_F(RayFanTest, FansOfManyCollidersGiveTheSingleRaysAnswersToTheBit) {
    for (int i = 0; i < 40; ++i) {
        const float a = float(i) * 9.0f * kDeg2Rad, r = 1.5f + float(i % 7) * 0.7f;
        BodyDesc d;
        d.shape = i % 5 == 4 ? ShapeDesc::sphere(0.3f) : ShapeDesc::box({0.2f + 0.05f * float(i % 4), 0.6f, 0.15f});
        d.position = {r * std::sin(a), 0.5f + float(i % 3) * 0.4f, r * std::cos(a)};
        d.rotation = Quat::euler(float(i % 2) * 15.0f, float(i) * 23.0f, 0);
        d.userData = 200 + std::uint64_t(i);
        physics.createBody(d);
    }
    box({0.1f, 2.5f, 0.2f}, {0.3f, 0.3f, 0.3f});  // overhead, seen only by rays that climb
    struct Fan {
        const char* name;
        Vec3 origin, axis;
        float halfAngle;  // 0: a full-turn fan
    } fans[] = {
        {"level cone", {0, 0.5f, 0}, {0, 0, 1}, 45},
        {"turned cone", {0.2f, 0.8f, -0.1f}, {-0.6f, 0, 0.8f}, 60},
        {"tilted cone", {0, 0.5f, 0}, {0.5f, 0.4f, -0.7f}, 30},
        {"upright cone", {0, 0.5f, 0}, {0, 1, 0}, 80},
        {"wide cone", {1, 0.7f, 1}, {1, 0, 0}, 150},
        {"full turn", {-0.5f, 0.6f, 0.4f}, {}, 0},
    };
    for (const Fan& f : fans) {
        if (f.halfAngle > 0)
            physics.beginRayFan(f.origin, 6.0f, f.axis, f.halfAngle, kAllLayers);
        else
            physics.beginRayFan(f.origin, 6.0f, kAllLayers);
        int hits = 0;
        for (int deg = 0; deg < 360; deg += 2)
            for (float climb : {0.0f, 0.3f, -0.15f, 3.0f}) {
                const Vec3 dir{std::sin(float(deg) * kDeg2Rad), climb, std::cos(float(deg) * kDeg2Rad)};
                auto fan = physics.fanRaycast(dir, 6.0f);
                auto single = physics.raycast(f.origin, dir, 6.0f, kAllLayers);
                ASSERT_EQ(bool(fan), bool(single)) << f.name << " at " << deg << " degrees, climb " << climb;
                expectSameDistance(dir, 6.0f, fan);
                if (!fan) continue;
                ++hits;
                EXPECT_EQ(fan->body, single->body) << f.name << " " << deg << " " << climb;
                EXPECT_EQ(fan->distance, single->distance) << f.name << " " << deg << " " << climb;
                EXPECT_EQ(fan->point, single->point) << f.name << " " << deg << " " << climb;
                EXPECT_EQ(fan->normal, single->normal) << f.name << " " << deg << " " << climb;
                EXPECT_EQ(fan->userData, single->userData) << f.name << " " << deg << " " << climb;
            }
        EXPECT_GT(hits, 40) << f.name;
    }
}

}  // namespace
}  // namespace physics_test
