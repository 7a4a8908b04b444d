/*
 * Does a renderer's bookkeeping without any drawing. Meshes and textures sit in maps keyed by ids
 * from one shared counter; render stores the frame, and readPixels and the counts in stats are
 * answered from that stored state.
 */
#include "host/render/NullRenderer.h"

#include "host/core/Log.h"

namespace host {

MeshId NullRenderer::createMesh(const MeshData& data) {
    if (!data.isValid()) {
        Log::warning("[NullRenderer::createMesh] Invalid mesh data");
        return {};
    }
    // Taken only after validation, so refused data uses up no id. A mesh and then a texture get 1
    // and 2.
    uint32_t id = _nextId++;
    _meshes.emplace(id, data);
    return {id};
}

void NullRenderer::updateMesh(MeshId id, const MeshData& data) {
    auto it = _meshes.find(id.value);
    if (it == _meshes.end()) return;
    if (!data.isValid()) {
        Log::warning("[NullRenderer::updateMesh] Invalid mesh data");
        return;
    }
    // Assigned into the existing entry, so a pointer obtained from mesh() stays valid and sees the
    // new data.
    it->second = data;
}

void NullRenderer::destroyMesh(MeshId id) { _meshes.erase(id.value); }

TextureId NullRenderer::createTexture(int width, int height, const uint8_t* rgba, bool smooth) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    uint32_t id = _nextId++;
    // Only the smooth flag is kept; the pixels are never read.
    _textures.emplace(id, smooth);
    return {id};
}

void NullRenderer::destroyTexture(TextureId id) { _textures.erase(id.value); }

void NullRenderer::render(const RenderFrame& frame) {
    ++_frames;
    _lastFrame = frame;
}

bool NullRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // Each dimension falls back on its own: an 800 x 0 viewport on a 540 x 960 renderer gives 800
    // x 960.
    width = _lastFrame.viewportWidth > 0 ? _lastFrame.viewportWidth : _width;
    height = _lastFrame.viewportHeight > 0 ? _lastFrame.viewportHeight : _height;
    const Color& c = _lastFrame.sky.horizon;
    // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    const uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), 255};
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = px[i % 4];
    return width > 0 && height > 0;
}

void NullRenderer::resize(int width, int height) {
    _width = width;
    _height = height;
}

RenderStats NullRenderer::stats() const {
    return {_frames, 0, 0, static_cast<int>(_meshes.size()), static_cast<int>(_textures.size())};
}

const MeshData* NullRenderer::mesh(MeshId id) const {
    auto it = _meshes.find(id.value);
    return it == _meshes.end() ? nullptr : &it->second;
}

}  // namespace host
