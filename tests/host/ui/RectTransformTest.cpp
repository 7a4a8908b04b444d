// Rect transform layout: anchors, pivot, size delta and anchored position give the rect, at the
// reference resolution and on a half-size screen, and the element follows its anchors when the
// screen changes while direct moves of the Transform are kept.
#include <gtest/gtest.h>

#include "UIFixture.h"

using namespace host;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    UIRect screen;  // expected on a 1080 x 1920 screen, pixels from the bottom-left
};

const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 120}, {40, 1740, 300, 120}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    {"bottom bar with margins", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-80, 200}, {40, 100, 1000, 200}},
    {"bottom-right joystick", {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {216, 216}, {834, 30, 216, 216}},
    {"vertical strip, pivot at its left",
     {0.25f, 0},
     {0.25f, 1},
     {0, 0.5f},
     {10, 0},
     {100, -200},
     {280, 100, 100, 1720}},
};

void expectNear(const UIRect& got, const UIRect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

UIRect screenRect(const RectTransform& rt) {
    auto c = rt.worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

class RectTransformTest : public testing_support::UIFixture {};

TEST_F(RectTransformTest, LaysOutByAnchorsPivotAndSizeAtReferenceAndHalfSizeScreens) {
    Canvas* root = canvas("HUD");
    for (const LayoutCase& c : kCases) {
        RectTransform& rt = element(c.name, *root, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        UIRect local = rt.rect();
        // The local rect is the same in canvas units on any screen; its origin is the pivot.
        for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}}) {
            setScreen(int(screen.x), int(screen.y));
            float f = screen.x / 1080.0f;
            expectNear(rt.rect(),
                       {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height},
                       c.name);
            expectNear(screenRect(rt), {c.screen.x * f, c.screen.y * f, c.screen.width * f, c.screen.height * f},
                       c.name);
            EXPECT_NEAR(rt.anchoredPosition().x, c.anchored.x, 0.01f) << c.name;
            EXPECT_NEAR(rt.anchoredPosition().y, c.anchored.y, 0.01f) << c.name;
        }
        EXPECT_EQ(rt.rect(), local) << c.name;
        setScreen(1080, 1920);
    }
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInCanvasUnits) {
    RectTransform& root = canvas("HUD")->rectTransform();
    setScreen(540, 960);
    expectNear(root.rect(), {-540, -960, 1080, 1920}, "half-size screen");
    expectNear(screenRect(root), {0, 0, 540, 960}, "half-size screen");
    setScreen(1080, 2340);  // a taller phone: the width is matched, the canvas grows in height
    expectNear(root.rect(), {-540, -1170, 1080, 2340}, "tall screen");
}

TEST_F(RectTransformTest, OffsetsAreTheCornersFromTheAnchorRegion) {
    RectTransform& bar = element("Bar", *canvas("HUD"), {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-80, 200});
    EXPECT_EQ(bar.offsetMin(), Vec2(40, 100));
    EXPECT_EQ(bar.offsetMax(), Vec2(-40, 300));
    // A progress fill shrinks from the right: the left edge stays where it was.
    bar.setOffsetMax({-540, 300});
    EXPECT_EQ(bar.offsetMin(), Vec2(40, 100));
    EXPECT_EQ(bar.offsetMax(), Vec2(-540, 300));
    expectNear(screenRect(bar), {40, 100, 500, 200}, "after setOffsetMax");
    bar.setOffsetMin({0, 0});
    EXPECT_EQ(bar.offsetMax(), Vec2(-540, 300));
    expectNear(screenRect(bar), {0, 0, 540, 300}, "after setOffsetMin");
}

TEST_F(RectTransformTest, LowerLeftAnchoredRectFromOffsetsCentresOnItsPivot) {
    // The floating joystick's base: anchored at the lower-left, offsets (0, 0) to (S, S).
    RectTransform& base = element("Base", *canvas("HUD"), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    base.setOffsetMin({0, 0});
    base.setOffsetMax({216, 216});
    EXPECT_EQ(base.sizeDelta(), Vec2(216, 216));
    EXPECT_EQ(base.anchoredPosition(), Vec2(108, 108));
    // Placing it at a touch by its world position keeps that position.
    base.transform().setPosition({300, 500, 0});
    frames(1);
    EXPECT_EQ(base.transform().position(), Vec3(300, 500, 0));
    expectNear(screenRect(base), {192, 392, 216, 216}, "moved by world position");
}

TEST_F(RectTransformTest, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
    RectTransform& label = element("Label", *canvas("HUD"), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 120});
    frames(1);
    setScreen(1080, 2340);
    frames(1);
    expectNear(screenRect(label), {240, 2340 - 60 - 120, 600, 120}, "taller screen");
    EXPECT_EQ(label.anchoredPosition(), Vec2(0, -60));
}

TEST_F(RectTransformTest, DirectMovesOfTheTransformBecomeTheAnchoredPosition) {
    RectTransform& panel = element("Panel", *canvas("HUD"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A slide-in tween writes the local position; the layout keeps it.
    panel.transform().setLocalPosition({1080, 0, 0});
    frames(1);
    EXPECT_EQ(panel.anchoredPosition(), Vec2(1080, 0));
    EXPECT_EQ(panel.transform().localPosition(), Vec3(1080, 0, 0));
    // Setting the anchored position moves the Transform.
    panel.setAnchoredPosition({0, 1920});
    EXPECT_EQ(panel.transform().localPosition(), Vec3(0, 1920, 0));
}

TEST_F(RectTransformTest, AnchoringChangesKeepTheAnchoredPosition) {
    Canvas* root = canvas("HUD");
    RectTransform& rt = element("Box", *root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 100});
    rt.setAnchors({0, 0}, {0, 0});
    EXPECT_EQ(rt.anchoredPosition(), Vec2(10, 20));
    expectNear(screenRect(rt), {-40, -30, 100, 100}, "anchored at the lower-left");
    rt.setSize({300, 50});
    EXPECT_EQ(rt.sizeDelta(), Vec2(300, 50));
    rt.setAnchors({0, 0}, {1, 0});
    rt.setSize({300, 50});
    EXPECT_EQ(rt.sizeDelta(), Vec2(300 - 1080, 50));
    EXPECT_NEAR(rt.rect().width, 300, 0.01f);
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRect) {
    RectTransform& panel =
        element("Panel", *canvas("HUD"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectTransform& icon = element("Icon", panel, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {80, 80});
    expectNear(screenRect(icon), {240 + 20, 760 + 400 - 20 - 80, 80, 80}, "in the panel");
    panel.setSizeDelta({800, 400});  // the panel grows to both sides: the icon stays in its corner
    frames(1);
    expectNear(screenRect(icon), {140 + 20, 760 + 400 - 20 - 80, 80, 80}, "in the grown panel");
}

}  // namespace
