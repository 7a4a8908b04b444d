// A renderer that draws nothing: it issues ids, keeps copies of the meshes and of the last frame
// so that tests can look at what would have been drawn, and counts frames.
#pragma once

#include <unordered_map>

#include "host/render/Renderer.h"

namespace host {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(int width = 540, int height = 960) : _width(width), _height(height) {}

    MeshId createMesh(const MeshData& data) override;
    void updateMesh(MeshId id, const MeshData& data) override;
    void destroyMesh(MeshId id) override;
    TextureId createTexture(int width, int height, const uint8_t* rgba, bool smooth) override;
    void destroyTexture(TextureId id) override;
    void render(const RenderFrame& frame) override;
    // A frame of the sky's horizon colour, so screenshots still have the right size.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void resize(int width, int height) override;
    int width() const override { return _width; }
    int height() const override { return _height; }
    RenderStats stats() const override;

    // The data of a live mesh, or nullptr.
    const MeshData* mesh(MeshId id) const;
    bool hasTexture(TextureId id) const { return _textures.contains(id.value); }
    const RenderFrame& lastFrame() const { return _lastFrame; }

private:
    int _width, _height;
    uint32_t _nextId = 1;
    uint64_t _frames = 0;
    std::unordered_map<uint32_t, MeshData> _meshes;
    std::unordered_map<uint32_t, bool> _textures;
    RenderFrame _lastFrame;
};

}  // namespace host
