// Draws the shipped HUD over the demo diorama through the headless GL driver: while playing (with
// the joystick held), after a completed level and after a failed one. The PNGs go to the test's
// temporary directory, or to $HATCHWAY_HUD_PNG_DIR when set, for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "app/LevelManager.h"
#include "core/Events.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Renderer.h"
#include "GLWindow.h"
#include "persistence/DataSO.h"
#include "ui/UIManager.h"
#include "ui/VirtualJoystick.h"

namespace ui_test {

using namespace testing_support;
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Top-left origin, as read back.
    const uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
};

class HudRenderTest : public UIFixture {
protected:
    void SetUp() override {
        GLWindow opened = openGLWindow(kWidth, kHeight);
        if (!opened.window) GTEST_SKIP() << opened.failure;
        _window = std::move(opened.window);
        setScreen(kWidth, kHeight);
        host::installContentLoader();
        host::RenderSystem::of(world()).setRenderer(_window->renderer());
    }
    // The world goes first, while the renderer its UI textures live in still exists.
    void TearDown() override {
        if (!_window) return;
        world().quit();
        host::RenderSystem::of(world()).setRenderer(nullptr);
        _world.reset();
    }
    Shot capture(const std::string& name) {
        frames(1);
        Shot s;
        EXPECT_TRUE(_window->renderer()->readPixels(s.rgba, s.width, s.height));
        const char* dir = std::getenv("HATCHWAY_HUD_PNG_DIR");
        const std::string path = (dir ? std::string(dir) : ::testing::TempDir()) + "/" + name;
        EXPECT_TRUE(_window->renderer()->saveScreenshot(path)) << path;
        return s;
    }
    // Pixels of the box (top-left origin, fractions of the shot) that differ between two shots.
    static int differing(const Shot& a, const Shot& b, float x0, float y0, float x1, float y1) {
        int n = 0;
        for (int y = int(y0 * a.height); y < int(y1 * a.height); ++y)
            for (int x = int(x0 * a.width); x < int(x1 * a.width); ++x) {
                const uint8_t *p = a.at(x, y), *q = b.at(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
            }
        return n;
    }

    std::unique_ptr<host::Window> _window;
};

TEST_F(HudRenderTest, TheHudDrawsItsLabelCounterJoystickAndResults) {
    ASSERT_TRUE(world().loadScene("Demo")) << log().dump();
    DataSO data;
    data.level = 7;
    auto* levels = make("Levels")->addComponent<LevelManager>();
    setField(*levels, "_dataSO", host::Ref<DataSO>(&data));
    auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/ui_root.json");
    ASSERT_NE(tmpl, nullptr) << log().dump();
    ASSERT_NE(world().instantiate(*tmpl), nullptr) << log().dump();
    auto* manager = dynamic_cast<UIManager*>(Vantor::BaseUIManager<UIMenuType>::instance());
    ASSERT_NE(manager, nullptr);
    manager->initalize();
    frames(2);
    Vantor::Dispatcher* d = Vantor::Dispatcher::instance();
    d->dispatch<host::Object*>(nullptr, Vantor::Event<host::Object*>(Events::LEVEL_LOADED, nullptr));
    for (int payload : {5, 0, 0}) d->dispatch<int>(nullptr, Vantor::Event<int>(Events::SET_EGG_COUNT_TEXT, payload));

    const Shot bare = capture("hud_bare.png");
    touchDown(0, {170, 200});
    frames(1);
    touchMove(0, {205, 235});
    frames(2);
    const Shot playing = capture("hud.png");
    touchUp(0, {205, 235});
    frames(1);
    d->dispatch<host::Object*>(nullptr, Vantor::Event<host::Object*>(Events::LEVEL_COMPLETED, nullptr));
    const Shot success = capture("hud_success.png");
    d->dispatch<host::Object*>(nullptr, Vantor::Event<host::Object*>(Events::LEVEL_FAILED, nullptr));
    const Shot failure = capture("hud_failure.png");

    // The joystick shows under the finger (lower left), the result parts in the middle.
    EXPECT_GT(differing(bare, playing, 0.15f, 0.65f, 0.5f, 0.9f), 2000);
    EXPECT_GT(differing(bare, success, 0.2f, 0.25f, 0.8f, 0.6f), 10000);
    EXPECT_GT(differing(success, failure, 0.2f, 0.25f, 0.8f, 0.6f), 5000) << "the other image and button";
    EXPECT_EQ(log().errors(), 0) << log().dump();
}

}  // namespace
}  // namespace ui_test
