/*
 * start() resolves the references and builds a private mesh; update() then rebakes that mesh and
 * passes the result to the collider. The references are tested again each frame, so losing one
 * just stops the baking.
 */
#include "util/BakeMeshController.h"

#include <memory>

#include "host/core/Registration.h"
#include "host/scene/GameObject.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Vantor::BakeMeshController, "BakeMeshController", "Vantor::BakeMeshController");

namespace Vantor {

void BakeMeshController::start() {
    // References assigned beforehand win; the search fills only empty ones.
    if (!_meshCollider) _meshCollider = getComponentInChildren<host::MeshCollider>();
    if (!_renderer) _renderer = getComponentInChildren<host::SkinnedMeshRenderer>();
    host::SkinnedMeshRenderer* renderer = _renderer.get();
    // No baker is made in this case, so _meshFilter stays empty and update() returns early.
    if (!renderer) return;
    host::GameObject* baker = world().createObject(kBakerName, &transform());
    _skinnedMeshBaker = baker;
    _meshFilter = baker->addComponent<host::MeshFilter>();
    // A copy: baking writes here every frame, and the shared mesh must keep its rest shape.
    if (renderer->sharedMesh()) _meshFilter->setMesh(*renderer->sharedMesh());
}

void BakeMeshController::update() {
    host::SkinnedMeshRenderer* renderer = _renderer.get();
    host::MeshFilter* filter = _meshFilter.get();
    host::MeshCollider* collider = _meshCollider.get();
    if (!renderer || !filter || !collider) return;
    host::MeshData& baked = filter->editMesh();
    renderer->bakeMesh(baked);
    // A new triangle mesh each frame keeps the one handed over earlier from being rewritten by the
    // next bake.
    auto triangles = std::make_shared<host::TriangleMesh>();
    triangles->vertices = baked.positions;
    triangles->indices = baked.indices;
    collider->setMesh(std::move(triangles));
}

}  // namespace Vantor
