// Render textures: an off-screen target a camera draws into (Camera::setTargetTexture, then
// Camera::render). The pixels are read back into memory after each render, so texture reads
// (Texture2D::readPixels) need no renderer. The active render texture, which such reads copy
// from, is per engine context; a render texture that goes away stops being the active one.
#pragma once

#include "host/render/Image.h"

namespace host {

class RenderTexture {
public:
    // `depthBits`: 0, 16 or 24, as asked; the renderer draws with its own depth buffer.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    int depth() const { return _depthBits; }
    // What the last render left (width x height RGBA, top row first); cleared until then.
    Image& pixels() { return _pixels; }
    const Image& pixels() const { return _pixels; }
    // Frees the pixels; the next render allocates them again.
    void release();

    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

private:
    int _width;
    int _height;
    int _depthBits;
    Image _pixels;
};

}  // namespace host
