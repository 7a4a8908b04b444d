#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "host/render/GLRenderer.h"
#include "host/render/Primitives.h"

using namespace host;

namespace {
Mat4 placed(Vec3 p, float scale = 1) { return Mat4::trs(p, Quat::identity(), Vec3::one() * scale); }

MeshDraw unlit(MeshId mesh, Mat4 model, Color color) {
    MeshDraw d;
    d.mesh = mesh;
    d.model = model;
    d.color = color;
    d.unlit = true;
    return d;
}
}  // namespace

using GLRenderer3D = GLRenderTest;

TEST_F(GLRenderer3D, LitCubeOnAPlaneShowsSkyCubeAndGround) {
    MeshId cube = renderer().createMesh(Primitives::cube());
    MeshId plane = renderer().createMesh(Primitives::plane());
    RenderFrame f = plainFrame();
    f.sky = {{0.25f, 0.45f, 0.95f}, {0.55f, 0.75f, 1.0f}, {0.55f, 0.75f, 1.0f}};
    Vec3 eye{0, 2.5f, -5};
    f.camera.position = eye;
    f.camera.rotation = Quat::lookRotation(Vec3{0, 0.2f, 0} - eye);
    f.light.direction = {0.3f, -1, 0.5f};
    MeshDraw c;
    c.mesh = cube;
    c.model = placed({0, 0.5f, 0}, 1.5f);
    c.color = {0.95f, 0.35f, 0.35f};
    MeshDraw g;
    g.mesh = plane;
    g.model = placed({0, -0.25f, 0});
    g.color = {0.45f, 0.85f, 0.45f};
    f.meshes = {g, c};
    draw(f);

    Pixel sky = at(48, 2), cubePx = at(48, 48), ground = at(48, 92);
    EXPECT_GT(sky.b, sky.r + 60) << "sky at the top " << sky;
    EXPECT_GT(cubePx.r, cubePx.g + 60) << "cube in the middle " << cubePx;
    EXPECT_GT(ground.g, ground.r + 40) << "ground below " << ground;
    EXPECT_GT(ground.g, ground.b + 40) << "ground below " << ground;
    for (Pixel p : {sky, cubePx, ground}) EXPECT_EQ(p.a, 255);
    renderer().destroyMesh(cube);
    renderer().destroyMesh(plane);
}

TEST_F(GLRenderer3D, OnlyOutsideFacesAreDrawnAndTheyAreLitFromTheirSide) {
    MeshId cube = renderer().createMesh(Primitives::cube());
    RenderFrame f = plainFrame();
    f.ambient = Color::black();
    f.light = {{0, 0, 1}, Color::white(), 1.0f};  // travels with the camera's view: lights the near face
    MeshDraw d;
    d.mesh = cube;
    d.model = placed({0, 0, 4});
    f.meshes = {d};
    draw(f);
    Pixel outside = at(48, 48);
    EXPECT_GT(outside.r, 200) << "the face towards the camera is visible and lit " << outside;

    // From inside the cube every face is seen from behind and culled.
    f.meshes[0].model = placed({0, 0, 0}, 4);
    draw(f);
    EXPECT_TRUE(near(at(48, 48), toPixel(f.sky.horizon))) << at(48, 48);

    // The same cube drawn double-sided is visible from inside.
    f.meshes[0].doubleSided = true;
    draw(f);
    EXPECT_FALSE(near(at(48, 48), toPixel(f.sky.horizon), 10));
    renderer().destroyMesh(cube);
}

TEST_F(GLRenderer3D, TopFaceFacingTheLightIsBrighterThanASideFace) {
    MeshId cube = renderer().createMesh(Primitives::cube());
    RenderFrame f = plainFrame();
    Vec3 eye{0, 3, -3};
    f.camera.position = eye;
    f.camera.rotation = Quat::lookRotation(-eye);
    f.light = {{0, -1, 0}, Color::white(), 1.0f};
    MeshDraw d;
    d.mesh = cube;
    d.model = placed({0, 0, 0}, 2);
    d.color = {0.8f, 0.8f, 0.8f};
    f.meshes = {d};
    draw(f);
    Pixel top = at(48, 30), side = at(48, 66);
    EXPECT_GT(top.r, side.r + 30) << "top " << top << " side " << side;
    renderer().destroyMesh(cube);
}

