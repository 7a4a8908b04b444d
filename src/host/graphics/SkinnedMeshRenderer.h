// A mesh deformed by bones on the CPU: linear-blend skinning, where each vertex follows up to four
// bone transforms by weight. Bones are ordinary transforms; a bind pose is the inverse of a bone's
// world matrix when the mesh was bound, relative to the renderer's object (so the mesh's rest
// shape comes out unchanged while the bones rest). The shared mesh is never written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/math/Math.h"
#include "host/render/MeshData.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace host {

struct BoneWeight {
    std::array<std::uint16_t, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};  // sum to 1
};

class SkinnedMeshRenderer final : public Behaviour {
public:
    // The rest mesh, shared by every renderer that shows it.
    const std::shared_ptr<const MeshData>& sharedMesh() const { return _sharedMesh; }
    void setSharedMesh(std::shared_ptr<const MeshData> mesh) { _sharedMesh = std::move(mesh); }
    std::vector<Ref<Transform>>& bones() { return _bones; }
    std::vector<Mat4>& bindposes() { return _bindposes; }
    // One per vertex of the shared mesh; missing weights leave their vertex at rest.
    std::vector<BoneWeight>& boneWeights() { return _boneWeights; }
    // Binds the current bone poses as rest: every bind pose becomes inverse(bone) * renderer.
    void bindCurrentPose();

    // The current pose in the renderer's local space, written into `out` (positions and normals;
    // uvs and indices copied from the shared mesh). A destroyed bone counts as its bind pose.
    void bakeMesh(MeshData& out) const;

private:
    std::shared_ptr<const MeshData> _sharedMesh;
    std::vector<Ref<Transform>> _bones;
    std::vector<Mat4> _bindposes;
    std::vector<BoneWeight> _boneWeights;
};

}  // namespace host
