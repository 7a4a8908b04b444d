/*
 * Table-driven checks of where a ray enters a box, a sphere and a capsule centred on the origin.
 * Each row of kCases becomes its own test; the test body picks the ray function from the row's
 * shape, compares hit or miss first, and reads fraction and normal for hits alone.
 */
#include <gtest/gtest.h>

#include "host/physics/RayShapes.h"

namespace {

using namespace host;

enum class Shape { Box, Sphere, Capsule };

struct ShapeRayCase {
    const char* name;
    Shape shape;  // box of half extents (1, 2, 0.5); sphere of radius 1; capsule r 0.5, half segment 1
    Vec3 origin;
    Vec3 delta;
    bool hits;
    // Fraction of delta, not a distance: in BoxFace the ray from x = -5 meets the face at x = -1
    // after 4 of its 10 units, so 0.4. Rows that miss leave it and the normal unread.
    float fraction;
    Vec3 normal;
};
void PrintTo(const ShapeRayCase& c, std::ostream* os) { *os << c.name; }

// CapsuleCapEdge: at x = 0.3 the cap of radius 0.5 rises sqrt(0.25 - 0.09) = 0.4 above its centre
// at y = 1, so the ray stops at y = 1.4 with normal (0.3, 0.4) / 0.5 = (0.6, 0.8, 0).
const ShapeRayCase kCases[] = {
    {"BoxFace", Shape::Box, {-5, 0, 0}, {10, 0, 0}, true, 0.4f, {-1, 0, 0}},
    {"BoxTop", Shape::Box, {0.5f, 6, 0.2f}, {0, -8, 0}, true, 0.5f, {0, 1, 0}},
    {"BoxMissesBeside", Shape::Box, {-5, 0, 0.51f}, {10, 0, 0}, false, 0, {}},
    {"BoxTooShort", Shape::Box, {-5, 0, 0}, {3.9f, 0, 0}, false, 0, {}},
    {"BoxFromInside", Shape::Box, {0, 0, 0}, {5, 0, 0}, false, 0, {}},
    {"BoxBehind", Shape::Box, {5, 0, 0}, {10, 0, 0}, false, 0, {}},
    {"BoxParallelOutside", Shape::Box, {-5, 2.5f, 0}, {10, 0, 0}, false, 0, {}},
    {"BoxDiagonalEntersThroughZ", Shape::Box, {0.5f, 0, -2.5f}, {0, 0, 4}, true, 0.5f, {0, 0, -1}},
    {"SphereHeadOn", Shape::Sphere, {0, 0, -4}, {0, 0, 8}, true, 3.0f / 8, {0, 0, -1}},
    {"SphereGlancingMiss", Shape::Sphere, {-4, 1.01f, 0}, {8, 0, 0}, false, 0, {}},
    {"SphereFromInside", Shape::Sphere, {0.5f, 0, 0}, {8, 0, 0}, false, 0, {}},
    {"CapsuleWall", Shape::Capsule, {-4, 0.7f, 0}, {8, 0, 0}, true, 3.5f / 8, {-1, 0, 0}},
    {"CapsuleTopCap", Shape::Capsule, {0, 5, 0}, {0, -5, 0}, true, 3.5f / 5, {0, 1, 0}},
    {"CapsuleCapEdge", Shape::Capsule, {0.3f, 5, 0}, {0, -5, 0}, true, (5 - 1.4f) / 5, {0.6f, 0.8f, 0}},
    {"CapsuleAboveTheWallMisses", Shape::Capsule, {-4, 1.6f, 0}, {8, 0, 0}, false, 0, {}},
    {"CapsuleFromInside", Shape::Capsule, {0, 1.2f, 0}, {0, 5, 0}, false, 0, {}},
};

class ShapeRays : public ::testing::TestWithParam<ShapeRayCase> {};

TEST_P(ShapeRays, EntryFractionAndNormal) {
    const ShapeRayCase& k = GetParam();
    std::optional<ShapeRayHit> hit;
    switch (k.shape) {
        case Shape::Box:
            hit = rayBox(k.origin, k.delta, {1, 2, 0.5f});
            break;
        case Shape::Sphere:
            hit = raySphere(k.origin, k.delta, 1);
            break;
        case Shape::Capsule:
            hit = rayCapsule(k.origin, k.delta, 0.5f, 1);
            break;
    }
    ASSERT_EQ(hit.has_value(), k.hits);
    // A mismatch has already ended the test above, so this leaves only on an expected miss.
    if (!hit) return;
    EXPECT_NEAR(hit->fraction, k.fraction, 1e-5f);
    EXPECT_NEAR((hit->normal - k.normal).magnitude(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeRays, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
