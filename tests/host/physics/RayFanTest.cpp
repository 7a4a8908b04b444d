// A ray fan gives exactly the answers of single ray casts, for every kind of collider.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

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
    void expectSameAsRaycast(Vec3 origin, float reach, LayerMask mask) {
        physics.beginRayFan(origin, reach, mask);
        for (int deg = 0; deg < 360; deg += 3) {
            Vec3 dir{std::sin(float(deg) * kDeg2Rad), 0, std::cos(float(deg) * kDeg2Rad)};
            auto fan = physics.fanRaycast(dir, reach);
            auto single = physics.raycast(origin, dir, reach, mask);
            ASSERT_EQ(bool(fan), bool(single)) << "at " << deg << " degrees";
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

}  // namespace
}  // namespace physics_test