TEST_F(GLRenderer3D, TransparentDrawsBlendOverOpaqueOnesBackToFront) {
    MeshId quad = renderer().createMesh(Primitives::quad());
    RenderFrame f = plainFrame();
    MeshDraw red = unlit(quad, placed({0, 0, 4}, 4), {1, 0, 0});
    MeshDraw blue = unlit(quad, placed({0, 0, 3}, 4), {0, 0, 1, 0.5f});
    MeshDraw green = unlit(quad, placed({0, 0, 2}, 4), {0, 1, 0, 0.5f});
    MeshDraw hidden = unlit(quad, placed({0, 0, 5}, 4), {1, 1, 1, 0.5f});  // behind the opaque one
    // Listed near first and before the opaque draw: the renderer must reorder them.
    f.meshes = {green, hidden, blue, red};
    draw(f);
    // Far to near: red, then blue at 50%, then green at 50%.
    Pixel p = at(48, 48);
    EXPECT_TRUE(near(p, {64, 128, 64, 255}, 4)) << p;
    EXPECT_EQ(p.a, 255) << "blending keeps the frame opaque";
    renderer().destroyMesh(quad);
}

TEST_F(GLRenderer3D, TextureRowsAndUvOffsetFollowTheMeshUvConvention) {
    // Rows top first: top red, bottom green. Mesh uv (0, 0) is the image's bottom-left.
    const uint8_t px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    TextureId tex = renderer().createTexture(2, 2, px, false);
    MeshId quad = renderer().createMesh(Primitives::quad());
    RenderFrame f = plainFrame();
    MeshDraw d = unlit(quad, placed({0, 0, 2}, 2), Color::white());
    d.texture = tex;
    f.meshes = {d};
    draw(f);
    EXPECT_TRUE(near(at(48, 35), {255, 0, 0, 255})) << at(48, 35);
    EXPECT_TRUE(near(at(48, 60), {0, 255, 0, 255})) << at(48, 60);

    f.meshes[0].uvOffset = {0, 0.5f};  // scrolls the image by half: the halves swap
    draw(f);
    EXPECT_TRUE(near(at(48, 35), {0, 255, 0, 255})) << at(48, 35);
    EXPECT_TRUE(near(at(48, 60), {255, 0, 0, 255})) << at(48, 60);
    renderer().destroyMesh(quad);
    renderer().destroyTexture(tex);
}

TEST_F(GLRenderer3D, UpdatedMeshIsDrawnAsUpdated) {
    MeshData fan;
    std::vector<Vec3> rim = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Built in XY facing -z, i.e. towards a camera looking along +z: rim clockwise on screen.
    Primitives::fan({0, 0, 0}, rim, fan);
    MeshId id = renderer().createMesh(fan);
    RenderFrame f = plainFrame();
    f.meshes = {unlit(id, placed({0, 0, 3}), {1, 1, 0})};
    draw(f);
    EXPECT_TRUE(near(at(40, 40), {255, 255, 0, 255})) << at(40, 40);

    Primitives::fan({0, 0, 0}, std::span<const Vec3>(rim.data(), 2), fan);  // only the left triangle
    renderer().updateMesh(id, fan);
    draw(f);
    EXPECT_TRUE(near(at(40, 48), {255, 255, 0, 255})) << "left part stays " << at(40, 48);
    EXPECT_TRUE(near(at(60, 48), toPixel(f.sky.horizon))) << "right part is gone " << at(60, 48);
    renderer().destroyMesh(id);
}

TEST_F(GLRenderer3D, BlobShadowDarkensTheGroundUnderIt) {
    MeshId plane = renderer().createMesh(Primitives::plane());
    RenderFrame f = plainFrame();
    Vec3 eye{0, 6, 0.01f};
    f.camera.position = eye;
    f.camera.rotation = Quat::lookRotation(Vec3::down(), Vec3::forward());
    f.meshes = {unlit(plane, Mat4::identity(), {0.9f, 0.9f, 0.9f})};
    f.shadows = {{{0, 0, 0}, 1.0f, 0.8f}};
    draw(f);
    Pixel centre = at(48, 48), away = at(10, 10);
    EXPECT_LT(centre.r, away.r - 60) << "under the shadow " << centre << " away " << away;
    renderer().destroyMesh(plane);
}

TEST_F(GLRenderer3D, ParticlesAndWorldTextDraw) {
    RenderFrame f = plainFrame({0.1f, 0.1f, 0.1f});
    f.particles = {{{0, 0, 3}, 1.0f, {1, 0.9f, 0.2f, 1}}};
    draw(f);
    EXPECT_GT(at(48, 48).r, 150) << "particle centre " << at(48, 48);
    EXPECT_TRUE(near(at(5, 5), toPixel(f.sky.horizon))) << "beyond the sprite";

    f.particles.clear();
    WorldText t;
    t.text = "EXIT";
    t.model = placed({0, 0, 3});
    t.height = 0.8f;
    f.texts = {t};
    draw(f);
    EXPECT_GT(countDiffering(0, 0, kSize, kSize, toPixel(f.sky.horizon)), 40);
    EXPECT_EQ(countDiffering(0, 0, kSize, 30, toPixel(f.sky.horizon)), 0) << "text stays near the centre";
}

