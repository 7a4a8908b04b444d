// What canvases hand the renderer: overlay quads for images (fills, nine slices, group alpha,
// press scaling) in draw order, and texts placed by their alignment.
#include <gtest/gtest.h>

#include <variant>

#include "UIFixture.h"
#include "host/render/Font.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIText.h"

using namespace host;

namespace {

// Builds small canvases and checks the list of quads and texts that the UI system makes from them,
// without drawing anything. The helpers rebuild that list on each call, so a test can change a
// property and read the effect at once; only the press animation needs frames to pass. Expected
// rects are in screen pixels measured from the top-left, whereas canvas positions count upwards
// from the centre. The order of the list is the draw order, which is why many checks go by index.
class OverlayTest : public testing_support::UIFixture {
protected:
    // Half the 1080 x 1920 reference, so canvas units come out as half as many pixels. Tests that
    // want one unit per pixel set the full size themselves.
    OverlayTest() { setScreen(540, 960); }
    // Builds from the current state of the world and returns a fresh list, so items kept from an
    // earlier call do not change with the UI.
    std::vector<OverlayItem> overlay() {
        std::vector<OverlayItem> out;
        ui().buildOverlay(world(), out);
        return out;
    }
    // Keeps only the quads, in draw order; an index here counts quads and skips the texts between
    // them.
    std::vector<OverlayQuad> quads() {
        std::vector<OverlayQuad> out;
        for (const OverlayItem& i : overlay())
            if (auto* q = std::get_if<OverlayQuad>(&i)) out.push_back(*q);
        return out;
    }
    std::vector<OverlayText> texts() {
        std::vector<OverlayText> out;
        for (const OverlayItem& i : overlay())
            if (auto* t = std::get_if<OverlayText>(&i)) out.push_back(*t);
        return out;
    }
    // Also used for texture coordinates, where the tolerance of 0.01 is a hundredth of the whole
    // sprite.
    static void expectRect(const Rect& got, const Rect& want, const char* what = "") {
        EXPECT_NEAR(got.x, want.x, 0.01f) << what;
        EXPECT_NEAR(got.y, want.y, 0.01f) << what;
        EXPECT_NEAR(got.w, want.w, 0.01f) << what;
        EXPECT_NEAR(got.h, want.h, 0.01f) << what;
    }
    // A 100 x 60 sprite with a 20 px border left and right and 10 px top and bottom.
    std::unique_ptr<Sprite> slicedSprite() {
        Image img;
        img.width = 100;
        img.height = 60;
        // Four bytes per pixel, all 255: opaque white. The test owns the sprite and gives the
        // image a plain pointer, so the sprite has to live as long as quads are built from it.
        img.rgba.assign(100 * 60 * 4, 255);
        return Sprite::fromImage(std::move(img), {20, 10, 20, 10});
    }
};

TEST_F(OverlayTest, FilledImagesBecomeOneQuadWithTheirFill) {
    // Pairs the image's settings with what the quad should carry. The last case asks for a
    // horizontal fill from the top, which is not an end of that axis, and gets left instead.
    struct Case {
        FillMethod method;
        ImageFillOrigin origin;
        float amount;
        bool clockwise;
        FillMode mode;
        FillOrigin expectedOrigin;
    };
    const Case cases[] = {
        {FillMethod::Radial360, ImageFillOrigin::Top, 0.25f, true, FillMode::Radial360, FillOrigin::Top},
        {FillMethod::Radial360, ImageFillOrigin::Left, 0.6f, false, FillMode::Radial360, FillOrigin::Left},
        {FillMethod::Radial360, ImageFillOrigin::Bottom, 1.0f, true, FillMode::Radial360, FillOrigin::Bottom},
        {FillMethod::Horizontal, ImageFillOrigin::Left, 0.5f, true, FillMode::Horizontal, FillOrigin::Left},
        {FillMethod::Horizontal, ImageFillOrigin::Right, 0.1f, true, FillMode::Horizontal, FillOrigin::Right},
        {FillMethod::Horizontal, ImageFillOrigin::Top, 0.3f, true, FillMode::Horizontal, FillOrigin::Left},
    };
    UIImage* timer = image("Timer", *canvas("HUD"), {100, 200}, {200, 200});
    timer->setType(ImageType::Filled);
    for (const Case& c : cases) {
        timer->setFillMethod(c.method);
        timer->setFillOrigin(c.origin);
        timer->setFillAmount(c.amount);
        timer->setFillClockwise(c.clockwise);
        // The rect stays the full 100 x 100 at every amount; the fill is passed on as data and
        // does not shrink the quad.
        std::vector<OverlayQuad> q = quads();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].fill, c.mode);
        EXPECT_FLOAT_EQ(q[0].fillAmount, c.amount);
        EXPECT_EQ(q[0].fillOrigin, c.expectedOrigin);
        EXPECT_EQ(q[0].fillClockwise, c.clockwise);
        // Centre (640, 1160) canvas units: (320, 580) pixels from the bottom-left, top edge 330 from the top.
        expectRect(q[0].rect, {270, 330, 100, 100});
    }
    timer->setFillAmount(0);
    EXPECT_TRUE(quads().empty()) << "an empty fill draws nothing";
    // Negative amounts are clamped to 0 when set.
    timer->setFillAmount(-1);
    EXPECT_FLOAT_EQ(timer->fillAmount(), 0.0f);
}

