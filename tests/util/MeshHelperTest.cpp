// Planar UV projection: world x and z against the bounds, through the object's transform.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "util/MeshHelper.h"

namespace util_tests {
namespace {

using host::Vec2;
using host::Vec3;
using Vantor::MeshHelper;

struct UvCase {
    const char* name;
    Vec3 objectPosition;
    float objectYaw;
    // A point in the object's own space; position and yaw take it to the world before it is
    // projected.
    Vec3 local;
    Vec2 uv;
};

// World x 5 and z 2.5 in bounds from 0 to 10 give 5 / 10 = 0.5 and 2.5 / 10 = 0.25. The moved
// object gets there by 3 + 2 = 5 and 1.5 + 1 = 2.5.
const UvCase kUvs[] = {
    {"InsideTheBounds", {0, 0, 0}, 0, {5, 3, 2.5f}, {0.5f, 0.25f}},
    {"HeightDoesNotCount", {0, 0, 0}, 0, {5, -40, 2.5f}, {0.5f, 0.25f}},
    {"MovedObject", {2, 0, 1}, 0, {3, 0, 1.5f}, {0.5f, 0.25f}},
    {"TurnedObject", {0, 0, 0}, 90, {-2.5f, 0, 5}, {0.5f, 0.25f}},  // local (-2.5, 0, 5) is world (5, 0, 2.5)
    {"ClampedBelow", {0, 0, 0}, 0, {-4, 0, -1}, {0, 0}},
    {"ClampedAbove", {0, 0, 0}, 0, {12, 0, 30}, {1, 1}},
};

class MeshHelperTest : public testing_support::HeadlessWorld {};

TEST_F(MeshHelperTest, ProjectUvMapsWorldXzOntoTheBounds) {
    // Given as the lowest and highest corner. World z becomes the second coordinate of the UV.
    const host::Bounds bounds{{0, -1, 0}, {10, 1, 10}};
    for (const UvCase& c : kUvs) {
        SCOPED_TRACE(c.name);
        host::GameObject* go = make(c.name);
        go->transform().setPosition(c.objectPosition);
        go->transform().setEulerAngles({0, c.objectYaw, 0});
        Vec2 uv = MeshHelper::projectUV(go->transform(), bounds, c.local);
        EXPECT_NEAR(uv.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(uv.y, c.uv.y, 1e-4f);
    }
}

TEST_F(MeshHelperTest, ProjectUvsGivesACopyAndLeavesTheMeshAlone) {
    host::MeshData mesh;
    mesh.positions = {{0, 0, 0}, {10, 0, 0}, {5, 3, 2.5f}};
    mesh.indices = {0, 2, 1};
    host::GameObject* go = make("Piece");
    // These bounds have no height, which must not matter because only the x and z extents are
    // used.
    host::MeshData copy = MeshHelper::projectUVS(mesh, go->transform(), {{0, 0, 0}, {10, 0, 10}});
    EXPECT_TRUE(mesh.uvs.empty());
    // One UV for each position, in the same order, so the indices can stay as they are.
    ASSERT_EQ(copy.uvs.size(), 3u);
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(copy.indices, mesh.indices);
    EXPECT_FLOAT_EQ(copy.uvs[1].x, 1.0f);
    EXPECT_FLOAT_EQ(copy.uvs[2].x, 0.5f);
    EXPECT_FLOAT_EQ(copy.uvs[2].y, 0.25f);
}

}  // namespace
}  // namespace util_tests
