/*
 * Checks, measures and completes triangle meshes held as parallel vertex arrays and an index list.
 * isValid only reports, while recalculateNormals copes with bad indices by skipping their
 * triangles.
 */
#include "host/render/MeshData.h"

namespace host {

void MeshData::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
}

bool MeshData::isValid() const {
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= positions.size()) return false;
    return true;
}

void MeshData::recalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    // Stops before an incomplete last triple: with 7 indices, t takes 0 and 3.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Not normalised: the cross product's length is twice the area, which gives the weighting.
        Vec3 n = Vec3::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        Vec3 u = n.normalized();
        // A vertex that no triangle uses has a zero sum, so it gets up.
        n = u.sqrMagnitude() > 0 ? u : Vec3::up();
    }
}

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real point keeps the origin out: x values 3 to 5 give 3..5, not 0..5.
    Bounds b{positions[0], positions[0]};
    for (const Vec3& p : positions) {
        b.min = Vec3::min(b.min, p);
        b.max = Vec3::max(b.max, p);
    }
    return b;
}

}  // namespace host