// World texts (the gate's count label) are depth-tested: an opaque body in front hides them.
TEST_F(GLRenderer3D, WorldTextBehindAnOpaqueBodyIsHidden) {
    MeshId cube = renderer().createMesh(Primitives::cube());
    RenderFrame f = plainFrame({0.1f, 0.1f, 0.1f});
    WorldText t;
    t.text = "EXIT";
    t.model = placed({0, 0, 6});
    t.height = 1.2f;
    f.texts = {t};
    auto white = [&] {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Pixel p = at(x, y);
                // Bright rather than pure white: the low tier scales its 3-D passes up smoothly.
                n += p.r > 128 && p.g > 128 && p.b > 128 ? 1 : 0;
            }
        return n;
    };
    draw(f);
    ASSERT_GT(white(), 20) << "the text shows on its own";
    f.meshes = {unlit(cube, placed({0, 0, 3}, 2.5f), {0.9f, 0.2f, 0.2f})};
    draw(f);
    EXPECT_EQ(white(), 0) << "the cube in front hides it";
    renderer().destroyMesh(cube);
}

TEST_F(GLRenderer3D, OrthographicSizeIsHalfTheViewHeight) {
    MeshId quad = renderer().createMesh(Primitives::quad());
    RenderFrame f = plainFrame();
    f.camera.orthographicSize = 2;  // 96 pixels show 4 units: one unit is 24 pixels
    f.meshes = {unlit(quad, placed({0, 0, 5}), Color::white())};
    draw(f);
    // Pixels at least half covered: the low tier scales its 3-D passes up smoothly, which blends
    // the edges.
    const int halfWay = 100;
    int covered = countDiffering(0, 48, kSize, 49, toPixel(f.sky.horizon), halfWay);
    EXPECT_NEAR(covered, 24, 1);
    f.meshes[0].model = placed({0, 0, 50});  // distance does not change the size
    draw(f);
    EXPECT_NEAR(countDiffering(0, 48, kSize, 49, toPixel(f.sky.horizon), halfWay), 24, 1);
    renderer().destroyMesh(quad);
}

