/*
 * Creates meshes and textures on one renderer at first request and remembers their handles for
 * later frames. meshFor() supplies a draw's main mesh, coarserFor() its reduced versions, and
 * applyMaterial() its look, fetching the texture on the way. Destroying this object frees nothing
 * on the renderer, so releaseAll() has to run while the renderer still exists.
 */
#include "host/graphics/GpuResources.h"

#include <iterator>

#include "host/content/AssetDatabase.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshFilter.h"
#include "host/render/Renderer.h"

namespace host {

// coarserFor() writes level n to slot n - 1, so the array must hold every level except the finest,
// 0.
static_assert(std::size(MeshDraw{}.coarser) == Primitives::kDetailLevels - 1);

MeshId GpuResources::builtin(Primitives::Kind kind, int detail) {
    // Kinds without levels share slot 0, whatever detail is asked for, instead of uploading the
    // same shape again.
    if (!Primitives::hasDetailLevels(kind)) detail = 0;
    MeshId& id = _builtins[static_cast<int>(kind)][detail];
    if (!id) id = _renderer.createMesh(Primitives::make(kind, detail));
    return id;
}

void GpuResources::applyMaterial(const Material& m, MeshDraw& d) {
    d.color = m.color();
    d.texture = texture(m.mainTexture());
    d.uvOffset = m.mainTextureOffset();
    d.uvTiling = m.mainTextureScale();
    d.unlit = m.unlit();
    d.transparent = m.transparent() || m.color().a < 1.0f;
    d.doubleSided = m.doubleSided();
    d.emission = m.emission();
    d.rim = m.rim();
}

void GpuResources::coarserFor(const MeshFilter& filter, MeshDraw& draw) {
    // Cleared before the early returns, so a reused draw cannot keep another filter's meshes.
    draw.coarser[0] = draw.coarser[1] = {};
    if (!_renderer.drawsCoarserMeshes() || filter.customMesh()) return;
    auto kind = filter.builtinMesh();
    if (!kind || !Primitives::hasDetailLevels(*kind)) return;
    for (int level = 1; level < Primitives::kDetailLevels; ++level) draw.coarser[level - 1] = builtin(*kind, level);
}

MeshId GpuResources::meshFor(const MeshFilter& filter) {
    const MeshData* data = filter.customMesh();
    if (!data) {
        if (auto kind = filter.builtinMesh()) return builtin(*kind);
        return {};
    }
    auto [it, added] = _custom.try_emplace(filter.instanceId());
    Uploaded& u = it->second;
    // A new entry starts at version 0, which the filter's own version might equal; added forces
    // the first upload regardless. Later changes update the mesh in place and keep its handle.
    if (added || u.version != filter.version()) {
        // An invalid mesh is refused (with a warning) by the renderer; remembering the version
        // keeps that to one warning per change.
        if (u.mesh)
            _renderer.updateMesh(u.mesh, *data);
        else
            u.mesh = _renderer.createMesh(*data);
        u.version = filter.version();
    }
    return u.mesh;
}

void GpuResources::forget(const MeshFilter& filter) {
    auto it = _custom.find(filter.instanceId());
    // Filters that only showed a built-in mesh have no entry here.
    if (it == _custom.end()) return;
    if (it->second.mesh) _renderer.destroyMesh(it->second.mesh);
    _custom.erase(it);
}

TextureId GpuResources::texture(const std::string& path) {
    if (path.empty()) return {};
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    TextureId id = _renderer.loadTexture(AssetDatabase::root() + "/" + path);
    // An empty id is cached as well, so a file that failed to load is tried again only after
    // releaseAll().
    _textures.emplace(path, id);
    return id;
}

void GpuResources::releaseAll() {
    for (auto& levels : _builtins)
        for (MeshId& id : levels) {
            if (id) _renderer.destroyMesh(id);
            // The array outlives this call, so its handles are reset; builtin() then creates the
            // meshes anew on demand.
            id = {};
        }
    for (auto& [key, u] : _custom)
        if (u.mesh) _renderer.destroyMesh(u.mesh);
    _custom.clear();
    for (auto& [path, id] : _textures)
        if (id) _renderer.destroyTexture(id);
    _textures.clear();
}

}  // namespace host
