// A renderer for tests that keeps what it was given: every mesh upload and the last frame.
#pragma once

#include <map>
#include <vector>

#include "host/render/Renderer.h"

namespace graphics_test {

class RecordingRenderer final : public host::Renderer {
public:
    RecordingRenderer(int width = 200, int height = 100) : _width(width), _height(height) {}

    host::MeshId createMesh(const host::MeshData& data) override {
        ++creates;
        // Meshes and textures draw from one counter, so an id value is not used for both. It
        // starts at 1, so 0 is not handed out.
        host::MeshId id{_next++};
        meshes[id.value] = data;
        return id;
    }
    void updateMesh(host::MeshId id, const host::MeshData& data) override {
        ++updates;
        // An id that was never created gets an entry here instead of an error. A test that cares
        // has to compare the counters.
        meshes[id.value] = data;
    }
    void destroyMesh(host::MeshId id) override {
        ++destroys;
        meshes.erase(id.value);
    }
    host::TextureId createTexture(int, int, const uint8_t*, bool) override { return host::TextureId{_next++}; }
    void destroyTexture(host::TextureId) override {}
    void render(const host::RenderFrame& frame) override {
        ++frames;
        // Keeps a copy, so a test can read the frame after render has returned. The next frame
        // replaces it.
        last = frame;
    }
    // Nothing is rasterised, so there are no pixels to give and the arguments stay untouched.
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void resize(int width, int height) override {
        _width = width;
        _height = height;
    }
    int width() const override { return _width; }
    int height() const override { return _height; }
    host::RenderStats stats() const override { return {}; }
    bool drawsCoarserMeshes() const override { return coarser; }

    bool coarser = false;  // what drawsCoarserMeshes answers
    int creates = 0, updates = 0, destroys = 0, frames = 0;
    // Holds the latest data of the meshes that still exist, since destroyMesh erases the entry.
    std::map<uint32_t, host::MeshData> meshes;
    host::RenderFrame last;

private:
    int _width, _height;
    uint32_t _next = 1;
};

}  // namespace graphics_test
