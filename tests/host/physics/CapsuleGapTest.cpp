#include <gtest/gtest.h>

#include <cmath>

#include "host/physics/CapsuleGap.h"

namespace {

using namespace host;

// The capsule of every case: radius 0.5, segment from y = -0.5 to 0.5 about the origin.
const UprightCapsule kCapsule{{0, 0, 0}, 0.5f, 0.5f};

struct GapCase {
    const char* name;
    float gap;       // the computed bound
    float distance;  // the true distance between the surfaces (0 when they overlap)
    bool exact;      // the bound is the distance itself (up to rounding)
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

OrientedBox axisBox(Vec3 centre, Vec3 half) { return {centre, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, half}; }

OrientedBox turnedBox(Vec3 centre, float degreesAboutY, Vec3 half) {
    const float a = degreesAboutY * kDeg2Rad;
    return {centre, {{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}, half};
}

const GapCase kCases[] = {
    {"BoxBeside", capsuleGapToBox(kCapsule, axisBox({2, 0, 0}, {0.5f, 0.5f, 0.5f})), 1.0f, true},
    {"BoxBelowTheCap", capsuleGapToBox(kCapsule, axisBox({0, -2, 0}, {3, 0.5f, 3})), 0.5f, true},
    {"FloorTouched", capsuleGapToBox(kCapsule, axisBox({0, -1.5f, 0}, {3, 0.5f, 3})), 0.0f, true},
    {"BoxOverlapping", capsuleGapToBox(kCapsule, axisBox({0.8f, 0, 0}, {0.5f, 0.5f, 0.5f})), 0.0f, true},
    // The box's corner points at the capsule: 1.5 from the axis less the half diagonal, less the radius.
    {"TurnedBoxCorner", capsuleGapToBox(kCapsule, turnedBox({2, 0, 0}, 45, {0.5f, 0.5f, 0.5f})),
     2.0f - std::sqrt(0.5f) - 0.5f, true},
    // Off the box's corner edge in x and y: the bound uses the distance to the segment's end.
    {"BoxCornerAboveAndBeside", capsuleGapToBox(kCapsule, axisBox({1.5f, 1.5f, 0}, {0.5f, 0.5f, 0.5f})),
     std::sqrt(1.25f) - 0.5f, true},
    {"SphereBeside", capsuleGapToSphere(kCapsule, {0, 0, 2}, 0.5f), 1.0f, true},
    {"SphereAboveTheCap", capsuleGapToSphere(kCapsule, {0, 3, 0}, 1.0f), 1.0f, true},
    {"SphereInside", capsuleGapToSphere(kCapsule, {0.2f, 0.1f, 0}, 0.1f), 0.0f, true},
    {"UprightCapsuleBeside", capsuleGapToCapsule(kCapsule, {1.5f, 0.3f, 0}, {0, 1, 0}, 0.25f, 0.5f), 0.75f, true},
    {"UprightCapsuleStacked", capsuleGapToCapsule(kCapsule, {0, 3, 0}, {0, 1, 0}, 0.5f, 0.5f), 1.0f, true},
    // A lying capsule crossing above: segment ends at y 0.5 and 2, radii 0.5 and 0.25.
    {"LyingCapsuleAbove", capsuleGapToCapsule(kCapsule, {0, 2, 0}, {1, 0, 0}, 0.25f, 3.0f), 0.75f, true},
    {"LyingCapsuleThrough", capsuleGapToCapsule(kCapsule, {0, 0, 0.3f}, {1, 0, 0}, 0.25f, 3.0f), 0.0f, true},
    // A tilted box: the bound is allowed to be low (the box of the segment's ends is used).
    {"TiltedBoxIsBoundedBelow",
     capsuleGapToBox(kCapsule, {{2, 0, 0}, {{0.8f, 0.6f, 0}, {-0.6f, 0.8f, 0}, {0, 0, 1}}, {0.5f, 0.5f, 0.5f}}), 0.8f,
     false},
};

class CapsuleGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(CapsuleGap, NeverAboveTheDistance) {
    const GapCase& k = GetParam();
    EXPECT_LE(k.gap, k.distance);
    if (k.exact && k.distance > 0)
        EXPECT_NEAR(k.gap, k.distance, 1e-3f);
    else if (k.exact)
        EXPECT_LE(k.gap, 0.0f);
    else
        EXPECT_GT(k.gap, 0.0f);  // low, but still telling them apart
}

INSTANTIATE_TEST_SUITE_P(Shapes, CapsuleGap, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The quick test may only rule out pairs the bound rules out too, and should rule out those clearly
// apart: capsules upright, lying and tilted, at distances about the gap asked for.
TEST(CapsuleGap, ClearlyApartOnlyWhenTheBoundAgrees) {
    const Vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, Vec3{1, 1, 0}.normalized(), Vec3{0.3f, 0.9f, -0.3f}.normalized()};
    const float gaps[] = {1e-4f, 1e-2f};
    for (const Vec3& axis : axes)
        for (float gap : gaps)
            for (int i = 0; i <= 200; ++i) {
                // Centres along a diagonal across the capsule, from overlapping to 2 m apart.
                const float s = 0.01f * float(i);
                const Vec3 centre{s * 0.8f, 0.3f - s * 0.4f, s * 0.6f};
                const bool apart = capsulesClearlyApart(kCapsule, centre, axis, 0.25f, 0.4f, gap);
                const float bound = capsuleGapToCapsule(kCapsule, centre, axis, 0.25f, 0.4f);
                if (apart) {
                    EXPECT_GT(bound, gap) << "axis " << axis.x << " " << axis.y << " " << axis.z << ", step " << i;
                }
                if (bound > 0.1f && axis.y == 1) {
                    EXPECT_TRUE(apart) << "upright, step " << i;
                }
            }
}

}  // namespace
