// Plain triangle-mesh data handed to a renderer: no GPU state, safe to build and test anywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "host/math/Math.h"

namespace host {

struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// Triangles are wound clockwise when seen from their front side, the convention of a left-handed
// y-up world: for a triangle (a, b, c), cross(b - a, c - a) points out of the front face.
// `normals` and `uvs` are either empty (the renderer uses up and (0, 0)) or one per position.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    // Empties every array but keeps the storage, so a mesh rebuilt each frame does not allocate.
    void clear();
    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Attribute arrays agree in length, the index count is a multiple of 3 and every index is in range.
    bool isValid() const;
    // Smooth per-vertex normals: the area-weighted sum of the faces that share each vertex.
    void recalculateNormals();
    // Box around all positions; a zero box at the origin for an empty mesh.
    Bounds bounds() const;
};

}  // namespace host
