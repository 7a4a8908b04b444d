/*
 * Manages off-screen framebuffers: a single-sample one backed by a colour texture and, when
 * multisampling is on, a second one made of renderbuffers that takes the drawing. Buffers are set
 * up by ensure, after which bindForDrawing selects where to draw, resolve copies multisampled
 * colour into the texture, and present and the read functions take their pixels from the
 * single-sample side. With multisampling, resolve must therefore run after drawing and before
 * those, or they get old pixels. The calls leave GL's framebuffer bindings changed and need a
 * current context.
 */
#include "host/render/gl/GLTarget.h"

#include <algorithm>
#include <cstring>

#include "host/core/Log.h"

namespace host::gl {

namespace {
// Zero samples selects plain storage. The new renderbuffer stays bound, and the caller owns its
// name.
GLuint makeRenderbuffer(GLenum format, int samples, int w, int h) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

bool complete(GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

GLTarget::~GLTarget() { release(); }

// GL ignores the name 0 on deletion, so this also works on a target that was never allocated or
// holds only some buffers. Zeroing the names makes a second call harmless and forces ensure to
// allocate again.
void GLTarget::release() {
    GLuint fbos[] = {_msFbo, _fbo};
    GLuint rbs[] = {_msColor, _msDepth, _depth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &_color);
    _msFbo = _msColor = _msDepth = _fbo = _color = _depth = 0;
}

bool GLTarget::ensure(int width, int height, int wantedSamples, bool depth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A negative value means the limit has not been queried yet; it is read on first use and then
    // kept.
    if (_maxSamples < 0) {
        GLint max = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max);
        _maxSamples = max;
    }
    int samples = std::clamp(wantedSamples, 0, _maxSamples);
    if (samples == 1) samples = 0;
    // The multisampled framebuffer is built with depth, so a target without depth stays
    // single-sample.
    if (!depth) samples = 0;
    // Compares the adjusted values, not the requested ones: asking for 16 samples where the limit
    // is 8 gives 8 each time and keeps the buffers.
    if (width == _width && height == _height && samples == _samples && depth == _hasDepth && _fbo) return true;
    release();
    _width = width;
    _height = height;
    _samples = samples;
    _hasDepth = depth;

    glGenFramebuffers(1, &_fbo);
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so GL's default mipmapped minifying filter would leave the texture
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    if (samples == 0 && depth) {
        _depth = makeRenderbuffer(GL_DEPTH24_STENCIL8, 0, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    if (!complete(_fbo)) {
        Log::error("[GLRenderer] Cannot create the frame buffer");
        return false;
    }
    if (samples > 0) {
        glGenFramebuffers(1, &_msFbo);
        _msColor = makeRenderbuffer(GL_RGBA8, samples, width, height);
        _msDepth = makeRenderbuffer(GL_DEPTH24_STENCIL8, samples, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
        if (!complete(_msFbo)) {
            // Fall back to drawing without multisampling rather than not drawing at all.
            Log::warning("[GLRenderer] Multisampled frame buffer unavailable, drawing without it");
            // With 0 samples the nested call cannot reach this branch again. The changed sample
            // count makes it release the failed buffers first, and its default depth of true fits
            // because samples above 0 require depth.
            return ensure(width, height, 0);
        }
    }
    return true;
}

void GLTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _msFbo ? _msFbo : _fbo);
    glViewport(0, 0, _width, _height);
}

void GLTarget::resolve() const {
    if (!_msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // Resolving samples needs source and destination rectangles of equal size, so scaling is left
    // to present.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GLTarget::present(int windowWidth, int windowHeight, GLuint fbo) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    bool same = windowWidth == _width && windowHeight == _height;
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
}

void GLTarget::read(std::vector<uint8_t>& rgba) const { readFramebuffer(_fbo, _width, _height, rgba); }

bool GLTarget::readRows(const std::function<bool(const uint8_t*)>& row) const {
    return readFramebufferRows(_fbo, _width, _height, row);
}

void readFramebuffer(GLuint fbo, int width, int height, std::vector<uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL returns the bottom row first.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards: with height 5, rows 0 and 4 swap, then 1 and 3, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool readFramebufferRows(GLuint fbo, int width, int height, const std::function<bool(const uint8_t*)>& row) {
    // Rows per read: 64 of a 540-pixel frame are 135 KB.
    constexpr int kBand = 64;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> band(stride * static_cast<std::size_t>(std::min(kBand, height)));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: the band below `top` rows from the top, its last row first.
    for (int top = 0; top < height; top += kBand) {
        const int count = std::min(kBand, height - top);
        // For height 150 the bands begin at top 0, 64 and 128 with 64, 64 and 22 rows, read from
        // GL rows 86, 22 and 0.
        glReadPixels(0, height - top - count, width, count, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        for (int i = count - 1; i >= 0; --i)
            if (!row(band.data() + stride * static_cast<std::size_t>(i))) return false;
    }
    return true;
}

}  // namespace host::gl
