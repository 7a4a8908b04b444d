// The frame's colour target: a multisampled framebuffer resolved into a single-sample one that
// is read back and copied to the window. Internal to the GL backend.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/render/gl/GL.h"

namespace host::gl {

class GLTarget {
public:
    ~GLTarget();
    // (Re)allocates for the size; keeps the current buffers when nothing changed. Without `depth`
    // the target only receives copies and 2-D drawing.
    bool ensure(int width, int height, int wantedSamples, bool depth = true);
    void bindForDrawing() const;
    // Multisampled contents into the single-sample buffer; a no-op without multisampling.
    void resolve() const;
    // Scales the resolved frame onto the framebuffer `fbo` (0: the window's) of the given size.
    void present(int windowWidth, int windowHeight, GLuint fbo = 0) const;
    // Resolved pixels, top row first.
    void read(std::vector<uint8_t>& rgba) const;
    bool readRows(const std::function<bool(const uint8_t*)>& row) const;
    GLuint framebuffer() const { return _fbo; }
    // The resolved colour as a texture (bilinear, clamped at the edges), for drawing it scaled.
    GLuint colorTexture() const { return _color; }

    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }

private:
    void release();

    int _width = 0, _height = 0, _samples = -1, _maxSamples = -1;
    bool _hasDepth = true;
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
    GLuint _fbo = 0, _color = 0, _depth = 0;
};

// Pixels of `fbo` (0: the window's back buffer), `width` x `height` from the origin, top row first.
void readFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>& rgba);
// The same pixels a few rows at a time: `row` gets each row's width * 4 bytes, top row first;
// false as soon as it returns false.
bool readFramebufferRows(GLuint fbo, int width, int height, const std::function<bool(const uint8_t*)>& row);

}  // namespace host::gl
