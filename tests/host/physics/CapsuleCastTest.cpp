/*
 * Checks where a moving upright capsule first touches a still upright capsule or a box with
 * rounded edges. Each half keeps a table of starts, motions and expected contacts, and one
 * parameterised test casts every row and compares the kind of result first. Only hits go on to
 * have their fraction, normal and point compared. The expected values are worked out by hand from
 * the radii and extents, so changing a shape in a test body means recomputing its table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/physics/CapsuleCast.h"

namespace {

using namespace host;

struct CastCase {
    const char* name;
    Vec3 from;    // moving capsule's centre; both capsules have radius 0.5, half segment 0.5
    Vec3 motion;  // the still capsule stands at the origin
    bool hits;
    // Share of the motion covered at first contact, from 0 to 1. Rows that miss leave this, the
    // normal and the point at zero, and the test does not read them.
    float fraction;
    // Unit length, pointing from the still capsule towards the moving one.
    Vec3 normal;
    Vec3 point;
};
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

// Side contact comes when the axes are 1 apart, the sum of the radii. In Grazes, z stays 0.6, so x
// must reach -0.8: 2.2 of 6 travelled, or 0.3667. In SideContactOnceHeightsOverlap, the centre is
// at y = 0.7 on contact, the segments share heights 0.2 to 0.5, and the point takes the middle,
// 0.35. Capsules already touching or overlapping hit at fraction 0 only if the motion closes in.
const CastCase kCases[] = {
    {"HeadOn", {-3, 0, 0}, {4, 0, 0}, true, 0.5f, {-1, 0, 0}, {-0.5f, 0, 0}},
    {"StopsShort", {-3, 0, 0}, {1.9f, 0, 0}, false, 0, {}, {}},
    {"PassesBeside", {-3, 0, 1.01f}, {6, 0, 0}, false, 0, {}, {}},
    {"PassesAHairBeside", {-3, 0, 1.0003f}, {6, 0, 0}, false, 0, {}, {}},
    {"FallsBeside", {1.0003f, 4, 0}, {0, -8, 0}, false, 0, {}, {}},
    {"StopsAHairShort", {-3, 0, 0}, {1.9997f, 0, 0}, false, 0, {}, {}},
    {"ReachesItAtTheEnd", {-3, 0, 0}, {2, 0, 0}, true, 1, {-1, 0, 0}, {-0.5f, 0, 0}},
    {"Grazes", {-3, 0, 0.6f}, {6, 0, 0}, true, 0.5f - 0.8f / 6, {-0.8f, 0, 0.6f}, {-0.4f, 0, 0.3f}},
    {"LandsOnTop", {0, 4, 0}, {0, -4, 0}, true, 0.5f, {0, 1, 0}, {0, 1, 0}},
    {"LandsOnTheRim", {0.6f, 4, 0}, {0, -4, 0}, true, (3 - 0.8f) / 4, {0.6f, 0.8f, 0}, {0.3f, 0.9f, 0}},
    {"CapMeetsCapAtAnAngle",
     {-1.2f, 2.2f, 0},
     {0.4f, -2, 0},
     true,
     0.526878f,
     {-0.989249f, 0.146243f, 0},
     {-0.494624f, 0.573122f, 0}},
    {"SideContactOnceHeightsOverlap", {-1.9f, 2.5f, 0}, {1, -2, 0}, true, 0.9f, {-1, 0, 0}, {-0.5f, 0.35f, 0}},
    {"OverlappingAndClosing", {-0.8f, 0, 0}, {1, 0, 0}, true, 0, {-1, 0, 0}, {-0.5f, 0, 0}},
    {"OverlappingAndLeaving", {-0.8f, 0, 0}, {-1, 0, 0}, false, 0, {}, {}},
    {"TouchingAndSliding", {-1, 0, 0}, {0, 0, 1}, false, 0, {}, {}},
};

class CapsuleCast : public ::testing::TestWithParam<CastCase> {};

TEST_P(CapsuleCast, FirstContact) {
    const CastCase& k = GetParam();
    auto c = castUprightCapsule({k.from, 0.5f, 0.5f}, k.motion, {{0, 0, 0}, 0.5f, 0.5f});
    // Must stop the test on a mismatch, since the lines below dereference the optional.
    ASSERT_EQ(c.has_value(), k.hits);
    if (!c) return;
    EXPECT_NEAR(c->fraction, k.fraction, 1e-4f);
    EXPECT_NEAR((c->normal - k.normal).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((c->point - k.point).magnitude(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleCast, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace host;

// A chick-sized capsule (radius 0.2, half segment 0.05) cast at a unit box about the origin whose
// edges a 4 cm margin rounds (core half extents 0.46), as convex casts see a box.
struct BoxCase {
    const char* name;
    float turnDegrees;  // about y
    Vec3 from, motion;
    BoxCast::Kind kind;
    float fraction;
    float fractionTolerance;  // wider where the cast closes in on a rounded edge in steps
    Vec3 normal, point;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// Distance from the box's centre to a vertical edge of its core, about 0.65. Turned by 45 degrees,
// the box points that edge straight at a capsule coming along x.
const float kDiagonal = 0.46f * std::sqrt(2.0f);

// At a face the centre stops 0.7 from the box's centre (0.46 + 0.04 + 0.2), so HeadOnAtAFace
// travels 1.3 of 2, or 0.65. At an edge it stops 0.24 from the core, margin plus radius. A start
// half a millimetre off a face hits at fraction 0 when closing but misses when sliding along it. A
// centre inside the core gives Undecided.
const BoxCase kBoxCases[] = {
    {"HeadOnAtAFace", 0, {-2, 0, 0}, {2, 0, 0}, BoxCast::Hit, 0.65f, 1e-5f, {-1, 0, 0}, {-0.5f, 0, 0}},
    {"AtAnAngleAtAFace", 0, {-2, 0, -1}, {2, 0, 1}, BoxCast::Hit, 0.65f, 1e-5f, {-1, 0, 0}, {-0.5f, 0, -0.35f}},
    {"LandsOnTheTop", 0, {0, 2, 0}, {0, -2, 0}, BoxCast::Hit, 0.625f, 1e-5f, {0, 1, 0}, {0, 0.5f, 0}},
    // Straight at the rounded vertical edge: the centre stops 0.24 from the core's edge.
    {"HeadOnAtAnEdge",
     0,
     {-2, 0, -2},
     {2, 0, 2},
     BoxCast::Hit,
     (2 - 0.46f - 0.24f / std::sqrt(2.0f)) / 2,
     1e-5f,
     Vec3{-1, 0, -1}.normalized(),
     Vec3{-0.46f, 0, -0.46f} + Vec3{-1, 0, -1}.normalized() * 0.04f},
    // Past the edge off centre: the steps stop within a millimetre of contact.
    {"GrazesAnEdge",
     0,
     {-2, 0, -0.6f},
     {3, 0, 0},
     BoxCast::Hit,
     (2 - 0.46f - std::sqrt(0.24f * 0.24f - 0.14f * 0.14f)) / 3,
     5e-4f,
     Vec3{-std::sqrt(0.24f * 0.24f - 0.14f * 0.14f), 0, -0.14f} / 0.24f,
     Vec3{-0.46f, 0, -0.46f} + Vec3{-std::sqrt(0.24f * 0.24f - 0.14f * 0.14f), 0, -0.14f} / 0.24f * 0.04f},
    {"TurnedBoxEdgeFirst",
     45,
     {-2, 0, 0},
     {2, 0, 0},
     BoxCast::Hit,
     (2 - kDiagonal - 0.24f) / 2,
     1e-5f,
     {-1, 0, 0},
     {-kDiagonal - 0.04f, 0, 0}},
    {"StartsWithinAMillimetreClosing", 0, {-0.7005f, 0, 0}, {1, 0, 0}, BoxCast::Hit, 0, 0, {-1, 0, 0}, {-0.5f, 0, 0}},
    {"PassesBeside", 0, {-2, 0, 0.75f}, {4, 0, 0}, BoxCast::Miss, 0, 0, {}, {}},
    {"StopsShort", 0, {-2, 0, 0}, {1.2f, 0, 0}, BoxCast::Miss, 0, 0, {}, {}},
    {"MovesAway", 0, {-0.8f, 0, 0}, {-1, 0, 0}, BoxCast::Miss, 0, 0, {}, {}},
    {"SlidesAlongAFace", 0, {-0.7005f, 0, -0.3f}, {0, 0, 0.6f}, BoxCast::Miss, 0, 0, {}, {}},
    {"CoreInsideTheBox", 0, {0.2f, 0, 0}, {1, 0, 0}, BoxCast::Undecided, 0, 0, {}, {}},
};

class CapsuleBoxCast : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CapsuleBoxCast, FirstContactAsAConvexCastFindsIt) {
    const BoxCase& k = GetParam();
    const float a = k.turnDegrees * kDeg2Rad;
    // The box's x and z axes turned about y, both unit length and at right angles; the core's 0.46
    // plus the margin of 0.04 makes the half extent 0.5.
    const UprightBox box{
        {0, 0, 0}, {std::cos(a), 0, -std::sin(a)}, {std::sin(a), 0, std::cos(a)}, {0.46f, 0.46f, 0.46f}, 0.04f};
    const BoxCast c = castUprightCapsuleAtBox({k.from, 0.2f, 0.05f}, k.motion, box);
    ASSERT_EQ(c.kind, k.kind);
    if (c.kind != BoxCast::Hit) return;
    // Rows with zero tolerance still get 1e-6 for rounding.
    EXPECT_NEAR(c.contact.fraction, k.fraction, std::max(k.fractionTolerance, 1e-6f));
    EXPECT_NEAR((c.contact.normal - k.normal).magnitude(), 0.0f, 2e-3f);
    EXPECT_NEAR((c.contact.point - k.point).magnitude(), 0.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleBoxCast, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
