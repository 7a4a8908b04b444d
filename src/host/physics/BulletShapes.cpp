// Bullet collision shapes from ShapeDesc. Sizes are baked into the shape (no local scaling) so that
// capsules keep round caps under any scale; a scale change builds a new shape.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/physics/BulletWorld.h"

namespace host {

namespace {

constexpr float kMinSize = 0.001f;  // metres

float sized(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinSize) : kMinSize; }

bool validMesh(const TriangleMesh* mesh) {
    if (!mesh || mesh->indices.empty() || mesh->indices.size() % 3 != 0) return false;
    for (auto i : mesh->indices)
        if (i >= mesh->vertices.size()) return false;
    return true;
}

BuiltShape buildMesh(const TriangleMesh& mesh, Vec3 scale) {
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet in place");
    BuiltShape out;
    // Bullet only reads through these pointers; the mesh is kept alive by the body's ShapeDesc.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh.indices.size() / 3),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices.data())), 3 * int(sizeof(std::uint32_t)),
        static_cast<int>(mesh.vertices.size()), reinterpret_cast<btScalar*>(const_cast<Vec3*>(mesh.vertices.data())),
        int(sizeof(Vec3)));
    out.meshInterface->setScaling(btVector3(sized(scale.x), sized(scale.y), sized(scale.z)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    return out;
}

}  // namespace

BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale) {
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    BuiltShape out;
    switch (desc.type) {
        case ShapeType::Box: {
            btVector3 half(sized(desc.halfExtents.x * sx), sized(desc.halfExtents.y * sy),
                           sized(desc.halfExtents.z * sz));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin rounds the box's edges inside its extents; it must stay below the
            // thinnest half extent or the box turns inside out.
            float thinnest = std::min({float(half.x()), float(half.y()), float(half.z())});
            box->setMargin(std::min(float(box->getMargin()), 0.25f * thinnest));
            out.shape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            out.shape = std::make_unique<btSphereShape>(sized(desc.radius * std::max({sx, sy, sz})));
            break;
        case ShapeType::Capsule: {
            float r = sized(desc.radius * std::max(sx, sz));
            float h = sized(desc.height * sy);
            // Bullet's height is the cylinder between the caps.
            out.shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
            break;
        }
        case ShapeType::Mesh:
            if (validMesh(desc.mesh.get())) return buildMesh(*desc.mesh, scale);
            Log::warning("[PhysicsWorld] createBody: mesh shape without valid triangles; using a 1 mm box");
            out.shape = std::make_unique<btBoxShape>(btVector3(kMinSize, kMinSize, kMinSize));
            break;
    }
    return out;
}

}  // namespace host
