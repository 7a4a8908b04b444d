// Planes and their ray tests; Perlin noise from the stb implementation.
#include <gtest/gtest.h>

#include "host/math/Perlin.h"
#include "host/math/Plane.h"

namespace host_tests {
namespace {

using host::Plane;
using host::Ray;
using host::Vec3;

TEST(PlaneTest, RaysMeetTheGround) {
    // The ground is the plane y = 1, so (3, 4, 5) lies 3 above it and projects to (3, 1, 5).
    Plane ground(Vec3::up(), Vec3{0, 1, 0});
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint({3, 4, 5}), 3.0f);
    EXPECT_TRUE(ground.getSide({0, 2, 0}));
    EXPECT_EQ(ground.closestPointOnPlane({3, 4, 5}), (Vec3{3, 1, 5}));
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {{{0, 5, 0}, {0, -1, 0}}, true, 4.0f},
        {{{0, 5, 0}, {0, 1, 0}}, false, -4.0f},  // behind: the distance is still reported
        {{{0, 5, 0}, {1, 0, 0}}, false, 0.0f},   // parallel
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the check below shows that raycast writes the
        // distance even when it returns false.
        float enter = 99;
        EXPECT_EQ(ground.raycast(c.ray, enter), c.hit);
        EXPECT_FLOAT_EQ(enter, c.enter);
    }
}

TEST(PerlinTest, SmoothDeterministicAndInRange) {
    EXPECT_FLOAT_EQ(host::perlinNoise(3.0f, 7.0f), 0.5f);  // lattice points
    EXPECT_EQ(host::perlinNoise(0.3f, 1.7f), host::perlinNoise(0.3f, 1.7f));
    float previous = host::perlinNoise(0.0f, 0.0f);
    bool varies = false;
    // The steps of 0.013 by 0.007 lead from the origin to about (5.19, 2.79), crossing several
    // lattice cells and their borders.
    for (int i = 1; i < 400; ++i) {
        float t = float(i) * 0.01f;
        float n = host::perlinNoise(t * 1.3f, t * 0.7f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_LT(std::fabs(n - previous), 0.1f);  // small steps give small changes
        // Noise stuck at the lattice value 0.5 would pass the range and smoothness checks; this
        // catches it.
        varies = varies || std::fabs(n - 0.5f) > 0.05f;
        previous = n;
    }
    EXPECT_TRUE(varies);
}

}  // namespace
}  // namespace host_tests
