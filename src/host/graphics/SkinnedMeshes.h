// The RenderSystem's part for skinned meshes: the enabled SkinnedMeshRenderers, which of them the
// camera sees, their skinning, and the dynamic meshes their poses are uploaded into. Skinning costs
// nothing for a renderer out of view or standing still (see SkinnedMeshRenderer::updateSkin).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/graphics/SkinnedParts.h"
#include "host/render/RenderFrame.h"

namespace host {

class GpuResources;
class Renderer;
class SkinnedMeshRenderer;

class SkinnedMeshes {
public:
    SkinnedMeshes();
    ~SkinnedMeshes();
    SkinnedMeshes(const SkinnedMeshes&) = delete;
    SkinnedMeshes& operator=(const SkinnedMeshes&) = delete;

    void enlist(SkinnedMeshRenderer& renderer);
    void delist(SkinnedMeshRenderer& renderer);
    // Enabled renderers on active objects, in creation order.
    const std::vector<SkinnedMeshRenderer*>& renderers() const { return _renderers; }

    // Finds the renderers whose bounds lie in `camera`'s view (aspect: width / height) and skins
    // those whose pose changed. Returns how many were skinned.
    int skinVisible(const CameraData& camera, float aspect);
    // The renderers the last skinVisible found in view.
    const std::vector<SkinnedMeshRenderer*>& visible() const { return _visible; }
    // Uploads what changed since the last upload and adds one draw per renderer in view.
    void collect(GpuResources& resources, RenderFrame& frame);

    // Meshes are made on this renderer (not owned); changing it frees those on the previous one.
    void setRenderer(Renderer* renderer);
    // The renderer is going away: frees its mesh.
    void forget(const SkinnedMeshRenderer& renderer);
    void releaseAll();

    // buildPartsMesh, with the rest mesh shared by every body built from the same parts over the
    // same bone poses (to the bit), so that a crowd of one kind skins from one mesh in the cache.
    // The mesh comes back in `mesh`; the weights and refused parts as buildPartsMesh gives them.
    PartsMesh buildShared(std::span<const SkinnedPart> parts, std::span<const Mat4> bonePoses,
                          std::shared_ptr<const MeshData>& mesh);

private:
    struct Uploaded {
        MeshId mesh;
        std::uint64_t version = 0;
        std::uint64_t layout = 0;
    };

    Renderer* _renderer = nullptr;
    std::vector<SkinnedMeshRenderer*> _renderers;
    std::vector<SkinnedMeshRenderer*> _visible;
    std::unordered_map<std::int64_t, Uploaded> _uploaded;  // by the renderer's instance id

    // Rest meshes built from parts, kept while a body uses them.
    struct Built {
        std::vector<SkinnedPart> parts;
        std::vector<Mat4> poses;
        std::weak_ptr<const MeshData> mesh;
        std::vector<BoneWeight> weights;
        std::vector<std::string> refused;
    };
    std::vector<Built> _built;
};

}  // namespace host
