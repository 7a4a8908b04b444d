// A push drawn through the headless GL driver: the log and progress of the change, and a frame read
// back while the screen is covered, which must show the loading bar filled from its left end to the
// agent's fill amount over its background. The checks look at colours in the bar's rectangle, not
// at a golden image, so they hold across software rasterisers. The PNG goes to the test's temporary
// directory, or to $HATCHWAY_SCENES_PNG_DIR when set, for a look by eye.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "EventRecorder.h"
#include "SceneFixture.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/InputSystem.h"
#include "host/render/Renderer.h"
#include "host/ui/UIImage.h"
#include "host/window/Window.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The bar of templates/scene_manager.json on a 540 x 960 screen: the 1080 x 1920 reference layout
// at half scale, 700 x 32 centred 200 reference units below the middle; pixels, top-left origin.
constexpr float kBarLeft = 270.0f - 175.0f, kBarWidth = 350.0f;
constexpr int kBarTop = 480 + 100 - 8, kBarBottom = 480 + 100 + 8;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kFill{250, 199, 51};      // the bar, (0.98, 0.78, 0.2)
constexpr Rgb kBackground{64, 69, 84};  // its background, (0.25, 0.27, 0.33)
constexpr Rgb kCover{20, 26, 41};       // the covering image at full alpha, (0.08, 0.1, 0.16)

class PushScreenshotTest : public SceneFixture {
protected:
    void SetUp() override {
        auto window = std::make_unique<host::Window>();
        host::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.headless = true;
        config.resizable = false;
        if (!window->create(config)) GTEST_SKIP() << "no OpenGL context for headless rendering";
        _window = std::move(window);
        host::Screen screen;
        screen.width = kWidth;
        screen.height = kHeight;
        world().system<host::InputSystem>()->setScreen(screen);
        host::RenderSystem::of(world()).setRenderer(_window->renderer());
    }
    // The world goes first, while the renderer its textures live in still exists.
    void TearDown() override {
        if (!_window) return;
        world().quit();
        host::RenderSystem::of(world()).setRenderer(nullptr);
        _world.reset();
    }

    bool near(const uint8_t* p, Rgb c) const {
        return std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
    }
    const uint8_t* at(int x, int y) const {
        return &_rgba[(std::size_t(y) * std::size_t(_shotWidth) + std::size_t(x)) * 4];
    }

    std::unique_ptr<host::Window> _window;
    std::vector<uint8_t> _rgba;
    int _shotWidth = 0, _shotHeight = 0;
};

TEST_F(PushScreenshotTest, TheLoadingBarShowsMidPush) {
    testing_support::EventRecorder progress;
    progress.listen<float>("SceneLoadingProgress");
    log().clear();
    manager->pushScene("Second");
    // Two frames in, the fake progress has moved the bar but the load has not ended the cover.
    frames(2);
    ASSERT_TRUE(manager->changing());
    ASSERT_TRUE(agent()->showingLoadingBar());
    const float fill = agent()->loadingBar()->fillAmount();
    ASSERT_GT(fill, 0.1f);
    ASSERT_LT(fill, 0.9f);
    ASSERT_TRUE(_window->renderer()->readPixels(_rgba, _shotWidth, _shotHeight));
    ASSERT_EQ(_shotWidth, kWidth);
    ASSERT_EQ(_shotHeight, kHeight);
    const char* dir = std::getenv("HATCHWAY_SCENES_PNG_DIR");
    EXPECT_TRUE(_window->renderer()->saveScreenshot((dir ? std::string(dir) : ::testing::TempDir()) + "/push.png"));

    // Along the bar's middle row: the fill colour from its left end to the fill amount, then the
    // background; two pixels of slack at each edge for the rasteriser's rounding.
    const int row = (kBarTop + kBarBottom) / 2;
    const int fillEnd = int(std::lround(kBarLeft + kBarWidth * fill));
    int filled = 0, background = 0;
    for (int x = int(kBarLeft) + 2; x < fillEnd - 2; ++x) filled += near(at(x, row), kFill);
    for (int x = fillEnd + 2; x < int(kBarLeft + kBarWidth) - 2; ++x) background += near(at(x, row), kBackground);
    EXPECT_EQ(filled, fillEnd - 4 - int(kBarLeft)) << "fill " << fill;
    EXPECT_EQ(background, int(kBarLeft + kBarWidth) - fillEnd - 4) << "fill " << fill;
    // Down the filled part's middle column: the bar's height of fill colour, and no fill colour
    // beyond it; the covering image well above the bar.
    const int column = int(kBarLeft + kBarWidth * fill / 2);
    int tall = 0, stray = 0;
    for (int y = 0; y < kHeight; ++y) {
        bool isFill = near(at(column, y), kFill);
        if (y >= kBarTop + 2 && y < kBarBottom - 2) tall += isFill;
        if (y < kBarTop - 2 || y >= kBarBottom + 2) stray += isFill;
    }
    EXPECT_EQ(tall, kBarBottom - kBarTop - 4);
    EXPECT_EQ(stray, 0);
    EXPECT_TRUE(near(at(kWidth / 2, kHeight / 4), kCover));

    // The change goes on to its end with the lines and progress of any push.
    untilIdle();
    EXPECT_EQ(activeName(), "Second");
    EXPECT_EQ(sceneLines(),
              (std::vector<std::string>{
                  "[TransitionAgent::onSceneLoadingProgress] e.data: 0",
                  "[SceneManager::OnSceneLoaded] Main",
                  "[SceneManager::OnSceneLoaded] Second, Mode: Single",
                  "[SceneManager::onActiveSceneChanged] Current: Main, Next: Second",
                  "[SceneManager::sceneLoading] Loading progess: 100%",
                  "[TransitionAgent::onSceneLoadingProgress] e.data: 1",
                  fmt::format("[SceneManager::onSceneLoadingComplete] Scenename: Second Load Cost: {}sec. ",
                              manager->sceneTotalLoadTime()),
              }));
    ASSERT_EQ(progress.events().size(), 2u);
    EXPECT_EQ(progress.events()[0].payload, "0");
    EXPECT_EQ(progress.events()[1].payload, "1");
    // Uncovered: the bar's row shows neither the bar nor the cover any more.
    frames(1);
    ASSERT_TRUE(_window->renderer()->readPixels(_rgba, _shotWidth, _shotHeight));
    EXPECT_FALSE(near(at(int(kBarLeft) + 4, row), kFill));
    EXPECT_FALSE(near(at(kWidth / 2, kHeight / 4), kCover));
}

}  // namespace
