// A mesh deformed by bones on the CPU: linear-blend skinning, where each vertex follows up to four
// bone transforms by weight. Bones are ordinary transforms; a bind pose is the inverse of a bone's
// pose in the renderer's space when the mesh was bound (so the mesh's rest shape comes out
// unchanged while the bones rest). The shared mesh is never written.
//
// Drawn by the RenderSystem while enabled on an active object, with its material: once per frame,
// and only when the camera sees it, the pose is skinned into the renderer's own vertices, and
// only the parts whose bones moved are recomputed; an unchanged pose costs one comparison per bone.
//
// Scene files give the body as `_parts` (SkinnedParts.h) over `_bones`: the renderer builds its
// mesh from them and binds the pose the bones have before its first frame.
#pragma once

#include <boost/describe.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/graphics/Material.h"
#include "host/graphics/SkinnedParts.h"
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
    ~SkinnedMeshRenderer() override;

    // The rest mesh, shared by every renderer that shows it.
    const std::shared_ptr<const MeshData>& sharedMesh() const { return _sharedMesh; }
    void setSharedMesh(std::shared_ptr<const MeshData> mesh);
    // Writable views; each call counts as a change of the binding.
    std::vector<Ref<Transform>>& bones();
    std::vector<Mat4>& bindposes();
    // One per vertex of the shared mesh; missing weights leave their vertex at rest.
    std::vector<BoneWeight>& boneWeights();
    const std::vector<Ref<Transform>>& bones() const { return _bones; }
    const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    // Binds the current bone poses as rest: every bind pose becomes the inverse of the bone's pose
    // in the renderer's space.
    void bindCurrentPose();
    // Builds the shared mesh and weights from `_parts` over the bones' current poses and binds
    // them. Parts that name an unknown shape or bone are left out with a warning.
    void buildFromParts();

    // The current pose in the renderer's local space, written into `out` (positions and normals;
    // uvs and indices copied from the shared mesh). A destroyed bone counts as its bind pose.
    void bakeMesh(MeshData& out) const;

    // ---- drawing
    // Skins the current pose into skinnedMesh() when it differs from the last one skinned; true
    // when the vertices changed. No allocation once the first pose is skinned.
    bool updateSkin();
    // The last skinned pose (the rest mesh before the first update): every array of the shared
    // mesh, positions and normals posed.
    const MeshData& skinnedMesh() const { return _skinned; }
    // Grows whenever skinnedMesh() changes.
    std::uint64_t skinVersion() const { return _skinVersion; }
    // Grows whenever more than the posed positions and normals may have changed (another mesh,
    // other weights): the uvs, the indices or the vertex count.
    std::uint64_t layoutVersion() const { return _layoutVersion; }
    // Box around the rest mesh in the renderer's space.
    const Bounds& localBounds() const { return _restBounds; }

    const Material& drawnMaterial() const;
    Material* sharedMaterial() const { return _material.get(); }
    void setSharedMaterial(Material* material) { _material = material; }

    Ref<Material> _material;
    std::vector<SkinnedPart> _parts;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Vertices [first, first + count) follow `bone` with weight 1.
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint16_t bone = 0;
    };

    // A bone's part in updateSkin; a body's slots lie side by side.
    struct BoneSlot {
        Mat4 skin;  // the bone's pose in the renderer's space times its bind pose
        Mat4 bind;
        const Transform* bone = nullptr;  // the bone `skin` was worked out for
        std::uint64_t stamp = 0;          // its localChangeStamp() then
        std::uint8_t kind = 0;            // how the pose was found (see SkinnedMeshRenderer.cpp)
        bool keepsLength = true;          // the upper 3 x 3 of `skin` has unit columns
        bool moved = true;                // `skin` changed in the last update
    };

    // The bone's pose in the renderer's space. Taken through the local matrices below the nearest
    // shared ancestor, so it does not change (by so much as a bit) when the whole character moves.
    Mat4 poseInRenderer(const Transform& bone) const;
    void skinMatrices(std::vector<Mat4>& out) const;
    // Brings every slot up to the current pose; true when any skin matrix changed.
    bool updateSlots();
    void prepare();
    void skinBlended(std::uint32_t v);

    // What every frame's culling and skinning reads comes first, side by side (a crowd's renderers
    // are visited one after another, each from a cold cache); then the binding and the rest.
    std::shared_ptr<const MeshData> _sharedMesh;
    Bounds _restBounds;
    // Run-time state of updateSkin(), rebuilt by prepare() after any change of the binding.
    bool _prepared = false;
    bool _skinnedOnce = false;
    std::uint64_t _selfStamp = 0;  // the renderer's transform's localChangeStamp() at the last update
    std::uint64_t _skinVersion = 0;
    std::vector<BoneSlot> _slots;  // one per bone
    std::vector<Ref<Transform>> _bones;
    std::vector<Span> _spans;
    std::vector<std::uint32_t> _blended;
    MeshData _skinned;
    std::uint64_t _layoutVersion = 0;

    std::vector<Mat4> _bindposes;
    std::vector<BoneWeight> _boneWeights;

    BOOST_DESCRIBE_CLASS(SkinnedMeshRenderer, (), (_material, _parts), (), (_bones))
};

}  // namespace host
