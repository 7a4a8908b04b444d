// Point-to-line geometry and rect-transform edge offsets.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/ui/RectTransform.h"
#include "util/MathExtension.h"
#include "util/RectTransformExtensions.h"

namespace util_tests {
namespace {

using host::Vec3;
using Vantor::MathExtension;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MathExtensionTest, ClosestPointOnLineIsAtTheLinesMeanHeight) {
    // A sloped line from (0,0,0) to (10,2,0); a point high above its middle.
    Vec3 p = MathExtension::closestPointOnLine({5, 9, 3}, {0, 0, 0}, {10, 2, 0});
    // Seen from above, the point (5, 3) falls on x 5 of the line, and the height is the mean (0 +
    // 2) / 2 = 1. A true projection in space would land near (6.5, 1.3, 0) instead.
    expectNear(p, {5, 1, 0});
    EXPECT_NEAR(MathExtension::distanceToLine({5, 9, 3}, {0, 0, 0}, {10, 2, 0}), Vec3::distance({5, 9, 3}, {5, 1, 0}),
                1e-5f);
    // The line is infinite.
    expectNear(MathExtension::closestPointOnLine({20, 0, 1}, {0, 0, 0}, {10, 0, 0}), {20, 0, 0});
}

TEST(MathExtensionTest, ProjectPointLineStaysOnTheSegment) {
    struct Case {
        Vec3 point, start, end, expected;
    };
    // Points beyond an end are held at that end: x -4 gives 0 and x 14 gives 10. A segment of no
    // length has no direction to project on, and its one point is the answer.
    const Case cases[] = {
        {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
        {{-4, 1, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
        {{14, 1, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
        {{3, 3, 3}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},  // start = end
    };
    for (const Case& c : cases) expectNear(MathExtension::projectPointLine(c.point, c.start, c.end), c.expected);
    // Measured to the end (10, 0, 0): the offset (4, 3) has length 5. The infinite line would give
    // 3.
    EXPECT_NEAR(MathExtension::distanceToLinePart({14, 3, 0}, {0, 0, 0}, {10, 0, 0}), 5.0f, 1e-5f);
}

class RectTransformExtensionsTest : public testing_support::HeadlessWorld {};

TEST_F(RectTransformExtensionsTest, EachSetterMovesOneEdge) {
    host::RectTransform& rt = host::RectTransform::of(*make("Panel"));
    // Stretched anchors and four different offsets, so a setter that touches a wrong edge changes
    // a value checked below.
    rt.setAnchors({0, 0}, {1, 1});
    rt.setOffsetMin({1, 2});
    rt.setOffsetMax({-3, -4});

    Vantor::RectTransformExtensions::SetLeft(rt, 10);
    EXPECT_EQ(rt.offsetMin(), host::Vec2(10, 2));
    // Right and top are distances inwards, stored negated in offsetMax; left and bottom go into
    // offsetMin as they are.
    Vantor::RectTransformExtensions::SetRight(rt, 20);
    EXPECT_EQ(rt.offsetMax(), host::Vec2(-20, -4));
    Vantor::RectTransformExtensions::SetTop(rt, 30);
    EXPECT_EQ(rt.offsetMax(), host::Vec2(-20, -30));
    Vantor::RectTransformExtensions::SetBottom(rt, 40);
    EXPECT_EQ(rt.offsetMin(), host::Vec2(10, 40));
    EXPECT_EQ(rt.offsetMax(), host::Vec2(-20, -30));
}

}  // namespace
}  // namespace util_tests
