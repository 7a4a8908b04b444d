// GL backend: resources by id and the order of a frame's passes. Implements every Renderer
// operation; leaves out shadow maps and post effects (skinned meshes arrive skinned on the CPU).
#include "host/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/Log.h"
#include "host/render/gl/GLRendererImpl.h"
#include "host/render/gl/GLShaderSources.h"

namespace host {

using gl::GLMesh;

// The mipmap chain, each level the 2 x 2 box average of the one above (edge texels repeated for
// odd sizes), made here rather than by glGenerateMipmap: a software rasteriser compiles a shader
// for that, which made up much of the time to the first frame.
void gl::uploadMipmaps(int w, int h, int channels, GLenum internalFormat, GLenum format, std::vector<uint8_t> level) {
    // The base level comes in by value and serves as the source of level 1; each result then
    // becomes the source of the next. Only levels 1 and up are uploaded, to the texture currently
    // bound, so the caller must already have specified level 0. Rows are tightly packed, so an
    // unpack alignment of 1 is expected.
    std::vector<uint8_t> next;
    const std::size_t n = static_cast<std::size_t>(channels);
    // Sides halve rounding down until both are 1, so 5 x 3 gives 2 x 1 and then 1 x 1. A mipmapped
    // filter needs the whole chain, otherwise the texture counts as incomplete.
    for (int lod = 1; w > 1 || h > 1; ++lod) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        next.resize(static_cast<std::size_t>(nw) * nh * n);
        auto at = [&](int x, int y) { return &level[(static_cast<std::size_t>(y) * w + x) * n]; };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once one side has shrunk to 1: with w = 1 both x0 and x1 are
                // 0, so the column is averaged with itself instead of reading past the row.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
                uint8_t* out = &next[(static_cast<std::size_t>(y) * nw + x) * n];
                // The sum is computed as int, so four bytes cannot overflow, and the + 2 rounds to
                // nearest: 1, 1, 1, 0 gives 5 / 4 = 1 rather than 0.
                for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        glTexImage2D(GL_TEXTURE_2D, lod, static_cast<GLint>(internalFormat), nw, nh, 0, format, GL_UNSIGNED_BYTE,
                     next.data());
        // Swapping keeps both allocations for reuse. The sizes must change together with the
        // buffer, since the lookup above indexes rows by w.
        level.swap(next);
        w = nw;
        h = nh;
    }
}

namespace {
// Expects w * h * 4 bytes with the top row first. The new texture stays bound to the active unit,
// and the caller owns the returned name.
GLuint makeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Stored bottom row first so that mesh uv (0, 0) is the image's bottom-left corner.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> flipped(row * h);
    // With h = 3, source row 0 lands in row 2 and row 2 in row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[row * (h - 1 - y)], rgba + row * y, row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (smooth) {
        // The pixels are moved away here, so level 0 has to be uploaded before this call.
        gl::uploadMipmaps(w, h, 4, GL_RGBA8, GL_RGBA, std::move(flipped));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete, so this filter must be set explicitly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return id;
}

// Soft round sprite for particles and blob shadows: alpha falls smoothly from the centre to 0 at
// the rim, so neither shows an edge.
std::vector<uint8_t> softDiscPixels(int size) {
    std::vector<uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, mapped to -1..1: for size 64, x = 0 gives -0.984 and x =
            // 63 gives 0.984, so the disc is symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            // Without the cap the squared falloff would rise again outside the circle: a corner of
            // the 64-pixel disc has r2 of about 1.94, which would give alpha 0.88 instead of 0.
            float r2 = std::min(dx * dx + dy * dy, 1.0f);
            float a = (1 - r2) * (1 - r2);
            uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            // Colour is white even where alpha is 0, so filtering between texels cannot darken the
            // rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return px;
}

