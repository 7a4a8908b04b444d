// Camera captures through the null renderer: the square PNG in the data directory, and what the
// camera is left with afterwards.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "core/VantorExtensions.h"
#include "host/files/Files.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/RenderTexture.h"
#include "host/render/Image.h"
#include "host/render/NullRenderer.h"
#include "host/ui/Sprite.h"
#include "util/Utils.h"

namespace util_tests {
namespace {

using Vantor::Utils;

class CaptureTest : public testing_support::HeadlessWorld {
protected:
    // The base class is built first, so world() can already be used in the initializer.
    CaptureTest() : _system(host::RenderSystem::of(world())) {
        _system.setRenderer(&_renderer);
        _camera = make("Camera")->addComponent<host::Camera>();
    }
    // Runs before the members are destroyed, so the render system lets go of _renderer while it
    // still exists.
    ~CaptureTest() override { _system.setRenderer(nullptr); }

    // A portrait screen, 540 / 960 = 0.5625, so a square aspect left behind by a capture would
    // show.
    host::NullRenderer _renderer{540, 960};
    host::RenderSystem& _system;
    host::Camera* _camera = nullptr;
};

TEST_F(CaptureTest, SquarePngGoesToTheDataDirectory) {
    EXPECT_EQ(Utils::OurTempSquareImageLocation(), _dataDir.path() + "/p.png");
    ASSERT_TRUE(Utils::makeSquarePngFromOurVirtualThingy(*_camera)) << log().dump();
    host::Image png;
    ASSERT_TRUE(host::Image::load(_dataDir.file("p.png"), png));
    EXPECT_EQ(png.width, 512);
    EXPECT_EQ(png.height, 512);
    // The frame was drawn at the size of the capture, not at the 540 of the screen.
    EXPECT_EQ(_renderer.lastFrame().viewportWidth, 512);
    // A second capture replaces the file.
    EXPECT_TRUE(Utils::makeSquarePngFromOurVirtualThingy(*_camera));
}

TEST_F(CaptureTest, TheCameraKeepsItsAspectAndTarget) {
    float screenAspect = _camera->aspect();
    ASSERT_TRUE(Utils::makeSquarePngFromOurVirtualThingy(*_camera));
    // The override has to be cleared, not set to the screen's aspect: a fixed value would read the
    // same here but stay behind on the camera.
    EXPECT_FALSE(_camera->aspectOverride().has_value());
    EXPECT_FLOAT_EQ(_camera->aspect(), screenAspect);
    EXPECT_EQ(_camera->targetTexture(), nullptr);
    EXPECT_EQ(host::RenderTexture::active(), nullptr);

    // The same check for a camera that has its own settings. The override 0.75 differs from the
    // texture's 64 / 32 = 2, so an aspect worked out from the target instead of put back would be
    // noticed.
    host::RenderTexture own(64, 32);
    _camera->setAspect(0.75f);
    _camera->setTargetTexture(&own);
    ASSERT_TRUE(Utils::makeSquarePngFromOurVirtualThingy(*_camera));
    EXPECT_EQ(_camera->aspectOverride(), 0.75f);
    EXPECT_EQ(_camera->targetTexture(), &own);
    // The texture is a local and the camera outlives it, so it is detached before it goes out of
    // scope.
    _camera->setTargetTexture(nullptr);
}

TEST_F(CaptureTest, WithoutARendererNothingIsWritten) {
    _system.setRenderer(nullptr);
    EXPECT_FALSE(Utils::makeSquarePngFromOurVirtualThingy(*_camera));
    EXPECT_FALSE(host::Files::exists(_dataDir.file("p.png")));
    // A failed capture must leave the camera as it was, just like a successful one.
    EXPECT_EQ(_camera->targetTexture(), nullptr);
    EXPECT_FALSE(_camera->aspectOverride().has_value());
}

TEST_F(CaptureTest, ScreenshotReadsTheTargetTexture) {
    EXPECT_FALSE(Utils::getScreenshot(*_camera).has_value());  // no target texture
    host::RenderTexture target(100, 60);
    _camera->setTargetTexture(&target);
    // Fills the target first, because getScreenshot is expected to return the pixels already
    // there.
    ASSERT_TRUE(_camera->render());
    host::RenderTexture* before = host::RenderTexture::active();
    auto shot = Utils::getScreenshot(*_camera);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 60);
    EXPECT_EQ(shot->format(), host::TextureFormat::ARGB32);
    EXPECT_EQ(shot->image().rgba, target.pixels().rgba);
    // Reading a texture may need it to be the active one, so the previous one has to be back in
    // place afterwards.
    EXPECT_EQ(host::RenderTexture::active(), before);
    _camera->setTargetTexture(nullptr);
}

// A 4 x 4 image whose pixel (x, y) (texture coordinates, y up) has red x * 10 and green y * 10.
host::Image gradient() {
    host::Image img;
    img.width = img.height = 4;
    for (int row = 0; row < 4; ++row)  // image rows from the top
        for (int x = 0; x < 4; ++x) {
            // Rows are stored from the top while y counts upwards: row 0 is y 3, so the first
            // pixel stored has green 30.
            int y = 3 - row;
            img.rgba.insert(img.rgba.end(), {uint8_t(x * 10), uint8_t(y * 10), 0, 255});
        }
    return img;
}

TEST(TextureFromSpriteTest, WholeImageOrTheRectsBlock) {
    struct Case {
        host::UIRect rect;
        int width, height;
        uint8_t firstRed, firstGreen;  // of the block's lower-left pixel
    };
    // A block at (1, 2) starts with red 1 * 10 and green 2 * 10. In the last case 0.9, 0.2, 2.7
    // and 1.9 are cut to 0, 0, 2 and 1; rounding would give 1, 0, 3 and 2.
    const Case cases[] = {
        {{0, 0, 4, 4}, 4, 4, 0, 0},
        {{1, 2, 2, 2}, 2, 2, 10, 20},
        // As wide as the image but lower: still a part of it, not the whole image.
        {{0, 1, 4, 2}, 4, 2, 0, 10},
        {{2, 0, 2, 4}, 2, 4, 20, 0},
        {{0.9f, 0.2f, 2.7f, 1.9f}, 2, 1, 0, 0},  // truncated to whole pixels
    };
    for (const Case& c : cases) {
        host::Texture2D t = Utils::textureFromRegion(gradient(), c.rect);
        EXPECT_EQ(t.width(), c.width);
        EXPECT_EQ(t.height(), c.height);
        // One pixel from the lower-left corner, as four bytes with red and green first.
        std::vector<uint8_t> p = t.getPixels(0, 0, 1, 1);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], c.firstRed);
        EXPECT_EQ(p[1], c.firstGreen);
    }
    // A sprite over the whole image must give every pixel back, and the texture can be turned into
    // a sprite again.
    auto sprite = host::Sprite::fromImage(gradient());
    EXPECT_EQ(Utils::textureFromSprite(*sprite).image().rgba, gradient().rgba);
    auto back = Vantor::VantorExtensions::convertToSprite(Utils::textureFromSprite(*sprite));
    EXPECT_EQ(back->width(), 4);
}

}  // namespace
}  // namespace util_tests
