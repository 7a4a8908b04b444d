/*
 * Checks the built-in meshes by their geometric properties instead of stored vertex lists: bounds,
 * uv range, closed surfaces, outward normals, clockwise winding and shrinking levels of detail.
 * The table kCases drives most of these tests, and each shape runs through every detail level
 * where that matters. The fan tests build rims of points and compare meshes rebuilt in used
 * storage with fresh ones. The MeshData tests at the end cover isValid and recalculateNormals,
 * using the same primitives as input.
 */
#include "host/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace host;

namespace {

// What one shape must satisfy. The bounds hold at every level of detail, so a coarser mesh still
// has to reach the same extremes. The flag closed selects the edge test and the outward test; open
// shapes are checked against facing instead, which closed ones leave at zero.
struct Case {
    Primitives::Kind kind;
    const char* name;
    bool closed;
    Vec3 min, max;
    Vec3 facing;  // open meshes: the one normal every vertex must have
};

// Capsule and cylinder are 2 high and 1 wide, the plane is 10 by 10 and faces up, and the quad
// faces -z.
const Case kCases[] = {
    {Primitives::Kind::Cube, "cube", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {}},
    {Primitives::Kind::Sphere, "sphere", true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {}},
    {Primitives::Kind::Capsule, "capsule", true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {}},
    {Primitives::Kind::Cylinder, "cylinder", true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {}},
    {Primitives::Kind::Plane, "plane", false, {-5, 0, -5}, {5, 0, 5}, {0, 1, 0}},
    {Primitives::Kind::Quad, "quad", false, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1}},
};

// Positions welded on a fine grid, so seams with duplicated vertices count as shared.
using Key = std::tuple<long, long, long>;
Key key(Vec3 p) {
    // The grid step is 0.0001: 0.5 and 0.50001 both become 5000. Integers also make -0 and 0 the
    // same key, and give the map an exact order.
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Compares per component with a tolerance of 0.001, and names the shape and the property in the
// failure message.
void expectNear(Vec3 a, Vec3 b, const char* what, const char* name) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << name << " " << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << name << " " << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << name << " " << what;
}

}  // namespace

TEST(Primitives, MeshesAreValidWithSaneBounds) {
    for (int detail = 0; detail < Primitives::kDetailLevels; ++detail)
        for (const Case& c : kCases) {
            MeshData m = Primitives::make(c.kind, detail);
            ASSERT_TRUE(m.isValid()) << c.name;
            EXPECT_EQ(m.normals.size(), m.positions.size()) << c.name;
            EXPECT_EQ(m.uvs.size(), m.positions.size()) << c.name;
            EXPECT_GT(m.triangleCount(), 0u) << c.name;
            Bounds b = m.bounds();
            expectNear(b.min, c.min, "min", c.name);
            expectNear(b.max, c.max, "max", c.name);
            for (Vec2 uv : m.uvs) {
                // The small slack allows for float rounding at the ends of the 0..1 range.
                EXPECT_GE(uv.x, -1e-5f) << c.name;
                EXPECT_LE(uv.x, 1 + 1e-5f) << c.name;
                EXPECT_GE(uv.y, -1e-5f) << c.name;
                EXPECT_LE(uv.y, 1 + 1e-5f) << c.name;
            }
        }
}

TEST(Primitives, ClosedMeshesShareEveryEdgeWithAnOppositeTwin) {
    for (int detail = 0; detail < Primitives::kDetailLevels; ++detail)
        for (const Case& c : kCases) {
            if (!c.closed) continue;
            MeshData m = Primitives::make(c.kind, detail);
            // Directed edge -> count. In a closed, consistently wound mesh each edge a->b appears once
            // and its twin b->a appears once.
            std::map<std::pair<Key, Key>, int> edges;
            for (std::size_t t = 0; t < m.indices.size(); t += 3)
                for (int e = 0; e < 3; ++e) {
                    Key a = key(m.positions[m.indices[t + e]]);
                    // The modulo closes the loop: a triangle 0, 1, 2 gives the edges 0->1, 1->2
                    // and 2->0.
                    Key b = key(m.positions[m.indices[t + (e + 1) % 3]]);
                    if (a != b) ++edges[{a, b}];  // edges collapsed at a pole are not edges
                }
            int bad = 0;
            for (const auto& [edge, count] : edges) {
                auto twin = edges.find({edge.second, edge.first});
                // A hole leaves an edge without a twin. A triangle wound the wrong way runs along
                // its neighbour's edge in the same direction, so that edge counts 2 and its twin
                // is missing.
                if (count != 1 || twin == edges.end() || twin->second != 1) ++bad;
            }
            EXPECT_EQ(bad, 0) << c.name << ": edges without exactly one opposite twin";
        }
}

