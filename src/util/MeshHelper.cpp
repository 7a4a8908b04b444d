/*
 * Gives vertices UVs by taking them to world space and normalising x and z against the bounds;
 * height plays no part.
 */
#include "util/MeshHelper.h"

namespace Vantor {

namespace {
// 0 for a degenerate range, as an engine's inverse-lerp gives.
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : host::clamp01((v - a) / (b - a)); }
}  // namespace

host::Vec2 MeshHelper::projectUV(const host::Transform& transform, const host::Bounds& bounds, host::Vec3 position) {
    host::Vec3 world = transform.transformPoint(position);
    // With bounds from x = 10 to 30, a world x of 15 gives u = 0.25; world z feeds v.
    return {inverseLerp(bounds.min.x, bounds.max.x, world.x), inverseLerp(bounds.min.z, bounds.max.z, world.z)};
}

host::MeshData MeshHelper::projectUVS(const host::MeshData& mesh, const host::Transform& transform,
                                      const host::Bounds& bounds) {
    host::MeshData copy = mesh;
    copy.uvs.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        copy.uvs[i] = projectUV(transform, bounds, mesh.positions[i]);
    return copy;
}

}  // namespace Vantor
