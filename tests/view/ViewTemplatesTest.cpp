// The shipped view templates: the camera rig and the vision cone, built through the content loader.
#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "game/GameLayers.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/ParticleSystem.h"
#include "host/input/InputSystem.h"
#include "host/physics/components/Collider.h"
#include "view/CameraManager.h"
#include "view/FOVController.h"
#include "view/FieldOfView.h"
#include "view/MainCamera.h"
#include "view/TransparentChecker.h"

namespace view_tests {
namespace {

using host::Vec3;

// Instantiates templates from their asset paths in a headless world that has a Dispatcher, which
// the camera test reaches through its static instance.
class ViewTemplatesTest : public testing_support::HeadlessWorld {
protected:
    ViewTemplatesTest() {
        host::installContentLoader();
        make("Dispatcher")->addComponent<Vantor::Dispatcher>();
    }
    // Drops the world here, ahead of the base class destructor and whatever that tears down.
    ~ViewTemplatesTest() override { _world.reset(); }
    // Returns null when the template does not load or instantiate, so callers assert on the result
    // first. The position is set after instantiation, relative to the parent, and replaces the one
    // the template gave its root.
    host::GameObject* place(const char* path, Vec3 at = {}, host::Transform* parent = nullptr) {
        auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>(path);
        if (!tmpl) return nullptr;
        host::GameObject* root = world().instantiate(*tmpl, parent);
        if (root) root->transform().setLocalPosition(at);
        return root;
    }
};

TEST_F(ViewTemplatesTest, TheCameraRigGivesTheManagerAMainCameraThatFollowsThePlayer) {
    // The portrait size is fed in before the rig exists, so the cameras start with it; the field
    // of view of 65 checked below depends on it.
    host::InputSystem::install(world()).feed().resize(1080, 2340);
    host::GameObject* rig = place("templates/camera_rig.json");
    ASSERT_NE(rig, nullptr) << log().dump();
    auto* manager = make("Managers")->addComponent<CameraManager>();
    manager->initialize();
    EXPECT_EQ(log().errors(), 0) << log().dump();

    // The cast also gives null when the manager brings a camera of another type, so one assertion
    // covers both cases.
    auto* main = dynamic_cast<MainCamera*>(manager->bringCamera(CameraType::Main));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(manager->currentCamera(), main);
    EXPECT_TRUE(main->camera()->enabled());
    ASSERT_NE(manager->transitionCamera(), nullptr);
    EXPECT_FALSE(manager->transitionCamera()->camera()->enabled());
    EXPECT_FLOAT_EQ(main->FOV(), 65.0f);  // a tall phone
    EXPECT_FLOAT_EQ(main->gameObject().getComponent<FOVController>()->currentFOV(), 65.0f);

    // The game flow's wiring: follow the player, and keep it visible.
    host::GameObject* player = make("Player");
    player->setTag("Player");
    player->transform().setPosition({3, 0, 4});
    // The player is turned to show that the camera's offset does not turn with it.
    player->transform().setRotation(host::Quat::euler(0, 120, 0));
    main->changeTarget(&player->transform(), true);
    main->gameObject().getComponent<TransparentChecker>()->setPlayerTransform(&player->transform());
    // Two seconds let the follow movement settle to within the tolerance of 0.01.
    runFor(2.0);
    Vec3 p = main->transform().position();
    // With the player at (3, 0, 4) the camera rests at (3, 12.5, -2.5), an offset of (0, 12.5,
    // -6.5) along the world axes.
    EXPECT_NEAR(p.x, 3.0f, 1e-2f);
    EXPECT_NEAR(p.y, 12.5f, 1e-2f);
    EXPECT_NEAR(p.z, 4.0f - 6.5f, 1e-2f);
    // The authored downward view is kept while the player turns.
    EXPECT_LT(host::Quat::angle(main->transform().rotation(), host::Quat::euler(56, 0, 0)), 0.01f);

    auto* particle = main->gameObject().getComponentInChildren<host::ParticleSystem>();
    ASSERT_NE(particle, nullptr);
    // No frame runs between the dispatch and the check, so the particles have to start within the
    // call itself.
    Vantor::Dispatcher::instance()->dispatch(nullptr, Vantor::Event<int>(Events::FINISH_PARTICLE, 0));
    EXPECT_TRUE(particle->isPlaying());
}

TEST_F(ViewTemplatesTest, TheVisionConeDrawsATranslucentFanAndSpotsThePlayer) {
    testing_support::EventRecorder rec;
    // Listening starts before the cone is placed, so events from the first frame on are recorded.
    rec.listen<int>(Events::DISABLE_PLAYER_CONTROLLER);
    rec.listen<host::Object*>(Events::LEVEL_FAILED);
    host::GameObject* watcher = make("Watcher");
    host::GameObject* cone = place("templates/vision_cone.json", {0, 0.06f, 0}, &watcher->transform());
    ASSERT_NE(cone, nullptr) << log().dump();

    host::GameObject* player = make("Player");
    player->setTag("Player");
    player->setLayer(GameLayers::Player);
    // About 3.04 units from the watcher and some 9.5 degrees off its +z axis.
    player->transform().setPosition({0.5f, 0, 3});
    auto* body = player->addComponent<host::CapsuleCollider>();
    body->setHeight(1.4f);
    body->setRadius(0.35f);
    // Half the height of 1.4, so the capsule spans y from 0 to 1.4 and stands on the floor.
    body->setCenter({0, 0.7f, 0});

    runFor(0.3);
    // Compares order and count too: a second sighting within the 0.3 seconds would add names and
    // fail.
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"})) << log().dump();
    const host::MeshFilter* filter = cone->getComponent<host::MeshFilter>();
    ASSERT_TRUE(filter->hasCustomMesh());
    EXPECT_EQ(filter->meshName(), "View Mesh");
    EXPECT_EQ(filter->customMesh()->vertexCount(), 92u);
    EXPECT_LT(cone->getComponent<host::MeshRenderer>()->drawnMaterial().color().a, 1.0f);
}

}  // namespace
}  // namespace view_tests
