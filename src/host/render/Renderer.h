// The renderer boundary: GPU resources by id and one RenderFrame per call in, pixels out.
// Backends: GLRenderer (OpenGL 3.3 core) and NullRenderer (draws nothing, for headless logic tests).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/render/MeshData.h"
#include "host/render/RenderFrame.h"

namespace host {

struct RenderStats {
    uint64_t frames = 0;
    int drawCalls = 0;  // of the last frame
    int triangles = 0;  // of the last frame's mesh draws
    int meshes = 0;     // live meshes
    int textures = 0;   // live textures
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // An invalid MeshData (see MeshData::isValid) is refused with a warning: none, or no change.
    virtual MeshId createMesh(const MeshData& data) = 0;
    // Replaces the whole mesh; cheap enough to call every frame for small dynamic meshes.
    virtual void updateMesh(MeshId id, const MeshData& data) = 0;
    virtual void destroyMesh(MeshId id) = 0;
    // Replaces only the positions and normals of a mesh (its uvs and indices stay): the per-frame
    // upload of a skinned mesh. Empty normals keep the mesh's. False when the counts differ from
    // the mesh's or the backend has no such path; the caller then sends the whole mesh.
    virtual bool updateVertices(MeshId id, std::span<const Vec3> positions, std::span<const Vec3> normals);

    // `rgba` holds width * height * 4 bytes, rows from the top. Smooth: bilinear filtering and
    // mipmaps; otherwise nearest (pixel art, lookup textures).
    virtual TextureId createTexture(int width, int height, const uint8_t* rgba, bool smooth) = 0;
    // PNG (or any format stb_image reads); none and a warning naming the file when it cannot be read.
    virtual TextureId loadTexture(const std::string& path);
    virtual void destroyTexture(TextureId id) = 0;

    virtual void render(const RenderFrame& frame) = 0;
    // The last rendered frame, width * height * 4 bytes with the top row first.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // The last rendered frame a row at a time, top row first: `width` and `height` are set, then
    // `row` gets each row's width * 4 bytes (valid during the call). False when there is no frame
    // or `row` returned false. By default the whole frame is read with readPixels; a backend may
    // read a few rows at a time instead, so that the frame is never held whole.
    using PixelRow = std::function<bool(const uint8_t* rgba)>;
    virtual bool readPixelRows(int& width, int& height, const PixelRow& row);
    // Writes the last rendered frame as a PNG; false (and a warning) when it cannot.
    bool saveScreenshot(const std::string& path);
    // Size in pixels of the target that frames with viewport 0 x 0 are drawn at.
    virtual void resize(int width, int height) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual RenderStats stats() const = 0;
    // Whether this renderer draws the coarser meshes of MeshDraw::coarser, so that the scene side
    // makes them (the low quality tier of a software rasteriser, where triangles are dear).
    virtual bool drawsCoarserMeshes() const { return false; }
};

}  // namespace host
