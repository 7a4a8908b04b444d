// OpenGL 3.3 core renderer (shaders kept GLES 3.0 compatible). Draws each frame into its own
// multisampled target, resolves it for readback and optionally copies it onto the window.
// Front faces are clockwise as seen in the left-handed world (see MeshData).
#pragma once

#include <memory>
#include <string>

#include "host/render/RenderQuality.h"
#include "host/render/Renderer.h"

namespace host {

class GLRenderer final : public Renderer {
public:
    // Needs a current OpenGL 3.3 core context. `presentToWindow`: copy every frame onto the
    // default framebuffer (off for headless runs, which only read pixels back). Nullptr and an
    // error in the log when the context is too old or a shader does not build. `samples` is the
    // multisampling of the High tier; `quality` Auto chooses the tier from the driver.
    static std::unique_ptr<GLRenderer> create(int width, int height, bool presentToWindow, int samples = 4,
                                              RenderQuality quality = RenderQuality::Auto);
    ~GLRenderer() override;

    MeshId createMesh(const MeshData& data) override;
    void updateMesh(MeshId id, const MeshData& data) override;
    void destroyMesh(MeshId id) override;
    bool updateVertices(MeshId id, std::span<const Vec3> positions, std::span<const Vec3> normals) override;
    TextureId createTexture(int width, int height, const uint8_t* rgba, bool smooth) override;
    void destroyTexture(TextureId id) override;
    void render(const RenderFrame& frame) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool readPixelRows(int& width, int& height, const PixelRow& row) override;
    void resize(int width, int height) override;
    int width() const override;
    int height() const override;
    RenderStats stats() const override;
    bool drawsCoarserMeshes() const override;

    // Samples per pixel of the frame target actually in use (0: no multisampling).
    int samples() const;
    // The tier in use (never Auto); setting Auto chooses it from the driver again.
    RenderQuality quality() const;
    const char* qualityName() const;
    void setQuality(RenderQuality quality);
    void setPresentToWindow(bool present);
    // Presented frames stay readable after the window's swap (a screenshot of a windowed run): the
    // low tier then composes each frame in a buffer of its own and copies it onto the window,
    // instead of drawing it in the window, whose pixels the swap may discard.
    void setKeepFrames(bool keep);
    // Waits until the driver has finished every frame handed to it (for measuring).
    void finish();
    // Frames presented to the window that the GPU has not finished drawing yet (at most the last
    // two; always 0 without presentToWindow). Never waits.
    int framesInFlight();
    // Driver version and renderer name, for the log.
    std::string description() const;

    struct Impl;

private:
    GLRenderer();
    std::unique_ptr<Impl> _impl;
};

}  // namespace host
