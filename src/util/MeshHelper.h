// MeshHelper: top-down planar UV projection of a mesh onto the x-z extent of world bounds.
#pragma once

#include "host/math/Math.h"
#include "host/render/MeshData.h"
#include "host/scene/Transform.h"

namespace Vantor {

struct MeshHelper {
    // A copy of `mesh` with one UV per vertex, projectUV of that vertex; `mesh` is untouched.
    static host::MeshData projectUVS(const host::MeshData& mesh, const host::Transform& transform,
                                     const host::Bounds& bounds);
    // `position` (in the transform's local space) taken to world space; u and v are where its x and
    // z lie between the bounds' min and max, each clamped to 0..1.
    static host::Vec2 projectUV(const host::Transform& transform, const host::Bounds& bounds, host::Vec3 position);
};

}  // namespace Vantor
