// The meshes and textures one renderer holds for the scene's components: one GPU mesh per built-in
// kind, one per MeshFilter with its own data (uploaded again only when its version changed), and
// textures by asset path. Internal to the RenderSystem.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "host/render/Primitives.h"
#include "host/render/RenderFrame.h"

namespace host {

class Material;
class MeshFilter;
class Renderer;

class GpuResources {
public:
    explicit GpuResources(Renderer& renderer) : _renderer(renderer) {}
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // The mesh to draw for `filter`: its own data, else its built-in mesh; none when it has neither.
    MeshId meshFor(const MeshFilter& filter);
    // Sets `draw.coarser` for a filter showing a round built-in, when the renderer draws coarser
    // meshes; leaves it empty otherwise.
    void coarserFor(const MeshFilter& filter, MeshDraw& draw);
    MeshId builtin(Primitives::Kind kind, int detail = 0);
    // The filter is going away: frees its GPU mesh.
    void forget(const MeshFilter& filter);
    // The texture at `path` below the asset directory, loaded once; none (after one warning from
    // the renderer) when it cannot be read.
    TextureId texture(const std::string& path);
    // Copies what `material` gives a draw (colour, texture and its placement, lighting flags) into
    // `draw`, the same for plain and skinned meshes.
    void applyMaterial(const Material& material, MeshDraw& draw);
    // Frees everything this holds on the renderer.
    void releaseAll();

    std::size_t customMeshCount() const { return _custom.size(); }

private:
    struct Uploaded {
        MeshId mesh;
        std::uint64_t version = 0;
    };
    Renderer& _renderer;
    MeshId _builtins[6][Primitives::kDetailLevels];      // by kind, then level of detail
    std::unordered_map<std::int64_t, Uploaded> _custom;  // by the filter's instance id
    std::unordered_map<std::string, TextureId> _textures;
};

}  // namespace host
