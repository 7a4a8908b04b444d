// Everything one frame draws, as plain data: the upper layers fill it, a Renderer turns it into
// pixels. No GPU type appears here; meshes and textures are referred to by renderer-issued ids.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/math/Math.h"

namespace host {

// Ids issued by a Renderer; 0 is "none". Ids of one renderer mean nothing to another.
struct MeshId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const MeshId&) const = default;
};
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};

// Pixel rectangle: x, y is the top-left corner in overlay coordinates.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct CameraData {
    Vec3 position;
    Quat rotation;             // the camera looks along rotation * (0, 0, 1)
    float fovDegrees = 60.0f;  // vertical
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float orthographicSize = 0.0f;  // > 0: orthographic, half the view height in world units

    Mat4 view() const { return Mat4::view(position, rotation); }
    Mat4 projection(float aspect) const;
};

// Background seen where nothing is drawn: top at straight up, horizon at eye level, bottom below.
struct SkyGradient {
    Color top{0.50f, 0.72f, 0.98f};
    Color horizon{0.93f, 0.87f, 0.98f};
    Color bottom{0.80f, 0.76f, 0.93f};
};

struct DirectionalLight {
    Vec3 direction{-0.4f, -1.0f, 0.6f};  // the way the light travels, need not be normalised
    Color color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
};

// Linear fog towards the sky's horizon colour between two view distances (world units).
struct Fog {
    bool enabled = false;
    float start = 20.0f;
    float end = 80.0f;
};

struct MeshDraw {
    MeshId mesh;
    // The same shape with fewer triangles, coarser level by level (Primitives::kDetailSegments
    // 1, 2; none where there is no such mesh): a renderer may draw one where the object covers
    // so few pixels that its outline stays within a pixel of the full mesh's.
    MeshId coarser[2];
    Mat4 model;
    Color color = Color::white();  // sRGB; alpha < 1 makes the draw transparent
    TextureId texture;             // none: plain colour
    Vec2 uvOffset{0, 0};           // uv' = uv * uvTiling + uvOffset
    Vec2 uvTiling{1, 1};
    bool unlit = false;
    bool transparent = false;         // blended even with alpha 1 (a texture with soft edges)
    bool doubleSided = false;         // no back-face culling
    Color emission = Color::clear();  // added after lighting, rgb scaled by its alpha
    float rim = 0.0f;                 // strength of a soft light along the silhouette, 0..1
};

// Soft dark disc lying on the ground plane through `position` (drawn just above it).
struct BlobShadow {
    Vec3 position;
    float radius = 0.5f;
    float opacity = 0.5f;
};

// Camera-facing soft round sprite; `size` is its diameter in world units.
struct Particle {
    Vec3 position;
    float size = 0.2f;
    Color color = Color::white();
};

// Text in the model's XY plane, readable from its -z side (like Primitives::quad). `height` is the
// font's em size in world units. Centred: the text block's centre sits at the model origin;
// otherwise its left edge does (still centred vertically).
struct WorldText {
    std::string text;  // UTF-8, '\n' starts a new line
    Mat4 model;
    float height = 1.0f;
    Color color = Color::white();
    bool centred = true;
    bool bold = false;
};

enum class FillMode { None, Horizontal, Radial360 };
// Where a fill starts. Horizontal fills use Left or Right; radial fills start at Top, Right,
// Bottom or Left of the rect's centre and sweep clockwise or counter-clockwise on screen.
enum class FillOrigin { Left, Right, Top, Bottom };
enum class TextAlign { Left, Centre, Right };

// Overlay coordinates are pixels of the viewport with the origin at the top-left, y down.
struct OverlayQuad {
    Rect rect;
    TextureId texture;    // none: plain colour
    Rect uv{0, 0, 1, 1};  // part of the texture, uv (0, 0) at the image's top-left
    Color color = Color::white();
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;  // 0..1
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // pixels, antialiased rounded corners
    Rect clip;                  // w or h <= 0: no clipping
};

// `position` is the anchor: its x is the left edge, centre or right edge of each line by `align`;
// the block of lines is centred vertically on its y. `pixelSize` is the em size in pixels.
struct OverlayText {
    std::string text;  // UTF-8, '\n' starts a new line
    Vec2 position;
    float pixelSize = 24.0f;
    Color color = Color::white();
    TextAlign align = TextAlign::Left;
    bool bold = false;
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;  // pixels, 0: none
    Rect clip;
};

using OverlayItem = std::variant<OverlayQuad, OverlayText>;

struct RenderFrame {
    int viewportWidth = 0;  // pixels; 0 uses the renderer's current size
    int viewportHeight = 0;
    CameraData camera;
    SkyGradient sky;
    DirectionalLight light;
    Color ambient{0.55f, 0.55f, 0.62f};
    Fog fog;

    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> shadows;
    std::vector<Particle> particles;
    std::vector<WorldText> texts;
    std::vector<OverlayItem> overlay;  // drawn last, in list order

    // Empties the lists and keeps their storage for the next frame.
    void clearLists();
};

}  // namespace host