TEST_F(OverlayTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    setScreen(1080, 1920);
    auto sprite = slicedSprite();
    UIImage* panel = image("Panel", *canvas("HUD"), {0, 0}, {300, 100});
    panel->setSprite(sprite.get());
    panel->setType(ImageType::Sliced);
    std::vector<OverlayQuad> q = quads();
    ASSERT_EQ(q.size(), 9u);
    // The cut lines of the grid. The 300 x 100 panel spans x 390 to 690 and y 910 to 1010; borders
    // of 20 and 10 units keep their size, and the middle stretches to 260 x 80.
    const float xs[] = {390, 410, 670, 690}, ys[] = {910, 920, 1000, 1010};
    // The same cuts on the sprite: 20 of 100 pixels is 0.2 across, 10 of 60 is a sixth down.
    const float us[] = {0, 0.2f, 0.8f, 1}, vs[] = {0, 10 / 60.0f, 50 / 60.0f, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Quads come row by row from the top, left to right, so row 1, column 2 is index 5.
            const OverlayQuad& s = q[row * 3 + col];
            expectRect(s.rect, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]});
            expectRect(s.uv, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
        }
    // Smaller than its borders: the corners shrink together and nothing is left in the middle.
    panel->rectTransform().setSizeDelta({20, 10});
    // The borders need 40 x 20 but get 20 x 10, so they are halved and each corner becomes 10 x 5.
    // The five pieces with no width or height are left out, and four remain.
    q = quads();
    ASSERT_EQ(q.size(), 4u);
    expectRect(q[0].rect, {530, 955, 10, 5});
    // Without a border a sliced image is drawn simple.
    sprite->setBorder({});
    EXPECT_EQ(quads().size(), 1u);
}

TEST_F(OverlayTest, GroupAlphaMultipliesDownTheTreeIntoTheColour) {
    Canvas* root = canvas("HUD");
    UIImage* panel = image("Panel", *root, {0, 0}, {400, 400});
    UIImage* badge = image("Badge", panel->rectTransform(), {0, 0}, {100, 100});
    panel->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    badge->gameObject().addComponent<CanvasGroup>()->setAlpha(0.5f);
    badge->setColor({1, 0.5f, 0, 0.8f});
    std::vector<OverlayQuad> q = quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
    // The badge's own 0.8 times both groups: 0.8 x 0.5 x 0.5 = 0.2. Only alpha is multiplied;
    // green keeps its 0.5.
    EXPECT_FLOAT_EQ(q[1].color.a, 0.2f);
    EXPECT_FLOAT_EQ(q[1].color.g, 0.5f);
    auto* own = badge->getComponent<CanvasGroup>();
    // Cuts off the panel's group, leaving 0.8 x 0.5 = 0.4.
    own->setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(quads()[1].color.a, 0.4f);
    panel->getComponent<CanvasGroup>()->setAlpha(0);
    EXPECT_EQ(quads().size(), 1u) << "a faded-out panel draws nothing; its free child still draws";
}

TEST_F(OverlayTest, CanvasesDrawInSortingOrderAndChildrenOverParents) {
    // Created in the reverse of their sorting order, so creation order alone would give the wrong
    // result.
    Canvas* top = canvas("Top", 3);
    Canvas* bottom = canvas("Bottom", 1);
    UIImage* a = image("A", *top, {0, 0}, {100, 100});
    UIImage* b = image("B", *bottom, {0, 0}, {100, 100});
    UIImage* c = image("C", b->rectTransform(), {0, 0}, {50, 50});
    a->setColor({1, 0, 0});
    b->setColor({0, 1, 0});
    c->setColor({0, 0, 1});
    std::vector<OverlayQuad> q = quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, Color(0, 1, 0));
    EXPECT_EQ(q[1].color, Color(0, 0, 1));
    EXPECT_EQ(q[2].color, Color(1, 0, 0));
    // Lifts the lower canvas above the one with order 3; the next build already follows the new
    // order.
    bottom->setSortingOrder(4);
    EXPECT_EQ(quads()[0].color, Color(1, 0, 0));
}

