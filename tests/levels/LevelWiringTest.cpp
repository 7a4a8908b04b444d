// What the game manager wires when a level is built: the new instance's player (not the old one,
// still present until the end of the frame) to the joystick and the main camera, with the joystick
// shown again after the previous level hid it.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "app/GameManager.h"
#include "core/Dispatcher.h"
#include "core/Events.h"
#include "view/CameraManager.h"
#include "view/TransparentChecker.h"

namespace levels {
namespace {

TEST(LevelWiring, NextLevelWiresTheNewPlayerAndShowsTheJoystickAgain) {
    GameSession game({.savedLevel = 1});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step(2);
    Player* first = game.player();
    ASSERT_NE(first, nullptr);
    host::JoystickInput* joystick = first->dynamicJoystick();
    ASSERT_NE(joystick, nullptr);

    // The end of a level hides the joystick (the player listens to this event).
    Vantor::Dispatcher::instance()->dispatch<int>(&first->gameObject(),
                                                  Vantor::Event<int>(Events::DISABLE_PLAYER_CONTROLLER, 0));
    ASSERT_FALSE(joystick->gameObject().activeSelf());

    host::Ref<Player> oldPlayer(first);
    GameManager::instance()->nextLevel();
    // Same frame: the old instance still exists, yet the new player got the wiring.
    Player* second = game.player();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(joystick->gameObject().activeSelf());
    EXPECT_EQ(second->dynamicJoystick(), joystick);
    auto* camera = CameraManager::instance()->bringCamera(CameraType::Main);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target(), &second->transform());
    EXPECT_EQ(camera->getComponent<TransparentChecker>()->playerTransform(), &second->transform());
    game.step(1);
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(game.level(), 2);
}

}  // namespace
}  // namespace levels