TEST(Primitives, NormalsPointOutwardAndTrianglesFaceThem) {
    for (int detail = 0; detail < Primitives::kDetailLevels; ++detail)
        for (const Case& c : kCases) {
            MeshData m = Primitives::make(c.kind, detail);
            Vec3 centre = m.bounds().centre();
            for (std::size_t i = 0; i < m.positions.size(); ++i) {
                EXPECT_NEAR(m.normals[i].magnitude(), 1.0f, 1e-4f) << c.name;
                // A flat mesh contains its own centre, so the offset from it is at right angles to
                // the normal and says nothing about the side; open shapes are compared with their
                // fixed normal.
                if (c.closed) {
                    // Every shape here is convex, so outward means away from the centre.
                    EXPECT_GT(Vec3::dot(m.normals[i], m.positions[i] - centre), 0) << c.name << " vertex " << i;
                } else {
                    expectNear(m.normals[i], c.facing, "normal", c.name);
                }
            }
            // Clockwise front faces: cross(b - a, c - a) points the same way as the vertex normals.
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                     d = m.positions[m.indices[t + 2]];
                Vec3 face = Vec3::cross(b - a, d - a);
                // The cross product's length is twice the area, so this skips triangles where that
                // is below 1e-6: their direction would be rounding noise.
                if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate pole triangle
                // Only the sign of the dot product matters, so the sum needs no division or
                // normalising.
                Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
                EXPECT_GT(Vec3::dot(face, n), 0) << c.name << " triangle " << t / 3;
            }
        }
}

TEST(Primitives, EachLevelOfDetailOfARoundMeshHasFewerTrianglesAndTheOthersOneLevel) {
    for (const Case& c : kCases) {
        const MeshData full = Primitives::make(c.kind);
        // Moves along with the loop, so each level is compared with the one just before it, not
        // only with the full mesh.
        std::size_t previous = full.triangleCount();
        for (int detail = 1; detail < Primitives::kDetailLevels; ++detail) {
            const MeshData m = Primitives::make(c.kind, detail);
            if (Primitives::hasDetailLevels(c.kind)) {
                EXPECT_LT(m.triangleCount(), previous) << c.name << " level " << detail;
            } else {
                // Shapes without detail levels must give the same mesh whatever level is asked
                // for.
                EXPECT_EQ(m.positions, full.positions) << c.name << " level " << detail;
                EXPECT_EQ(m.indices, full.indices) << c.name << " level " << detail;
            }
            previous = m.triangleCount();
        }
    }
    EXPECT_EQ(Primitives::make(Primitives::Kind::Sphere, 0).triangleCount(), Primitives::sphere().triangleCount());
    EXPECT_EQ(Primitives::make(Primitives::Kind::Capsule, 0).triangleCount(), Primitives::capsule().triangleCount());
}

