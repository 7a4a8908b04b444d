// A character's body as a few built-in shapes, each riding one bone: the mesh a SkinnedMeshRenderer
// builds for itself from its `_parts` field, with every vertex weighted fully to its part's bone.
// One mesh for the whole body keeps a character to one draw, and skinning it moves only the parts
// whose bones moved.
#pragma once

#include <boost/describe.hpp>

#include <span>
#include <string>
#include <vector>

#include "host/math/Math.h"
#include "host/render/MeshData.h"

namespace host {

struct BoneWeight;

struct SkinnedPart {
    int bone = 0;                 // index into the renderer's bones
    std::string mesh = "Sphere";  // "Sphere", "Capsule", "Cylinder" or "Cube", as MeshFilter names them
    Vec3 position;                // of the shape's centre, in the bone's space at rest
    Vec3 rotation;                // Euler degrees, in the bone's space
    Vec3 scale = Vec3::one();     // positive; the built-in sizes (a unit sphere, a capsule 2 tall)
    int segments = 12;            // around the shape's axis; rings follow from it
};
BOOST_DESCRIBE_STRUCT(SkinnedPart, (), (bone, mesh, position, rotation, scale, segments))

struct PartsMesh {
    MeshData mesh;                     // in the renderer's space, parts in list order
    std::vector<BoneWeight> weights;   // one per vertex
    std::vector<std::string> refused;  // parts left out: an unknown shape or a bone out of range
};

// `bonePoses[i]` is bone i's pose in the renderer's space at rest. Parts keep their shape's
// clockwise winding; normals follow non-uniform scales.
PartsMesh buildPartsMesh(std::span<const SkinnedPart> parts, std::span<const Mat4> bonePoses);

}  // namespace host
