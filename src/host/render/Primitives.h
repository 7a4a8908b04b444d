// Built-in meshes in the sizes a y-up engine's content expects, generated in code (no GPU needed).
#pragma once

#include <span>

#include "host/render/MeshData.h"

namespace host::Primitives {

enum class Kind { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// Unit cube centred on the origin, 24 vertices so every face has flat normals and a full 0..1 uv.
MeshData cube();
// Sphere of radius 0.5 (diameter 1) centred on the origin.
MeshData sphere(int segments = 32, int rings = 16);
// Capsule along y: total height 2 (y -1..1), radius 0.5; the straight part spans y -0.5..0.5.
MeshData capsule(int segments = 32, int capRings = 8);
// Capped cylinder along y: height 2 (y -1..1), radius 0.5.
MeshData cylinder(int segments = 32);
// Ground plane of 10 x 10 units in XZ, facing +y, split into `cells` x `cells` squares.
MeshData plane(int cells = 10);
// 1 x 1 quad in XY centred on the origin, its front facing -z: seen by a camera looking along +z.
// uv (0, 0) is the bottom-left corner (-x, -y).
MeshData quad();

// Segments around the round built-ins (sphere, capsule, cylinder) at each level of detail: level 0
// is the full mesh, each further level coarser, for objects that cover few pixels.
inline constexpr int kDetailSegments[] = {32, 20, 12};
inline constexpr int kDetailLevels = 3;
// Whether `kind` comes in the coarser levels above (the others have one level only).
bool hasDetailLevels(Kind kind);
// The built-in mesh; `detail` (0 .. kDetailLevels - 1) only changes the round kinds.
MeshData make(Kind kind, int detail = 0);

// Flat fan from `apex` across `rim` in the given order: triangle k is (apex, rim[k], rim[k + 1]).
// A rim swept clockwise when seen from above (increasing yaw in a y-up left-handed world) faces up.
// Writes into `out`, reusing its storage: meant to be rebuilt every frame. uv.x runs 0..1 along the
// rim, uv.y is 0 at the apex and 1 on the rim. Fewer than two rim points give an empty mesh.
void fan(Vec3 apex, std::span<const Vec3> rim, MeshData& out);

// A fan rebuilt in place frame after frame (a vision cone's outline), owning its mesh: each build
// gives what fan() gives, but the indices and uvs, which depend on the rim's count alone, are
// written only when that count differs from the last build's.
class FanMesh {
public:
    void build(Vec3 apex, std::span<const Vec3> rim);
    // Empty, keeping the storage.
    void clear();
    const MeshData& mesh() const { return _mesh; }

private:
    MeshData _mesh;
    std::size_t _rimCount = 0;  // the rim count whose indices and uvs `_mesh` holds; 0 for none
};

}  // namespace host::Primitives
