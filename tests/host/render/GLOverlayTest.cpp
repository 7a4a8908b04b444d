/*
 * Draws 2-D overlay items over a plain background and checks the pixels read back. The tests build
 * a frame with plainFrame(), put quads or text in its overlay list, call draw() and then probe
 * single pixels with at() or count those that differ from the sky's horizon colour, which is the
 * background. Coordinates are in pixels from the top-left corner. The screenshot test calls the
 * renderer directly and checks the saved file instead.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "RenderTestSupport.h"
#include "TempDir.h"
#include "host/render/Font.h"

using namespace host;

using GLOverlay = GLRenderTest;

namespace {
struct FillCase {
    const char* name;
    FillMode mode;
    FillOrigin origin;
    bool clockwise;
    // Has no effect with FillMode::None: that row passes 0.3 and still expects the full rect.
    float amount;
    // Probes relative to the rect: fractions of its width and height, and whether each is covered.
    float ax, ay;
    bool aCovered;
    float bx, by;
    bool bCovered;
    float coveredShare;  // of the rect's pixels
};

// A quarter turn clockwise from the top covers exactly the top-right quadrant, so the probe at
// (0.75, 0.25) is covered and the one at (0.25, 0.25) is not. Counter-clockwise swaps the two, and
// starting clockwise from the bottom fills the lower left.
const FillCase kFills[] = {
    {"none", FillMode::None, FillOrigin::Left, true, 0.3f, 0.25f, 0.5f, true, 0.75f, 0.5f, true, 1.0f},
    {"horizontal from left", FillMode::Horizontal, FillOrigin::Left, true, 0.5f, 0.25f, 0.5f, true, 0.75f, 0.5f, false,
     0.5f},
    {"horizontal from right", FillMode::Horizontal, FillOrigin::Right, true, 0.5f, 0.25f, 0.5f, false, 0.75f, 0.5f,
     true, 0.5f},
    {"radial from top clockwise", FillMode::Radial360, FillOrigin::Top, true, 0.25f, 0.75f, 0.25f, true, 0.25f, 0.25f,
     false, 0.25f},
    {"radial from top counter-clockwise", FillMode::Radial360, FillOrigin::Top, false, 0.25f, 0.75f, 0.25f, false,
     0.25f, 0.25f, true, 0.25f},
    {"radial from bottom clockwise", FillMode::Radial360, FillOrigin::Bottom, true, 0.25f, 0.25f, 0.75f, true, 0.75f,
     0.75f, false, 0.25f},
    {"radial empty", FillMode::Radial360, FillOrigin::Top, true, 0.0f, 0.75f, 0.25f, false, 0.25f, 0.75f, false, 0.0f},
};
}  // namespace

TEST_F(GLOverlay, FillModesCoverTheExpectedPartOfTheRect) {
    const Rect rect{8, 16, 80, 64};
    for (const FillCase& c : kFills) {
        RenderFrame f = plainFrame();
        OverlayQuad q;
        q.rect = rect;
        q.color = Color::white();
        q.fill = c.mode;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        q.fillAmount = c.amount;
        f.overlay = {q};
        draw(f);
        Pixel white{255, 255, 255, 255};
        auto probe = [&](float fx, float fy) {
            // For the 80 by 64 rect at (8, 16), the probe (0.75, 0.25) lands on pixel (68, 32).
            return at(static_cast<int>(rect.x + rect.w * fx), static_cast<int>(rect.y + rect.h * fy));
        };
        EXPECT_EQ(near(probe(c.ax, c.ay), white), c.aCovered) << c.name << " probe a " << probe(c.ax, c.ay);
        EXPECT_EQ(near(probe(c.bx, c.by), white), c.bCovered) << c.name << " probe b " << probe(c.bx, c.by);
        // The bounds are the rect's own edges, 8 + 80 and 16 + 64. The two probes cannot show how
        // far the fill reaches, so the covered share is checked too; 0.03 of the 5120 pixels
        // leaves about 150 for edges.
        int covered = countDiffering(8, 16, 88, 80, toPixel(f.sky.horizon), 40);
        EXPECT_NEAR(static_cast<float>(covered) / (rect.w * rect.h), c.coveredShare, 0.03f) << c.name;
        EXPECT_EQ(countDiffering(0, 0, kSize, 16, toPixel(f.sky.horizon)), 0) << c.name << ": outside the rect";
    }
}

TEST_F(GLOverlay, RoundedCornersLeaveTheCornersOut) {
    RenderFrame f = plainFrame();
    OverlayQuad q;
    q.rect = {10, 10, 60, 40};
    q.cornerRadius = 12;
    f.overlay = {q};
    draw(f);
    // The corner's arc is centred at (22, 22) with radius 12, and this pixel is nearly 15 away
    // from that centre. The pixel at (40, 11) is in the same row but on the straight part of the
    // edge, so it is filled.
    EXPECT_TRUE(near(at(11, 11), toPixel(f.sky.horizon))) << at(11, 11);
    EXPECT_TRUE(near(at(40, 11), {255, 255, 255, 255})) << at(40, 11);
    EXPECT_TRUE(near(at(40, 30), {255, 255, 255, 255}));
}

TEST_F(GLOverlay, TexturedQuadUsesUvFromTheTopLeft) {
    // Four RGBA texels, top row first: two red, then two green.
    const uint8_t px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    TextureId tex = renderer().createTexture(2, 2, px, false);
    RenderFrame f = plainFrame();
    OverlayQuad q;
    q.rect = {0, 0, 96, 96};
    q.texture = tex;
    f.overlay = {q};
    draw(f);
    EXPECT_TRUE(near(at(48, 20), {255, 0, 0, 255})) << at(48, 20);
    EXPECT_TRUE(near(at(48, 76), {0, 255, 0, 255})) << at(48, 76);

    // uv is x, y, width and height. The list holds a copy of q, so the change has to be made to
    // the stored item; editing q would not reach the frame.
    std::get<OverlayQuad>(f.overlay[0]).uv = {0, 0.5f, 1, 0.5f};  // bottom half only
    draw(f);
    EXPECT_TRUE(near(at(48, 20), {0, 255, 0, 255})) << at(48, 20);
    renderer().destroyTexture(tex);
}

TEST_F(GLOverlay, TextDrawsInsideItsMeasuredBox) {
    RenderFrame f = plainFrame();
    OverlayText t;
    t.text = "Play";
    t.position = {48, 48};
    t.pixelSize = 24;
    t.align = TextAlign::Centre;
    t.color = Color::white();
    f.overlay = {t};
    draw(f);
    Pixel bg = toPixel(f.sky.horizon);
    float w = Font::regular().measure("Play", 24);
    // The box is the measured width centred on x = 48, with a pixel or two to spare for rounding
    // and smooth edges.
    int inside = countDiffering(static_cast<int>(48 - w / 2) - 1, 30, static_cast<int>(48 + w / 2) + 2, 66, bg);
    EXPECT_GT(inside, 60) << "glyph pixels";
    // Equal counts for the whole frame and for the box mean that no glyph pixel fell outside it.
    EXPECT_EQ(countDiffering(0, 0, kSize, kSize, bg), inside) << "nothing outside the measured box";

    // Bold with an outline covers more pixels than the plain text.
    t.bold = true;
    t.outlineWidth = 2;
    f.overlay = {t};
    draw(f);
    EXPECT_GT(countDiffering(0, 0, kSize, kSize, bg), inside * 5 / 4);
}

TEST_F(GLOverlay, ClipRectCutsTheQuad) {
    RenderFrame f = plainFrame();
    OverlayQuad q;
    q.rect = {0, 0, 96, 96};
    // The clip is given in frame pixels, like rect: it keeps the left 48 columns, so x = 20 is
    // drawn and x = 70 shows the background.
    q.clip = {0, 0, 48, 96};
    f.overlay = {q};
    draw(f);
    EXPECT_TRUE(near(at(20, 48), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(70, 48), toPixel(f.sky.horizon)));
}

TEST_F(GLOverlay, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
    TempDir dir;
    RenderFrame f = plainFrame();
    OverlayQuad q;
    q.rect = {0, 0, 20, 20};  // top-left corner
    q.color = {1, 0, 0};
    f.overlay = {q};
    renderer().render(f);
    std::string path = dir.file("frame.png");
    ASSERT_TRUE(renderer().saveScreenshot(path));
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb return RGBA whatever the file stores, which the lookup below relies
    // on; n receives the file's own channel count.
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    auto px = [&](int x, int y) {
        const stbi_uc* p = png + (y * w + x) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(px(5, 5), {255, 0, 0, 255})) << px(5, 5);
    // In a picture saved upside down the red square would cover rows 76 to 95 and show here.
    EXPECT_TRUE(near(px(5, 90), toPixel(f.sky.horizon))) << px(5, 90);
    EXPECT_EQ(px(50, 50).a, 255);
    stbi_image_free(png);
}

// The frame's own viewport decides the size of the picture, here neither square nor kSize, and the
// pixels read back are packed at four bytes each with no row padding.
TEST_F(GLOverlay, ViewportOfTheFrameSetsTheOutputSize) {
    RenderFrame f = plainFrame();
    f.viewportWidth = 40;
    f.viewportHeight = 30;
    draw(f);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(pixels.size(), 40u * 30u * 4u);
}