TEST(Primitives, FanFacesUpForAClockwiseSweepAndReusesStorage) {
    std::vector<Vec3> rim;
    // Seven rim points from -45 to 45 degrees, which makes 8 vertices with the apex and 6
    // triangles.
    for (int deg = -45; deg <= 45; deg += 15) {
        float a = static_cast<float>(deg) * kDeg2Rad;
        rim.push_back({std::sin(a) * 4, 0, std::cos(a) * 4});  // yaw grows clockwise seen from above
    }
    MeshData fan;
    Primitives::fan({}, rim, fan);
    ASSERT_TRUE(fan.isValid());
    EXPECT_EQ(fan.vertexCount(), rim.size() + 1);
    EXPECT_EQ(fan.triangleCount(), rim.size() - 1);
    for (std::size_t t = 0; t < fan.indices.size(); t += 3) {
        EXPECT_EQ(fan.indices[t], 0u);
        // For the rim points at 0 and 15 degrees, (0, 0, 4) and (1.04, 0, 3.86), the y of the
        // cross product is 4 * 1.04 = 4.14, so the face points up.
        Vec3 face = Vec3::cross(fan.positions[fan.indices[t + 1]] - fan.positions[0],
                                fan.positions[fan.indices[t + 2]] - fan.positions[0]);
        EXPECT_GT(face.y, 0) << "triangle " << t / 3 << " faces down";
    }
    for (Vec3 n : fan.normals) expectNear(n, Vec3::up(), "normal", "fan");

    // Kept only to compare addresses: six rim points fit where seven were, so the vector has no
    // need to move.
    const Vec3* storage = fan.positions.data();
    rim.pop_back();
    Primitives::fan({}, rim, fan);
    EXPECT_EQ(fan.positions.data(), storage) << "a smaller rebuild should not reallocate";
    EXPECT_EQ(fan.triangleCount(), rim.size() - 1);

    Primitives::fan({}, std::span<const Vec3>(rim.data(), 1), fan);
    EXPECT_EQ(fan.vertexCount(), 0u) << "one rim point makes no triangle";
}

// A FanMesh keeps its indices and uvs while the rim's count stays: every build, of the same count
// with other points, of another count, of too few points or after a clear, equals fan() afresh.
TEST(Primitives, AFanMeshRebuiltFrameAfterFrameEqualsAFreshFan) {
    // Points 5 degrees apart, with every other one raised by 0.05 so the rim is not flat. The turn
    // shifts all of them, which changes the positions but not the count.
    auto rimOf = [](int points, float turn) {
        std::vector<Vec3> rim;
        for (int k = 0; k < points; ++k) {
            const float a = (static_cast<float>(k * 5 - 45) + turn) * kDeg2Rad;
            rim.push_back({std::sin(a) * 2.5f, 0.05f * static_cast<float>(k % 2), std::cos(a) * 2.5f});
        }
        return rim;
    };
    // The order of the builds matters, since each one starts from what the one before left: same
    // count with other points, fewer, more, a single point that makes no triangle, the same rim
    // again after a clear, and last the largest.
    struct Build {
        int points;
        float turn;
        bool clearFirst;
    } builds[] = {{30, 0, false}, {30, 7, false}, {5, 0, false}, {5, -3, false}, {12, 1, false},
                  {1, 0, false},  {12, 2, false}, {12, 2, true}, {40, 9, false}};
    // Lives across all the builds, while the mesh it is compared with is new each time.
    Primitives::FanMesh reused;
    for (const Build& b : builds) {
        const std::vector<Vec3> rim = rimOf(b.points, b.turn);
        if (b.clearFirst) {
            reused.clear();
            EXPECT_EQ(reused.mesh().vertexCount(), 0u);
        }
        reused.build({0.1f, 0, 0.3f}, rim);
        MeshData fresh;
        Primitives::fan({0.1f, 0, 0.3f}, rim, fresh);
        // Exact equality, without a tolerance: reuse must not change a single value.
        EXPECT_EQ(reused.mesh().positions, fresh.positions) << b.points << " turned " << b.turn;
        EXPECT_EQ(reused.mesh().normals, fresh.normals) << b.points << " turned " << b.turn;
        EXPECT_EQ(reused.mesh().uvs, fresh.uvs) << b.points << " turned " << b.turn;
        EXPECT_EQ(reused.mesh().indices, fresh.indices) << b.points << " turned " << b.turn;
    }
}