// Fills a mesh whose vertex array and four buffers already exist, for both creation and update.
// The scratch vectors belong to the caller so that repeated updates reuse their memory.
void uploadMesh(GLMesh& m, const MeshData& d, std::vector<Vec3>& scratch3, std::vector<Vec2>& scratch2) {
    const std::size_t n = d.positions.size();
    const std::vector<Vec3>* normals = &d.normals;
    const std::vector<Vec2>* uvs = &d.uvs;
    // The uploads below read n elements from each array, so absent normals are replaced by n up
    // vectors and absent uvs by n zeros.
    if (d.normals.empty()) {
        scratch3.assign(n, Vec3::up());
        normals = &scratch3;
    }
    if (d.uvs.empty()) {
        scratch2.assign(n, Vec2{});
        uvs = &scratch2;
    }
    // The vertex array records the attribute pointers and the index buffer binding made below, so
    // it must be bound before them.
    glBindVertexArray(m.vao);
    // glBufferData with a fresh size orphans the old storage, so a per-frame update never waits
    // on the previous frame's draw.
    auto upload = [](GLuint buffer, GLuint location, int components, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    upload(m.buffers[0], 0, 3, d.positions.data(), n * sizeof(Vec3));
    upload(m.buffers[1], 1, 3, normals->data(), n * sizeof(Vec3));
    upload(m.buffers[2], 2, 2, uvs->data(), n * sizeof(Vec2));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.buffers[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_DYNAMIC_DRAW);
    m.indexCount = static_cast<GLsizei>(d.indices.size());
    // The radius is measured from the mesh's own origin, not from the centre of its vertices; a
    // farthest vertex at (3, 4, 0) gives 5. Comparing squares leaves a single square root for the
    // end.
    float r2 = 0;
    for (const Vec3& p : d.positions) r2 = std::max(r2, p.sqrMagnitude());
    m.radius = std::sqrt(r2);
    m.vertexCount = n;
    // Unbinding keeps a later index buffer binding from replacing the one recorded in this mesh.
    glBindVertexArray(0);
}
}  // namespace

GLRenderer::GLRenderer() : _impl(std::make_unique<Impl>()) {}

// The context that owns these objects must still be current. GL ignores the name 0 in delete
// calls, so entries that were never created do no harm. The counts passed must match the array
// lengths.
GLRenderer::~GLRenderer() {
    Impl& r = *_impl;
    for (auto& [id, m] : r.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(4, m.buffers);
    }
    for (auto& [id, tex] : r.textures) glDeleteTextures(1, &tex);
    GLuint textures[] = {r.white, r.softDisc, r.fontTextures[0].id, r.fontTextures[1].id};
    glDeleteTextures(4, textures);
    GLuint vaos[] = {r.emptyVao, r.quadVao, r.spriteVao, r.textVao};
    glDeleteVertexArrays(4, vaos);
    GLuint buffers[] = {r.quadVbo, r.spriteCorners, r.spriteInstances, r.textVbo};
    glDeleteBuffers(4, buffers);
}

std::unique_ptr<GLRenderer> GLRenderer::create(int width, int height, bool presentToWindow, int samples,
                                               RenderQuality quality) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor are packed into one number for the comparison, so 3.3 becomes 33 and 4.1
    // becomes 41.
    if (major * 10 + minor < gl::requiredVersion()) {
        Log::error(std::string("[GLRenderer::create] ") + gl::requiredVersionName() + " is needed, the context has " +
                   std::to_string(major) + "." + std::to_string(minor));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here on a failure destroys
    // the renderer and with it whatever was already made.
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    r->_impl->width = std::max(width, 1);
    r->_impl->height = std::max(height, 1);
    r->_impl->present = presentToWindow;
    r->_impl->wantedSamples = samples;
    // Must come before init(), which picks the programs and decides whether to make the frame
    // target by tier.
    r->setQuality(quality);
    if (!r->_impl->init()) return nullptr;
    return r;
}

