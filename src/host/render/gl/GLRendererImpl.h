// State shared by the GL backend's passes (GLRenderer.cpp, GLScenePass.cpp, GLOverlayPass.cpp).
#pragma once

#include <unordered_map>
#include <vector>

#include "host/render/Font.h"
#include "host/render/GLRenderer.h"
#include "host/render/gl/GLFrameFences.h"
#include "host/render/gl/GLProgram.h"
#include "host/render/gl/GLTarget.h"

namespace host::gl {

struct GLMesh {
    GLuint vao = 0;
    GLuint buffers[4] = {};  // positions, normals, uvs, indices
    GLsizei indexCount = 0;
    float radius = 0;  // of the positions about the mesh origin
    std::size_t vertexCount = 0;
};

struct TextVertex {
    float x, y, z;
    float s, t;  // atlas pixels
    Color color;
    Color outlineColor;
    float outline;  // distance value where the outline ends; 0.5 = no outline
};

struct FontTexture {
    GLuint id = 0;
    uint64_t version = 0;
};

// Uploads mipmap levels 1.. of the bound 2-D texture from level 0 (`level`, tightly packed rows of
// `channels` bytes per texel).
void uploadMipmaps(int w, int h, int channels, GLenum internalFormat, GLenum format, std::vector<uint8_t> level);

// Size of the low tier's 3-D passes against the frame's (each side).
inline constexpr float kLowTierSceneScale = 0.75f;

// Per-frame camera facts every pass needs.
struct View {
    int width = 1, height = 1;
    Mat4 view, projection, viewProj;
    Vec3 eye, right, up, forward;
    // Pixels per world unit on the screen: at unit distance along `forward` for a perspective
    // camera, everywhere for an orthographic one.
    float pixelsPerUnit = 1;
    bool orthographic = false;
};

}  // namespace host::gl

namespace host {

struct GLRenderer::Impl {
    int width = 540, height = 960;
    bool present = false;
    int wantedSamples = 4;  // of the High tier
    RenderQuality quality = RenderQuality::High;
    uint32_t nextId = 1;
    uint64_t frames = 0;
    int drawCalls = 0;
    int triangles = 0;  // of the mesh draws

    bool keepFrames = false;  // presented frames stay readable after the window's swap
    // The frame: composed in `target` (multisampled at the high tier), or in the window itself
    // (inWindow). The low tier draws its 3-D passes into `sceneTarget`, smaller, and scales them up.
    gl::GLTarget target, sceneTarget;
    bool inWindow = false;
    int frameWidth = 0, frameHeight = 0;  // of the last frame
    gl::GLFrameFences fences;             // after the frames presented to the window
    gl::GLProgram sky, mesh, sprite, text, overlay;
    // The low tier's mesh, blob shadow and sky programs, and the one that scales its 3-D passes up. The sky and mesh
    // programs of a tier are built when the tier first draws.
    gl::GLProgram meshLow, shadowLow, skyLow, upscale;
    gl::GLProgram* meshProgram = &mesh;
    gl::GLProgram* shadowProgram = &sprite;
    gl::GLProgram* skyProgram = &sky;
    std::unordered_map<uint32_t, gl::GLMesh> meshes;
    std::unordered_map<uint32_t, GLuint> textures;
    GLuint white = 0, softDisc = 0;
    GLuint emptyVao = 0;
    GLuint quadVao = 0, quadVbo = 0;  // unit quad corners 0..1 for overlay rects
    GLuint spriteVao = 0, spriteCorners = 0, spriteInstances = 0;
    GLuint textVao = 0, textVbo = 0;
    gl::FontTexture fontTextures[2];  // regular, bold

    // Scratch storage kept between frames so steady-state frames do not allocate.
    std::vector<float> instanceData;
    std::vector<gl::TextVertex> textVertices;
    std::vector<GlyphQuad> glyphs;
    std::vector<uint32_t> order;
    std::vector<uint32_t> opaqueOrder;
    std::vector<float> depths;
    std::vector<Vec3> meshScratch3;
    std::vector<Vec2> meshScratch2;

    bool init();
    int samplesOfTier() const { return quality == RenderQuality::High ? wantedSamples : 0; }
    GLuint texture(TextureId id) const;
    void bindTexture(GLuint id, int unit = 0);
    void uploadFont(int index);

    // Picks the mesh program of the tier; false when the low tier's does not build.
    bool useTierPrograms();
    // After the opaque meshes, only where they left the far plane.
    void drawSky(const RenderFrame& f, const gl::View& v);
    // Uniforms of the mesh program that are the same for every draw of the frame.
    void setMeshFrameUniforms(const RenderFrame& f, const gl::View& v);
    // The draw's mesh, or the coarsest of its coarser ones whose outline stays within a pixel of
    // it at the size the object is seen (low tier only); null when there is none to draw.
    const gl::GLMesh* meshToDraw(const MeshDraw& d, const gl::View& v) const;
    void drawMesh(const MeshDraw& d, const gl::View& v);
    void drawOpaque(const RenderFrame& f, const gl::View& v);
    // Transparent meshes and world texts, back to front.
    void drawTransparent(const RenderFrame& f, const gl::View& v);
    void drawShadows(const RenderFrame& f, const gl::View& v);
    void drawParticles(const RenderFrame& f, const gl::View& v);
    void drawWorldText(const gl::View& v, const WorldText& t);
    void drawOverlay(const RenderFrame& f, const gl::View& v);
    // The low tier's 3-D passes (sceneTarget) scaled up onto the bound framebuffer, w x h.
    void drawUpscaled(int w, int h);
    void drawOverlayQuad(const gl::View& v, const OverlayQuad& q);
    void drawOverlayText(const gl::View& v, const OverlayText& t);
    // Draws textVertices (6 per glyph) with the font's atlas through `matrix`.
    void flushText(bool bold, const Mat4& matrix);
    void setClip(const gl::View& v, const Rect& clip);
};

}  // namespace host