TEST_F(GLRenderer3D, EmissionAndFogReachTheirColours) {
    MeshId quad = renderer().createMesh(Primitives::quad());
    struct Case {
        const char* name;
        float distance;
        Color emission;
        bool fog;
        Pixel expected;
    };
    const Color horizon{0.8f, 0.6f, 0.9f};
    const Case cases[] = {
        {"dark without light", 3, Color::clear(), false, {0, 0, 0, 255}},
        {"full emission", 3, {1, 1, 1, 1}, false, {255, 255, 255, 255}},
        {"beyond the fog's end", 60, {1, 1, 1, 1}, true, toPixel(horizon)},
        {"before the fog starts", 3, {1, 1, 1, 1}, true, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        RenderFrame f = plainFrame(horizon);
        f.ambient = Color::black();
        f.light.intensity = 0;
        f.fog = {c.fog, 10, 40};
        MeshDraw d;
        d.mesh = quad;
        d.model = placed({0, 0, c.distance}, c.distance);
        d.color = {0.3f, 0.3f, 0.3f};
        d.emission = c.emission;
        f.meshes = {d};
        draw(f);
        EXPECT_TRUE(near(at(48, 48), c.expected, 4)) << c.name << " " << at(48, 48);
    }
    renderer().destroyMesh(quad);
}

TEST_F(GLRenderer3D, LowTierDrawsTheCoarsestSphereWhoseOutlineStaysWithinAPixel) {
    auto& gl = static_cast<GLRenderer&>(renderer());
    MeshId levels[Primitives::kDetailLevels];
    int triangles[Primitives::kDetailLevels];
    for (int i = 0; i < Primitives::kDetailLevels; ++i) {
        MeshData m = Primitives::make(Primitives::Kind::Sphere, i);
        levels[i] = renderer().createMesh(m);
        triangles[i] = static_cast<int>(m.triangleCount());
    }
    // 96 pixels and 60 degrees (72 for the low tier's 3-D passes): a unit at distance 1 is 83 (62)
    // pixels, so a sphere of radius 0.5 is 41.6 (31.2) / distance pixels in radius. 20 segments
    // stay within a pixel up to 81 pixels, 12 up to 29.
    struct Case {
        const char* name;
        RenderQuality quality;
        float distance;
        bool coarser;  // the draw offers the coarser meshes
        int level;
    };
    const Case cases[] = {
        {"far, high tier", RenderQuality::High, 6, true, 0},
        {"far, low tier", RenderQuality::Low, 6, true, 2},
        {"middle, low tier", RenderQuality::Low, 0.8f, true, 1},
        {"camera inside its bounds", RenderQuality::Low, 0.45f, true, 0},
        {"far, no coarser meshes", RenderQuality::Low, 6, false, 0},
    };
    for (const Case& c : cases) {
        gl.setQuality(c.quality);
        RenderFrame f = plainFrame();
        MeshDraw d = unlit(levels[0], placed({0, 0, c.distance}), {0.9f, 0.2f, 0.2f});
        d.doubleSided = true;  // seen from inside too
        if (c.coarser) {
            d.coarser[0] = levels[1];
            d.coarser[1] = levels[2];
        }
        f.meshes = {d};
        draw(f);
        EXPECT_EQ(renderer().stats().triangles, triangles[c.level]) << c.name;
        EXPECT_GT(countDiffering(40, 40, 56, 56, toPixel(f.sky.horizon)), 100) << c.name << ": the sphere is drawn";
    }
    gl.setQuality(RenderQuality::Auto);
    for (MeshId id : levels) renderer().destroyMesh(id);
}

// The low tier composes a presented frame in the window itself unless frames must stay readable
// after the swap; the picture read back is the same wherever it was composed (whole or a few rows
// at a time), and a frame of its own size (a camera drawn into a texture) never goes to the window.
TEST_F(GLRenderer3D, LowTierFrameReadsBackTheSameWhereverItIsComposed) {
    auto& gl = static_cast<GLRenderer&>(renderer());
    gl.setQuality(RenderQuality::Low);
    MeshId cube = renderer().createMesh(Primitives::cube());
    RenderFrame f = plainFrame();
    f.viewportWidth = f.viewportHeight = 0;  // the window's size
    f.meshes = {unlit(cube, placed({0, 0, 4}), {0.9f, 0.2f, 0.2f})};
    OverlayQuad q;
    q.rect = {4, 4, 10, 10};
    q.color = {0.1f, 0.9f, 0.1f};
    f.overlay.push_back(q);

    struct Case {
        const char* name;
        bool present, keep;
    };
    const Case cases[] = {{"off screen", false, false}, {"in the window", true, false}, {"kept", true, true}};
    std::vector<uint8_t> first;
    for (const Case& c : cases) {
        gl.setPresentToWindow(c.present);
        gl.setKeepFrames(c.keep);
        draw(f);
        ASSERT_EQ(width, kSize) << c.name;
        ASSERT_EQ(height, kSize) << c.name;
        EXPECT_TRUE(near(at(48, 48), toPixel({0.9f, 0.2f, 0.2f}), 4)) << c.name << " cube " << at(48, 48);
        EXPECT_TRUE(near(at(5, 5), toPixel(q.color), 2)) << c.name << " overlay " << at(5, 5);
        EXPECT_TRUE(near(at(14, 5), toPixel(f.sky.horizon), 2)) << c.name << " overlay's edge is sharp " << at(14, 5);
        if (first.empty())
            first = pixels;
        else
            EXPECT_EQ(pixels, first) << c.name;
        // A screenshot reads the frame in bands of rows, GL's bottom-up rows turned top first.
        std::vector<uint8_t> rows;
        int rowsWidth = 0, rowsHeight = 0;
        ASSERT_TRUE(renderer().readPixelRows(rowsWidth, rowsHeight, [&](const uint8_t* row) {
            rows.insert(rows.end(), row, row + rowsWidth * 4);
            return true;
        }));
        EXPECT_EQ(rowsHeight, kSize) << c.name;
        EXPECT_EQ(rows, pixels) << c.name << ": read a band of rows at a time";
    }
    RenderFrame own = plainFrame();
    own.viewportWidth = own.viewportHeight = 32;
    draw(own);
    EXPECT_EQ(width, 32) << "a frame of its own size is drawn off screen";
    EXPECT_TRUE(near(at(16, 16), toPixel(own.sky.horizon), 2)) << at(16, 16);

    gl.setPresentToWindow(false);
    gl.setKeepFrames(false);
    gl.setQuality(RenderQuality::Auto);
    renderer().destroyMesh(cube);
}
