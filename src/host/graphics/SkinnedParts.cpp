/*
 * Builds one mesh for a whole body by walking the parts in order: each part's shape is generated,
 * moved through its bone's pose into the renderer's space, and appended to the shared vertex,
 * index and weight lists. A part with an unusable bone or shape name adds a line to the refused
 * list instead of geometry, and the rest still go in.
 */
#include "host/graphics/SkinnedParts.h"

#include <algorithm>

#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/render/Primitives.h"

namespace host {

namespace {

bool shapeOf(const std::string& name, int segments, MeshData& out) {
    // Rings follow from the clamped count with a floor of 2: 12 segments give a sphere 6 rings,
    // while 3 would give 1 and is raised to 2.
    const int around = std::clamp(segments, 3, 64);
    if (name == "Sphere") {
        out = Primitives::sphere(around, std::max(around / 2, 2));
    } else if (name == "Capsule") {
        out = Primitives::capsule(around, std::max(around / 4, 2));
    } else if (name == "Cylinder") {
        out = Primitives::cylinder(around);
    } else if (name == "Cube") {
        out = Primitives::cube();
    } else {
        return false;
    }
    return true;
}

// Normals go through the inverse transpose, so a squashed sphere keeps normals square to its surface.
Vec3 normalThrough(const Mat4& inverse, Vec3 n) {
    Vec3 r{inverse.m[0][0] * n.x + inverse.m[0][1] * n.y + inverse.m[0][2] * n.z,
           inverse.m[1][0] * n.x + inverse.m[1][1] * n.y + inverse.m[1][2] * n.z,
           inverse.m[2][0] * n.x + inverse.m[2][1] * n.y + inverse.m[2][2] * n.z};
    return r.normalized();
}

}  // namespace

PartsMesh buildPartsMesh(std::span<const SkinnedPart> parts, std::span<const Mat4> bonePoses) {
    PartsMesh out;
    MeshData shape;
    for (const SkinnedPart& part : parts) {
        if (part.bone < 0 || std::size_t(part.bone) >= bonePoses.size()) {
            out.refused.push_back("bone " + std::to_string(part.bone) + " of " + std::to_string(bonePoses.size()));
            continue;
        }
        if (!shapeOf(part.mesh, part.segments, shape)) {
            out.refused.push_back("shape '" + part.mesh + "'");
            continue;
        }
        // Read right to left: the part's own scale, rotation and offset come first, then the
        // bone's pose.
        const Mat4 toRenderer =
            bonePoses[std::size_t(part.bone)] * Mat4::trs(part.position, Quat::euler(part.rotation), part.scale);
        const Mat4 inverse = toRenderer.inverse();
        // Taken before this part's vertices go in, since shape indices start at 0: after a part of
        // 24 vertices, index 5 of the next becomes 29.
        const auto base = static_cast<uint32_t>(out.mesh.positions.size());
        for (std::size_t v = 0; v < shape.positions.size(); ++v) {
            out.mesh.positions.push_back(toRenderer.multiplyPoint(shape.positions[v]));
            out.mesh.normals.push_back(
                normalThrough(inverse, v < shape.normals.size() ? shape.normals[v] : Vec3::up()));
            out.mesh.uvs.push_back(v < shape.uvs.size() ? shape.uvs[v] : Vec2{});
        }
        for (uint32_t i : shape.indices) out.mesh.indices.push_back(base + i);
        BoneWeight w;
        w.bones[0] = static_cast<std::uint16_t>(part.bone);
        out.weights.insert(out.weights.end(), shape.positions.size(), w);
    }
    return out;
}

}  // namespace host
