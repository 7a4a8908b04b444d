/*
 * Sets up the shared level in the constructor, then builds actors and boxes on request. Actors
 * come from templates and hang under the turned level unless a parent is given; boxes are made
 * without one. The input helpers only feed the input system, so a test has to run a frame before
 * checking their effect.
 */
#include "PlayerFixture.h"

#include "game/GameLayers.h"
#include "game/Player.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ObjectTemplate.h"
#include "host/input/InputSystem.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"

namespace game_test {

PlayerFixture::PlayerFixture() {
    dispatcher = make("Dispatcher")->addComponent<Vantor::Dispatcher>();
    // Centred at y = -0.5 and 1 high, so the top is at -0.5 + 0.5 = 0.
    host::GameObject* floor = box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    floor->setLayer(GameLayers::Ground);
    level = make("Level");
    level->transform().setPosition({0.5f, 0, -0.25f});
    level->transform().setEulerAngles({0, 30, 0});
    joystick = make("Joystick")->addComponent<host::JoystickInput>();
    // Drops set-up messages, so that a test's log checks count only its own.
    log().clear();
}

host::GameObject* PlayerFixture::spawn(std::string_view path, host::Vec3 position, host::Transform* parent) {
    auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>(path);
    EXPECT_NE(tmpl, nullptr) << log().dump();
    // EXPECT_NE records the failure but does not return, so null must be stopped before the
    // dereference below.
    if (!tmpl) return nullptr;
    host::GameObject* go =
        world().instantiate(*tmpl, position, host::Quat::identity(), parent ? parent : &level->transform());
    EXPECT_NE(go, nullptr) << log().dump();
    return go;
}

Player* PlayerFixture::spawnPlayer(host::Vec3 position) {
    host::GameObject* go = spawn("templates/player.json", position);
    if (!go) return nullptr;
    auto* player = go->getComponent<Player>();
    // The joystick belongs to the fixture, not the template, so it is wired in here, before the
    // player's first frame.
    player->setDynamicJoystick(joystick);
    return player;
}

host::GameObject* PlayerFixture::box(const std::string& name, host::Vec3 position, host::Vec3 size, std::string tag,
                                     bool dynamic) {
    host::GameObject* go = make(name);
    go->setTag(std::move(tag));
    go->transform().setPosition(position);
    go->addComponent<host::BoxCollider>()->setSize(size);
    // With rotation frozen, a pushed box can slide but not tip over.
    if (dynamic) go->addComponent<host::Rigidbody>()->setFreezeRotation(true);
    return go;
}

// The direction holds over later frames until it is changed or released.
void PlayerFixture::stick(host::Vec2 direction) { world().system<host::InputSystem>()->feed().joystick(direction); }
void PlayerFixture::releaseStick() { world().system<host::InputSystem>()->feed().releaseJoystick(); }
void PlayerFixture::pointerDown() { world().system<host::InputSystem>()->feed().mouseButton(0, true); }
void PlayerFixture::pointerUp() { world().system<host::InputSystem>()->feed().mouseButton(0, false); }

}  // namespace game_test