TEST_F(OverlayTest, APressedButtonShrinksWithItsLabelAndSpringsBack) {
    setScreen(1080, 1920);
    UIImage* img = image("Next", *canvas("HUD"), {0, 0}, {400, 160});
    img->gameObject().addComponent<UIButton>();
    auto& labelRt = element("Label", img->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    labelRt.gameObject().addComponent<UIText>()->setText("NEXT");
    frames(1);
    // Copies taken before the press, to compare the pressed and released looks with.
    const OverlayQuad rest = quads()[0];
    const float restText = texts()[0].pixelSize;
    feed().touchDown(0, {540, 960});
    // Time for the press animation to settle: the button ends at 0.94 of its width, 376 instead of
    // 400 pixels, and its label shrinks by the same factor.
    frames(30);
    OverlayQuad pressed = quads()[0];
    EXPECT_NEAR(pressed.rect.w, rest.rect.w * 0.94f, 0.01f);
    EXPECT_NEAR(pressed.rect.x + pressed.rect.w / 2, rest.rect.x + rest.rect.w / 2, 0.01f) << "about its centre";
    EXPECT_NEAR(texts()[0].pixelSize, restText * 0.94f, 0.01f);
    EXPECT_LT(pressed.color.r, 1.0f) << "pressed tint";
    EXPECT_EQ(img->rectTransform().transform().localScale(), Vec3::one()) << "the Transform is left alone";
    feed().touchUp(0, {540, 960});
    frames(30);
    expectRect(quads()[0].rect, rest.rect);
    EXPECT_EQ(quads()[0].color, Color::white());
}

TEST_F(OverlayTest, TextsSitInTheirRectByAlignment) {
    setScreen(1080, 1920);
    auto& rt = element("Label", *canvas("HUD"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto* label = rt.gameObject().addComponent<UIText>();
    label->setText("Level 3");
    label->setFontSize(60);
    // Measured with the font instead of written down, because a text's position is the vertical
    // centre of its block: an upper text sits half a block below the top edge, a lower one half a
    // block above the bottom.
    float blockHeight = Font::regular().measureBlock("Level 3", 60).y;
    struct Case {
        TextAnchor anchor;
        TextAlign align;
        Vec2 position;  // overlay pixels; the rect spans x 240..840, y 860..1060 from the top
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, TextAlign::Left, {240, 860 + blockHeight / 2}},
        {TextAnchor::MiddleCenter, TextAlign::Centre, {540, 960}},
        {TextAnchor::LowerRight, TextAlign::Right, {840, 1060 - blockHeight / 2}},
        {TextAnchor::MiddleLeft, TextAlign::Left, {240, 960}},
    };
    for (const Case& c : cases) {
        label->setAlignment(c.anchor);
        std::vector<OverlayText> t = texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].align, c.align);
        EXPECT_NEAR(t[0].position.x, c.position.x, 0.01f);
        EXPECT_NEAR(t[0].position.y, c.position.y, 0.01f);
        EXPECT_FLOAT_EQ(t[0].pixelSize, 60.0f);
    }
    // On a half-size screen everything halves; a shadow is drawn first, offset down-right.
    setScreen(540, 960);
    label->setAlignment(TextAnchor::MiddleCenter);
    label->setShadow({0, 0, 0, 0.5f}, {4, -6});
    label->setOutline({0.2f, 0.1f, 0.4f}, 4);
    std::vector<OverlayText> t = texts();
    // Shadow and text are two items; the outline travels with the text as a width and adds none.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[1].pixelSize, 30.0f);
    EXPECT_FLOAT_EQ(t[1].outlineWidth, 2.0f);
    EXPECT_NEAR(t[0].position.x - t[1].position.x, 2.0f, 0.01f);
    // The shadow's -6 units point down, which is +3 in overlay pixels, where y grows downwards.
    EXPECT_NEAR(t[0].position.y - t[1].position.y, 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(t[0].color.a, 0.5f);
}

TEST_F(OverlayTest, SpritesAreDrawnTexturedOnlyWithARenderer) {
    auto sprite = slicedSprite();
    UIImage* img = image("Icon", *canvas("HUD"), {0, 0}, {100, 60});
    img->setSprite(sprite.get());
    img->setPreserveAspect(true);
    img->rectTransform().setSizeDelta({200, 60});
    std::vector<OverlayQuad> q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FALSE(q[0].texture) << "no renderer in a headless test";
    // 200 x 60 canvas units at half scale, the sprite's 5:3 kept and centred.
    expectRect(q[0].rect, {245, 465, 50, 30});
}

}  // namespace
