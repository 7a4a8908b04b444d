// BakeMeshController: keeps a mesh collider in step with an animated skinned mesh. Before its
// first frame it finds the first MeshCollider and SkinnedMeshRenderer on its object or children and
// makes a child "_MeshBaker" whose mesh filter holds a copy of the renderer's mesh; every frame it
// bakes the current pose into that copy (never into the renderer's shared mesh) and hands it to
// the collider. Without a renderer or a collider it does nothing.
#pragma once

#include <boost/describe.hpp>

#include "host/graphics/MeshFilter.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/physics/components/Collider.h"
#include "host/scene/Behaviour.h"

namespace Vantor {

class BakeMeshController : public host::Behaviour {
public:
    static constexpr const char* kBakerName = "_MeshBaker";

    host::SkinnedMeshRenderer* skinnedRenderer() const { return _renderer.get(); }
    host::MeshCollider* meshCollider() const { return _meshCollider.get(); }
    host::GameObject* skinnedMeshBaker() const { return _skinnedMeshBaker.get(); }
    host::MeshFilter* meshFilter() const { return _meshFilter.get(); }

    host::Ref<host::SkinnedMeshRenderer> _renderer;
    host::Ref<host::MeshCollider> _meshCollider;

protected:
    void start() override;
    void update() override;

private:
    host::Ref<host::GameObject> _skinnedMeshBaker;
    host::Ref<host::MeshFilter> _meshFilter;

    BOOST_DESCRIBE_CLASS(BakeMeshController, (), (_renderer, _meshCollider), (), ())
};

}  // namespace Vantor