// A fan rebuilt in storage that held a larger or a smaller one is the fan built afresh, with
// triangle k = (apex, rim[k], rim[k + 1]) and uv.x running 0..1 along the rim.
TEST(Primitives, FanRebuiltInUsedStorageEqualsAFreshOne) {
    auto rimOf = [](int points) {
        std::vector<Vec3> rim;
        for (int k = 0; k < points; ++k) {
            const float a = static_cast<float>(k * 7 - 40) * kDeg2Rad;
            rim.push_back({std::sin(a) * 3, 0.1f * static_cast<float>(k % 3), std::cos(a) * 3});
        }
        return rim;
    };
    MeshData reused;
    // Shrinks, grows, drops to 2 points, the fewest that make a triangle, then grows past all
    // earlier sizes. Leftovers of a larger fan or a missing tail would differ from the fresh one.
    for (int points : {30, 5, 12, 2, 40}) {
        const std::vector<Vec3> rim = rimOf(points);
        Primitives::fan({0.2f, 0, -0.1f}, rim, reused);
        MeshData fresh;
        Primitives::fan({0.2f, 0, -0.1f}, rim, fresh);
        EXPECT_EQ(reused.positions, fresh.positions) << points;
        EXPECT_EQ(reused.normals, fresh.normals) << points;
        EXPECT_EQ(reused.uvs, fresh.uvs) << points;
        EXPECT_EQ(reused.indices, fresh.indices) << points;
        ASSERT_EQ(fresh.triangleCount(), rim.size() - 1);
        // Vertex 0 is the apex, so rim[k] is vertex k + 1: triangle 3 has the indices 0, 4, 5.
        // Writing k + 1 < size avoids subtracting from an unsigned size.
        for (uint32_t k = 0; k + 1 < rim.size(); ++k) {
            EXPECT_EQ(fresh.indices[k * 3], 0u);
            EXPECT_EQ(fresh.indices[k * 3 + 1], k + 1);
            EXPECT_EQ(fresh.indices[k * 3 + 2], k + 2);
        }
        EXPECT_EQ(fresh.positions[0], (Vec3{0.2f, 0, -0.1f}));
        EXPECT_EQ(fresh.uvs[1].x, 0.0f);
        EXPECT_EQ(fresh.uvs.back().x, 1.0f);
        // The apex belongs to no single rim point, so it takes the middle of the range.
        EXPECT_EQ(fresh.uvs[0].x, 0.5f);
    }
}

TEST(MeshData, ValidityChecksEveryArray) {
    MeshData good = Primitives::quad();
    struct Broken {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so the table needs no
        // std::function.
        void (*apply)(MeshData&);
    };
    // Each entry breaks one rule on an otherwise valid quad: index 4 is one past its four
    // vertices, and removing an index leaves 5.
    const Broken cases[] = {
        {"index out of range", [](MeshData& m) { m.indices[2] = 4; }},
        {"index count not a multiple of 3", [](MeshData& m) { m.indices.pop_back(); }},
        {"normal count differs", [](MeshData& m) { m.normals.pop_back(); }},
        {"uv count differs", [](MeshData& m) { m.uvs.push_back({}); }},
    };
    EXPECT_TRUE(good.isValid());
    for (const Broken& b : cases) {
        // A fresh copy for each case, so one breakage does not carry over and hide whether the
        // next is detected.
        MeshData m = good;
        b.apply(m);
        EXPECT_FALSE(m.isValid()) << b.what;
    }
    MeshData bare = good;
    // Empty arrays count as left out, unlike arrays of the wrong length, which the cases above
    // expect to be refused.
    bare.normals.clear();
    bare.uvs.clear();
    EXPECT_TRUE(bare.isValid()) << "normals and uvs may be left out";
}

TEST(MeshData, RecalculatedNormalsMatchTheBuiltInOnes) {
    for (const Case& c : kCases) {
        if (c.kind == Primitives::Kind::Cube || c.kind == Primitives::Kind::Cylinder) continue;  // hard edges
        MeshData m = Primitives::make(c.kind);
        MeshData r = m;
        r.recalculateNormals();
        // A vertex that no triangle refers to has no face to derive a normal from, so it is left
        // out of the comparison.
        std::vector<bool> used(m.positions.size(), false);
        for (uint32_t i : m.indices) used[i] = true;
        for (std::size_t i = 0; i < m.positions.size(); ++i)
            if (used[i]) {
                // For unit normals 0.9 allows about 26 degrees: normals averaged from flat faces
                // differ somewhat from those of the true curve, but a flipped one would be
                // negative.
                EXPECT_GT(Vec3::dot(m.normals[i], r.normals[i]), 0.9f) << c.name << " vertex " << i;
            }
    }
}
