// The canvas scaler's factor: the reference resolution blown up or shrunk to the screen.
#include <gtest/gtest.h>

#include "UIFixture.h"

using namespace host;

namespace {

struct ScaleCase {
    ScaleMode mode;
    Vec2 screen;
    float match;
    float expected;
};

const ScaleCase kScaleCases[] = {
    {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.0f, 1.0f},
    {ScaleMode::ScaleWithScreenSize, {540, 960}, 0.0f, 0.5f},
    {ScaleMode::ScaleWithScreenSize, {540, 960}, 1.0f, 0.5f},
    {ScaleMode::ScaleWithScreenSize, {1080, 2340}, 0.0f, 1.0f},       // taller phone, width matched
    {ScaleMode::ScaleWithScreenSize, {1080, 2340}, 1.0f, 1.21875f},   // height matched
    {ScaleMode::ScaleWithScreenSize, {1080, 2340}, 0.5f, 1.103970f},  // geometric blend
    {ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.0f, 1.777778f},  // a landscape window
    {ScaleMode::ScaleWithScreenSize, {1920, 1080}, 1.0f, 0.5625f},
    {ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.5f, 1.0f},
    {ScaleMode::ScaleWithScreenSize, {0, 0}, 0.5f, 1.0f},  // no screen yet: unscaled
    {ScaleMode::ConstantPixelSize, {540, 960}, 0.0f, 2.0f},
};

TEST(CanvasScalerFactor, BlendsTheWidthAndHeightRatios) {
    for (const ScaleCase& c : kScaleCases)
        EXPECT_NEAR(CanvasScaler::scaleFactor(c.mode, c.screen, {1080, 1920}, c.match, 2.0f), c.expected, 1e-4f)
            << c.screen.x << " x " << c.screen.y << ", match " << c.match;
}

// Matched by orientation, the canvas keeps the reference's 1080 units across a portrait screen
// and its 1920 units up a landscape one.
TEST(CanvasScalerFactor, MatchByOrientationTakesTheWidthInPortraitAndTheHeightInLandscape) {
    struct Case {
        Vec2 screen;
        float factor;
    } cases[] = {
        {{390, 844}, 390.0f / 1080.0f},
        {{1080, 1080}, 1.0f},
        {{1000, 600}, 600.0f / 1920.0f},
        {{2560, 1080}, 1080.0f / 1920.0f},
    };
    for (const Case& k : cases) {
        CanvasScaler scaler;
        scaler.setMatchWidthOrHeight(0.3f);
        scaler.setMatchByOrientation(true);
        EXPECT_NEAR(scaler.scaleFactorFor(k.screen), k.factor, 1e-5f) << k.screen.x << " x " << k.screen.y;
    }
}

class CanvasScalerTest : public testing_support::UIFixture {};

TEST_F(CanvasScalerTest, CanvasUsesItsScalerForTheCurrentScreen) {
    Canvas* c = canvas("HUD");
    setScreen(540, 960);
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(c->getComponent<CanvasScaler>()->scaleFactor(), 0.5f);
    frames(1);
    EXPECT_EQ(c->transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
    // Without a scaler one canvas unit is one pixel.
    GameObject* plain = make("Plain");
    EXPECT_FLOAT_EQ(plain->addComponent<Canvas>()->scaleFactor(), 1.0f);
}

}  // namespace