bool GLRenderer::Impl::init() {
    namespace s = gl::shaders;
    // Of the sky, mesh and shadow programs only the tier's are compiled (useTierPrograms).
    if (!useTierPrograms() || !sprite.build("sprite", s::kSpriteVertex, s::kSpriteFragment) ||
        !text.build("text", s::kTextVertex, s::kTextFragment) ||
        !overlay.build("overlay", s::kOverlayVertex, s::kOverlayFragment))
        return false;
    // The low tier makes its buffers when it first draws (they depend on where the frame goes).
    if (quality == RenderQuality::High && !target.ensure(width, height, samplesOfTier())) return false;

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    // texture() hands this out for ids it does not know, so drawing with a missing texture still
    // samples something defined.
    white = makeTexture(1, 1, whitePixel, false);
    std::vector<uint8_t> disc = softDiscPixels(64);
    softDisc = makeTexture(64, 64, disc.data(), true);
    glBindTexture(GL_TEXTURE_2D, softDisc);
    // Replaces the repeat mode set by makeTexture. Repeating would let linear filtering blend
    // opposite edges of the disc, which matters in the small mip levels, where border texels hold
    // some alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read, as in drawUpscaled.
    glGenVertexArrays(1, &emptyVao);

    const float corners01[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners01, corners01, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Sprites: per-vertex corner (-0.5..0.5), per-instance centre (3), size (1), colour (4).
    const float cornersCentred[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteCorners);
    glGenBuffers(1, &spriteInstances);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof cornersCentred, cornersCentred, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // An attribute reads from the buffer bound when its pointer is set, so the corner attribute is
    // finished before the instance buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstances);
    // One instance is 8 floats, 32 bytes; the loop places centre, size and colour at byte offsets
    // 0, 12 and 16. Code that fills the buffer must keep this order.
    const GLsizei stride = 8 * sizeof(float);
    const int sizes[] = {3, 1, 4};
    std::size_t offset = 0;
    for (GLuint loc = 1; loc <= 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[loc - 1], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        // Divisor 1 advances these attributes once per sprite, while the corner at location 0
        // advances per vertex.
        glVertexAttribDivisor(loc, 1);
        offset += static_cast<std::size_t>(sizes[loc - 1]) * sizeof(float);
    }

    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    // Only the layout is recorded here; the buffer has no storage yet. Offsets follow the struct,
    // but the component counts (3, 2, 4, 4, 1 floats) have to be kept in step with it by hand.
    const GLsizei tstride = sizeof(gl::TextVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, tstride,
                          reinterpret_cast<const void*>(offsetof(gl::TextVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, tstride,
                          reinterpret_cast<const void*>(offsetof(gl::TextVertex, s)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, tstride,
                          reinterpret_cast<const void*>(offsetof(gl::TextVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, tstride,
                          reinterpret_cast<const void*>(offsetof(gl::TextVertex, outlineColor)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, tstride,
                          reinterpret_cast<const void*>(offsetof(gl::TextVertex, outline)));
    glBindVertexArray(0);

    // GL keeps an error until it is asked for, so this one check covers all of the setup above,
    // and also reports an error left pending from before it.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error("[GLRenderer::create] OpenGL error " + std::to_string(error) + " while setting up");
        return false;
    }
    return true;
}

GLuint GLRenderer::Impl::texture(TextureId id) const {
    auto it = textures.find(id.value);
    return it == textures.end() ? white : it->second;
}

void GLRenderer::Impl::bindTexture(GLuint id, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
}

// Invalid data yields a default id and creates no GL objects. Otherwise the table takes over the
// names held in the copied GLMesh, and destroyMesh or the destructor frees them.
MeshId GLRenderer::createMesh(const MeshData& data) {
    if (!data.isValid()) {
        Log::warning("[GLRenderer::createMesh] Invalid mesh data");
        return {};
    }
    GLMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(4, m.buffers);
    uploadMesh(m, data, _impl->meshScratch3, _impl->meshScratch2);
    // Meshes and textures draw from one counter, so a mesh and a texture do not share an id.
    uint32_t id = _impl->nextId++;
    _impl->meshes.emplace(id, m);
    return {id};
}

// An unknown id is ignored, and invalid data leaves the old mesh in place. The buffers are
// specified afresh, so vertex and index counts may differ from before.
void GLRenderer::updateMesh(MeshId id, const MeshData& data) {
    auto it = _impl->meshes.find(id.value);
    if (it == _impl->meshes.end()) return;
    if (!data.isValid()) {
        Log::warning("[GLRenderer::updateMesh] Invalid mesh data");
        return;
    }
    uploadMesh(it->second, data, _impl->meshScratch3, _impl->meshScratch2);
}

void GLRenderer::destroyMesh(MeshId id) {
    auto it = _impl->meshes.find(id.value);
    if (it == _impl->meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(4, it->second.buffers);
    _impl->meshes.erase(it);
}

TextureId GLRenderer::createTexture(int width, int height, const uint8_t* rgba, bool smooth) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::warning("[GLRenderer::createTexture] Empty image");
        return {};
    }
    uint32_t id = _impl->nextId++;
    _impl->textures.emplace(id, makeTexture(width, height, rgba, smooth));
    return {id};
}

// A frame that still names this id afterwards gets the white texture. A second call with the same
// id does nothing.
void GLRenderer::destroyTexture(TextureId id) {
    auto it = _impl->textures.find(id.value);
    if (it == _impl->textures.end()) return;
    glDeleteTextures(1, &it->second);
    _impl->textures.erase(it);
}

// Prepares the targets for the tier, draws the 3-D passes, composes the overlay and then presents.
// The early returns come before any counter or frame record changes, so after a failure stats()
// and the recorded frame size still describe the previous frame.
void GLRenderer::render(const RenderFrame& frame) {
    Impl& r = *_impl;
    // Setting either side is enough to count as an own size; the side left at 0 takes the
    // window's.
    const bool ownSize = frame.viewportWidth > 0 || frame.viewportHeight > 0;
    int w = frame.viewportWidth > 0 ? frame.viewportWidth : r.width;
    int h = frame.viewportHeight > 0 ? frame.viewportHeight : r.height;
    // Checked each frame because setQuality may have switched tiers since the last one.
    if (!r.useTierPrograms()) return;
    // The low tier draws the 3-D passes at a fraction of the frame's size and scales them up under
    // the overlay, which keeps every pixel. A frame of the window's own size that need not stay
    // readable after the swap is composed straight in the window, with no copy onto it.
    const bool scaled = r.quality == RenderQuality::Low;
    const bool intoWindow = scaled && r.present && !r.keepFrames && !ownSize;
    gl::GLTarget& scene = scaled ? r.sceneTarget : r.target;
    if (scaled) {
        auto part = [](int size) { return std::max(1, static_cast<int>(std::lround(size * gl::kLowTierSceneScale))); };
        if (!r.sceneTarget.ensure(part(w), part(h), 0)) return;
        if (!intoWindow && !r.target.ensure(w, h, 0, false)) return;
    } else if (!r.target.ensure(w, h, r.samplesOfTier())) {
        return;
    }
    r.drawCalls = 0;
    r.triangles = 0;

    gl::View v;
    // The size is the scene target's, not the frame's, so on the low tier pixel-based values match
    // the reduced resolution.
    v.width = scene.width();
    v.height = scene.height();
    v.view = frame.camera.view();
    v.projection = frame.camera.projection(static_cast<float>(v.width) / static_cast<float>(v.height));
    v.viewProj = v.projection * v.view;
    v.eye = frame.camera.position;
    v.right = frame.camera.rotation * Vec3::right();
    v.up = frame.camera.rotation * Vec3::up();
    v.forward = frame.camera.rotation * Vec3::forward();
    v.orthographic = frame.camera.orthographicSize > 0;
    // Pixels covered by one world unit, at distance 1 for a perspective camera. At height 720, a
    // field of view of 60 degrees gives 360 / tan(30) = about 624; an orthographic size of 5, half
    // the visible height, gives 72.
    v.pixelsPerUnit =
        0.5f * static_cast<float>(v.height) /
        (v.orthographic ? frame.camera.orthographicSize : std::tan(0.5f * frame.camera.fovDegrees * kDeg2Rad));

    scene.bindForDrawing();
    // Scissor and depth mask also limit glClear. drawUpscaled leaves depth writes off, so without
    // these resets the next frame's depth clear would have no effect.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Left-handed world seen through a z-flipping view: clockwise triangles face the camera.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    r.drawOpaque(frame, v);
    r.drawSky(frame, v);
    r.drawShadows(frame, v);
    r.drawTransparent(frame, v);
    r.drawParticles(frame, v);

    // The overlay in the frame's own pixels.
    gl::View hud = v;
    // Only the size differs from the scene's view; the camera matrices carry over.
    hud.width = w;
    hud.height = h;
    if (scaled) {
        const GLuint composed = intoWindow ? 0 : r.target.framebuffer();
        // This framebuffer stays bound, so the overlay that follows lands on top of the upscaled
        // picture.
        glBindFramebuffer(GL_FRAMEBUFFER, composed);
        r.drawUpscaled(w, h);
    }
    r.drawOverlay(frame, hud);

    glBindVertexArray(0);
    // Has to follow the overlay, which on the high tier is drawn into the same multisampled target
    // as the scene. The low tier's target has no samples to resolve.
    if (!scaled) r.target.resolve();
    r.inWindow = intoWindow;
    r.frameWidth = w;
    r.frameHeight = h;
    // A frame drawn in the window needs no copy, only its fence; otherwise the target is copied to
    // the window's size, which may differ from w x h. Frames that are not presented get no fence.
    if (intoWindow) {
        r.fences.place();
    } else if (r.present) {
        r.target.present(r.width, r.height);
        r.fences.place();
    }
    ++r.frames;
}

// Covers the whole composed frame with the scene's colour. Depth test, blending and culling are
// off so that every pixel is overwritten and the destination needs no clear.
void GLRenderer::Impl::drawUpscaled(int w, int h) {
    // The viewport is still that of the smaller scene target at this point.
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    upscale.use();
    upscale.set("uScene", 0);
    bindTexture(sceneTarget.colorTexture());
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
}

// Returns false and leaves the outputs alone until a frame has been rendered. The size is that of
// the last frame, which a resize since then does not change.
bool GLRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& r = *_impl;
    if (r.frames == 0) return false;
    if (r.inWindow)
        gl::readFramebuffer(0, r.frameWidth, r.frameHeight, rgba);
    else
        r.target.read(rgba);
    width = r.frameWidth;
    height = r.frameHeight;
    return true;
}

bool GLRenderer::readPixelRows(int& width, int& height, const PixelRow& row) {
    Impl& r = *_impl;
    if (r.frames == 0) return false;
    // Set before any row is delivered, so a callback that refers to these variables can already
    // use them.
    width = r.frameWidth;
    height = r.frameHeight;
    return r.inWindow ? gl::readFramebufferRows(0, r.frameWidth, r.frameHeight, row) : r.target.readRows(row);
}

// Only records the size; render() adjusts the targets at the next frame. The minimum of 1 keeps
// the aspect ratio from dividing by zero when a window is collapsed.
void GLRenderer::resize(int width, int height) {
    _impl->width = std::max(width, 1);
    _impl->height = std::max(height, 1);
}

int GLRenderer::width() const { return _impl->width; }
int GLRenderer::height() const { return _impl->height; }
int GLRenderer::samples() const { return _impl->quality == RenderQuality::Low ? 0 : _impl->target.samples(); }
RenderQuality GLRenderer::quality() const { return _impl->quality; }
const char* GLRenderer::qualityName() const { return renderQualityName(_impl->quality); }

// Auto is settled at once from the current context, so the stored tier is the result of that
// choice. Programs and targets follow in the next render().
void GLRenderer::setQuality(RenderQuality quality) {
    if (quality == RenderQuality::Auto) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // glGetString may return null, which is passed on as an empty name.
        const GLubyte* name = glGetString(GL_RENDERER);
        quality = chooseRenderQuality(name ? reinterpret_cast<const char*>(name) : "", maxSamples);
    }
    // The next frame's target takes the tier's samples; the last frame stays readable until then.
    _impl->quality = quality;
}

// This flag and the next are read by render(), so a change applies from the next frame on.
void GLRenderer::setPresentToWindow(bool present) { _impl->present = present; }
void GLRenderer::setKeepFrames(bool keep) { _impl->keepFrames = keep; }
void GLRenderer::finish() { glFinish(); }
int GLRenderer::framesInFlight() { return _impl->fences.pending(); }

std::string GLRenderer::description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + text(GL_VERSION) + " (" + text(GL_RENDERER) + "), " + std::to_string(samples()) + "x MSAA, " +
           qualityName() + " quality";
}

bool GLRenderer::drawsCoarserMeshes() const { return _impl->quality == RenderQuality::Low; }

// Draw calls and triangles belong to the last drawn frame, the frame count runs over the
// renderer's life, and the mesh and texture counts are those currently alive.
RenderStats GLRenderer::stats() const {
    return {_impl->frames, _impl->drawCalls, _impl->triangles, static_cast<int>(_impl->meshes.size()),
            static_cast<int>(_impl->textures.size())};
}

}  // namespace host
