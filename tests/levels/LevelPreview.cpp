// A level designer's helper, not a check: draws every level template as the game's camera sees it
// at the start, and from high above, into PNG files. Run it on purpose:
//   HATCHWAY_PREVIEW_DIR=/tmp/previews ./test_levels --gtest_also_run_disabled_tests
//       --gtest_filter='LevelPreview.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "game/Player.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Light.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Renderer.h"
#include "host/window/Window.h"
#include "LevelCatalog.h"

namespace {

using host::Quat;
using host::Vec3;

// Renders two PNG files for each level number whose template loads. One headless window lives
// through the whole run and lends its renderer to a new world per level, which gets a dispatcher,
// a sun and a camera before the level is built in it. Each picture follows the same order: place
// the camera, step the world, save what was drawn.
class LevelPreview : public testing_support::HeadlessWorld {};

TEST_F(LevelPreview, DISABLED_DrawEveryLevel) {
    host::installContentLoader();
    auto window = std::make_unique<host::Window>();
    host::WindowConfig config;
    config.headless = true;
    config.resizable = false;
    ASSERT_TRUE(window->create(config)) << "no OpenGL context";
    const char* dir = std::getenv("HATCHWAY_PREVIEW_DIR");
    const std::string out = dir ? dir : "/tmp/level-previews";
    std::filesystem::create_directories(out);

    for (int n = 1; n <= levels::kLevelCount; ++n) {
        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>(levels::templatePath(n));
        // A number without a template is passed over, so the remaining levels are still drawn.
        if (!tmpl) continue;
        auto world = std::make_unique<host::World>();
        // Each step advances 1/60 s whatever the drawing takes, so a level is pictured at the same
        // moment on a slow machine.
        world->setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        host::RenderSystem::of(*world).setRenderer(window->renderer());
        world->createScene("Preview");
        world->createObject("Dispatcher")->addComponent<Vantor::Dispatcher>();
        host::GameObject* sun = world->createObject("Sun");
        sun->transform().setRotation(Quat::euler(50, -30, 0));
        sun->addComponent<host::Light>()->setIntensity(1.15f);
        host::GameObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        auto* camera = cam->addComponent<host::Camera>();
        camera->setFieldOfView(65);
        host::GameObject* level = world->instantiate(*tmpl, Vec3{}, Quat::identity());
        ASSERT_NE(level, nullptr) << levels::templatePath(n);
        world->step();
        // Stays at the origin when the level has no player, and the first picture is then taken
        // from there.
        Vec3 start = Vec3{};
        if (auto* player = world->findObjectOfType<Player>()) start = player->transform().position();

        // The follow camera's pose over the player, then an overview of the whole diorama.
        cam->transform().setPosition(Vec3{start.x, 11, start.z - 9});
        // From 11 up, a 50 degree tilt meets the ground about 9.2 ahead (11 / tan 50). The camera
        // stands 9 behind the player, so the player lands near the middle of the picture.
        cam->transform().setRotation(Quat::euler(50, 0, 0));
        world->step();
        EXPECT_TRUE(window->renderer()->saveScreenshot(fmt::format("{}/level{:02}_start.png", out, n)));
        cam->transform().setPosition(Vec3{0, 30, -14});
        // Here 30 / tan 66 is about 13.4, and from z -14 the view centres close to the middle of
        // the level.
        cam->transform().setRotation(Quat::euler(66, 0, 0));
        // The moved camera shows only in a newly drawn frame; without this step the overview would
        // repeat the start picture.
        world->step();
        EXPECT_TRUE(window->renderer()->saveScreenshot(fmt::format("{}/level{:02}_overview.png", out, n)));
        // The renderer belongs to the window and goes on to the next level's world, so this world
        // lets go of it before it is destroyed at the end of the pass.
        host::RenderSystem::of(*world).setRenderer(nullptr);
    }
}

}  // namespace
