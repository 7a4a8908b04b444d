// TerrainGenerator: grid size and extent for a table of settings, heights from the red channel,
// the refused tile counts, and a collider that lies where the mesh is drawn.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "host/graphics/MeshFilter.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "util/TerrainGenerator.h"

namespace util_tests {
namespace {

using host::Vec3;
using Vantor::TerrainGenerator;

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TerrainGeneratorTest : public testing_support::HeadlessWorld {
protected:
    // A generator on an object with a mesh filter (and a mesh collider), not yet generated.
    TerrainGenerator* makeTerrain(bool withCollider = false) {
        host::GameObject* go = make("Ground");
        _filter = go->addComponent<host::MeshFilter>();
        if (withCollider) _collider = go->addComponent<host::MeshCollider>();
        _filter->setMesh(host::MeshData{});  // a mesh is there: creation does not generate
        return go->addComponent<TerrainGenerator>();
    }
    host::MeshFilter* _filter = nullptr;
    host::MeshCollider* _collider = nullptr;
};

struct GridCase {
    const char* name;
    int mapWidth, mapHeight, xTiles, yTiles;
    host::Vec2 pivot;
    std::size_t vertices, indices;
    Vec3 first, last;
};

const GridCase kGrids[] = {
    {"Defaults", 100, 100, 10, 10, {0, 0}, 121, 600, {0, 0, 0}, {100, 0, 100}},
    {"CentredPivot", 100, 100, 10, 10, {0.5f, 0.5f}, 121, 600, {-50, 0, -50}, {50, 0, 50}},
    {"OneTile", 4, 6, 1, 1, {0, 0}, 4, 6, {0, 0, 0}, {4, 0, 6}},
    {"UnevenTiles", 30, 10, 3, 2, {1, 0}, 12, 36, {-30, 0, 0}, {0, 0, 10}},
};

TEST_F(TerrainGeneratorTest, GridSizeAndExtent) {
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.name);
        TerrainGenerator* t = makeTerrain();
        t->_mapWidth = c.mapWidth;
        t->_mapHeight = c.mapHeight;
        t->_xTileCount = c.xTiles;
        t->_yTileCount = c.yTiles;
        t->_pivotPoint = c.pivot;
        ASSERT_TRUE(t->applyHeightmap());
        const host::MeshData* mesh = _filter->customMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        EXPECT_EQ(mesh->indices.size(), c.indices);
        EXPECT_TRUE(mesh->isValid());
        expectNear(mesh->positions.front(), c.first);
        expectNear(mesh->positions.back(), c.last);
        EXPECT_FLOAT_EQ(mesh->uvs.back().x, 1.0f);
        EXPECT_FLOAT_EQ(mesh->uvs.back().y, 1.0f);
        // Every face looks up.
        for (const Vec3& n : mesh->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(t->xTileSize(), float(c.mapWidth) / float(c.xTiles));
    }
}

TEST_F(TerrainGeneratorTest, HeightsComeFromTheRedChannel) {
    TerrainGenerator* t = makeTerrain();
    // 22 pixels over 11 vertices a side: vertex j samples pixel floor(22 * j / 11) = 2j.
    host::Texture2D map(22, 22);
    map.setPixel(0, 0, {1, 0, 0, 1});     // pure red: full amplitude
    map.setPixel(2, 0, {0.5f, 1, 1, 1});  // only red counts
    map.setPixel(21, 21, {1, 0, 0, 1});   // the far corner is never sampled
    t->setHeightmap(map);
    ASSERT_TRUE(t->applyHeightmap());
    const auto& v = t->vertices();
    expectNear(v[0], {0, 5, 0});
    EXPECT_NEAR(v[1].y, 5.0f * 128.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v.back().y, 0.0f);  // samples pixel (20, 20)
    t->_amplitude = 2.0f;
    ASSERT_TRUE(t->applyHeightmap());
    EXPECT_FLOAT_EQ(t->vertices()[0].y, 2.0f);
}

TEST_F(TerrainGeneratorTest, TheFirstGeneratedMeshIsNamedAfterTheRuntime) {
    host::GameObject* go = make("Hills");
    host::MeshFilter* filter = go->addComponent<host::MeshFilter>();
    go->addComponent<TerrainGenerator>();  // no mesh yet: creation generates
    ASSERT_TRUE(filter->hasCustomMesh());
    EXPECT_EQ(filter->meshName(), "RuntimeGenerated_Mesh");
    EXPECT_EQ(filter->customMesh()->vertexCount(), 121u);
}

TEST_F(TerrainGeneratorTest, ATileCountBelowOneIsRefused) {
    const int kCounts[][2] = {{0, 10}, {10, 0}, {0, 0}, {-3, 4}};
    TerrainGenerator* t = makeTerrain();
    ASSERT_TRUE(t->applyHeightmap());
    std::uint64_t version = _filter->version();
    for (const auto& c : kCounts) {
        SCOPED_TRACE(testing::Message() << c[0] << " x " << c[1]);
        t->_xTileCount = c[0];
        t->_yTileCount = c[1];
        EXPECT_FALSE(t->applyHeightmap());
        EXPECT_EQ(_filter->version(), version);
        EXPECT_EQ(_filter->customMesh()->vertexCount(), 121u);
    }
    EXPECT_EQ(log().countContaining("[TerrainGenerator::applyHeightmap] Tile counts must be at least 1"), 4);
}

TEST_F(TerrainGeneratorTest, TheColliderLiesWhereTheMeshIsDrawn) {
    TerrainGenerator* t = makeTerrain(true);
    host::Texture2D map(2, 2);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) map.setPixel(x, y, {0.4f, 0, 0, 1});  // a plateau 2 high
    t->setHeightmap(map);
    t->_pivotPoint = {0.5f, 0.5f};
    ASSERT_TRUE(t->applyHeightmap());
    frames(1);
    auto hit = host::Physics::raycast({10, 20, -10}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, _collider);
    EXPECT_NEAR(hit->point.y, 5.0f * 102.0f / 255.0f, 1e-3f);
    // Outside the grid there is nothing.
    EXPECT_FALSE(host::Physics::raycast({60, 20, 0}, {0, -1, 0}, 50.0f).has_value());
}

}  // namespace
}  // namespace util_tests
