#include "LevelPreview.h"

#include <memory>

#include "core/Dispatcher.h"
#include "game/Player.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Light.h"
#include "host/graphics/RenderSystem.h"
#include "host/render/Renderer.h"
#include "host/scene/World.h"
#include "host/window/Window.h"

namespace levels {

namespace {

using host::Quat;
using host::Vec3;

// The camera straight above the field's centre: with the 65 degree vertical field of view of a
// portrait 540 x 960 picture it sees z within +-12.1 and x within +-6.8 at the floor.
constexpr float kAboveHeight = 19.0f;
constexpr float kFieldOfView = 65.0f;

// The asset directory and the loaded assets of one preview, as the process's until it ends.
class AssetScope {
public:
    explicit AssetScope(const std::string& dir) {
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot(dir);
    }
    ~AssetScope() {
        host::AssetDatabase::unloadAll();
        host::AssetDatabase::setRoot("");
    }
};

}  // namespace

bool drawPreview(const LevelEntry& level, const PreviewOptions& options, std::string& error) {
    AssetScope assets(options.assetDir);
    host::installContentLoader();
    // An absolute path is a template file outside the level list (a generated level not yet in it).
    auto* tmpl = !level.templatePath.empty() && level.templatePath.front() == '/'
                     ? host::AssetDatabase::loadFile<host::ObjectTemplate>(level.templatePath)
                     : host::AssetDatabase::load<host::ObjectTemplate>(level.templatePath);
    if (!tmpl) {
        error = "cannot load " + level.templatePath;
        return false;
    }
    host::Window window;
    host::WindowConfig config;
    config.headless = true;
    config.resizable = false;
    if (!window.create(config)) {
        error = "no OpenGL context";
        return false;
    }
    bool saved = false;
    {
        host::World world;
        world.setClock(std::make_unique<host::FixedStepClock>(1.0 / 60.0));
        host::RenderSystem::of(world).setRenderer(window.renderer());
        world.createScene("Preview");
        world.createObject("Dispatcher")->addComponent<Vantor::Dispatcher>();
        host::GameObject* sun = world.createObject("Sun");
        sun->transform().setRotation(Quat::euler(50, -30, 0));
        sun->addComponent<host::Light>()->setIntensity(1.15f);
        host::GameObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<host::Camera>()->setFieldOfView(kFieldOfView);
        if (!world.instantiate(*tmpl, Vec3{}, Quat::identity())) {
            error = "cannot build " + level.templatePath;
        } else {
            world.step();  // the actors take their places
            if (options.view == PreviewView::Start) {
                // The follow camera's pose behind and above the player.
                Vec3 start{};
                if (auto* player = world.findObjectOfType<Player>()) start = player->transform().position();
                cam->transform().setPosition(Vec3{start.x, 11, start.z - 9});
                cam->transform().setRotation(Quat::euler(50, 0, 0));
            } else {
                cam->transform().setPosition(Vec3{0, kAboveHeight, 0});
                cam->transform().setRotation(Quat::euler(90, 0, 0));
            }
            world.step();
            saved = window.renderer()->saveScreenshot(options.out);
            if (!saved) error = "cannot write " + options.out;
        }
        host::RenderSystem::of(world).setRenderer(nullptr);
    }
    return saved;
}

}  // namespace levels
