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
    float fraction;
    Vec3 normal;
    Vec3 point;
};
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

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
    ASSERT_EQ(c.has_value(), k.hits);
    if (!c) return;
    EXPECT_NEAR(c->fraction, k.fraction, 1e-4f);
    EXPECT_NEAR((c->normal - k.normal).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((c->point - k.point).magnitude(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleCast, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
