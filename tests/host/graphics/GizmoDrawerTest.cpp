// The gizmo drawer: its shapes reach every drawn frame as unlit boxes of the built-in cube that
// span exactly the segments asked for, until cleared, and go with the drawer.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "host/graphics/GizmoDrawer.h"

namespace {

using graphics_test::RenderFixture;
using host::Vec3;

class GizmoDrawerTest : public RenderFixture {};

// The two ends of a drawn line: the box's model maps (0, 0, ±0.5) there, less the end caps.
std::pair<Vec3, Vec3> ends(const host::Mat4& model, float width) {
    const Vec3 a = model.multiplyPoint({0, 0, -0.5f}), b = model.multiplyPoint({0, 0, 0.5f});
    const Vec3 d = (b - a).normalized() * (width * 0.5f);
    return {a + d, b - d};
}

TEST_F(GizmoDrawerTest, ALineIsAThinUnlitBoxBetweenItsEnds) {
    host::GizmoDrawer gizmos(world());
    gizmos.line({1, 0, 2}, {4, 4, 2}, {1, 0, 0, 1}, 0.1f);
    const host::RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 1u);
    const host::MeshDraw& d = f.meshes[0];
    EXPECT_TRUE(d.unlit);
    EXPECT_EQ(d.color, host::Color(1, 0, 0, 1));
    EXPECT_EQ(d.mesh, system.builtinMesh(host::Primitives::Kind::Cube));
    auto [a, b] = ends(d.model, 0.1f);
    EXPECT_NEAR(Vec3::distance(a, {1, 0, 2}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vec3::distance(b, {4, 4, 2}), 0.0f, 1e-4f);
}

TEST_F(GizmoDrawerTest, ShapesStayUntilClearedAndGoWithTheDrawer) {
    {
        host::GizmoDrawer gizmos(world());
        gizmos.box({0, 0, 0}, host::Quat(), {1, 2, 3}, host::Color::white());
        gizmos.line({0, 0, 0}, {0, 0, 0}, host::Color::white());  // no length: nothing
        gizmos.text("hello", {10, 20}, 14, host::Color::white());
        EXPECT_EQ(gizmos.shapeCount(), 12u);  // the box's edges
        EXPECT_EQ(frame().meshes.size(), 12u);
        EXPECT_EQ(frame().meshes.size(), 12u);
        EXPECT_EQ(renderer.last.overlay.size(), 1u);
        gizmos.clear();
        EXPECT_TRUE(frame().meshes.empty());
        gizmos.sphere({0, 0, 0}, 1.0f, host::Color::white());
        EXPECT_EQ(frame().meshes.size(), 96u);  // three circles of 32 segments
    }
    EXPECT_TRUE(frame().meshes.empty());
}

TEST_F(GizmoDrawerTest, ATransparentColourIsBlended) {
    host::GizmoDrawer gizmos(world());
    gizmos.solidBox({0, 1, 0}, host::Quat(), {1, 1, 1}, {0, 1, 0, 0.5f});
    const host::RenderFrame& f = frame();
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_TRUE(f.meshes[0].transparent);
}

}  // namespace
