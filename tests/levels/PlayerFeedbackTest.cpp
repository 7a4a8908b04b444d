// What a player notices in the running game: a second finger leaves the steering alone, R
// restarts, being spotted marks the guard and frames it with the player, and the stars of a
// level played by its shipped solution.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "GameSession.h"
#include "LevelCatalog.h"
#include "game/Guard.h"
#include "host/input/ScriptedInput.h"
#include "host/ui/UIText.h"
#include "ui/LevelSelect.h"
#include "ui/PauseMenu.h"
#include "ui/UIGameMenuCanvas.h"
#include "ui/VirtualJoystick.h"
#include "view/CameraManager.h"
#include "ui/SpottedFeedback.h"

namespace {

using levels::GameSession;

// Parses a script and hands it to the game's input together with the frame the level was loaded
// in, so step the game once before calling this. A script that does not parse fails the test, but
// the assertion returns only from this helper and the caller runs on.
void play(GameSession& game, const std::string& script) {
    auto parsed = host::ScriptedInput::parse(script, "feedback");
    ASSERT_TRUE(parsed) << parsed.error;
    game.input().setScript(std::move(*parsed.script), game.loadedFrame());
}

TEST(PlayerFeedback, ASecondFingerTapLeavesThePlayerWalking) {
    GameSession game({.savedLevel = 1, .autoplay = false});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    // Finger 0 steers forward and stays down; finger 1 taps elsewhere, then rests and lifts.
    play(game,
         "frame 2 touch 0 down 270 200\n"
         "frame 3 touch 0 move 270 320\n"
         "frame 20 touch 1 420 700\n"
         "frame 30 touch 1 down 100 600\n"
         "frame 34 touch 1 up 100 600\n");
    // These 19 frames end about where finger 1 first taps, at frame 20, so the position noted next
    // comes from finger 0's steering. The 30 frames after it run past finger 1's last event, at
    // frame 34.
    game.step(19);
    const float before = game.player()->transform().position().z;
    game.step(30);
    auto* joystick = game.world().findObjectOfType<VirtualJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->state, VirtualJoystickState::ACTIVE);
    // The joystick still belongs to finger 0, although another finger has gone down and lifted
    // since.
    EXPECT_EQ(joystick->startId, 0);
    EXPECT_GT(game.player()->transform().position().z, before + 1.0f) << "the player walked on";
    // Finger 0 moved from (270, 200) to (270, 320), which is straight up. Had the stick followed
    // finger 1 to (100, 600), the offset would be (-170, 400) and its y share only about 0.92, so
    // the limit of 0.99 tells the two apart.
    EXPECT_GT(joystick->Direction().y, 0.99f);
}

// The last range runs to frame 600, as long as the 60 * 10 frames the test below waits, so the
// stick is not let go before the player is caught.
constexpr const char* kWalkIntoTheGuard = "frame 1-75 joystick 1 0\nframe 76-600 joystick 0 1\n";

TEST(PlayerFeedback, TheGuardThatCatchesThePlayerIsMarkedAndKeptInView) {
    GameSession game({.savedLevel = 3, .autoplay = false});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    play(game, kWalkIntoTheGuard);
    ASSERT_TRUE(game.stepUntil([&] { return game.failed() > 0; }, 60 * 10));
    auto* spotted = game.world().findObjectOfType<SpottedFeedback>();
    ASSERT_NE(spotted, nullptr);
    ASSERT_NE(spotted->spotter(), nullptr) << game.failedBy();
    ASSERT_NE(spotted->mark(), nullptr);
    EXPECT_EQ(spotted->mark()->text(), "!");
    game.step(10);
    // Read after the ten frames, so that the mark is compared with where the guard stands now and
    // not with where it stood at the catch.
    const host::Vec3 guard = spotted->spotter()->transform().position();
    EXPECT_NEAR(spotted->mark()->transform().position().x, guard.x, 1e-3f);
    EXPECT_GT(spotted->mark()->transform().position().y, guard.y + 1.0f);
    auto* camera = Vantor::BaseCameraManager<CameraType>::instance()->bringCamera(CameraType::Main);
    ASSERT_NE(spotted->focus(), nullptr);
    // The focus has to be the midpoint of the two: with the guard at x 2 and the player at x 6 it
    // lies at x 4.
    const host::Vec3 mid = (guard + game.player()->transform().position()) * 0.5f;
    EXPECT_LT((spotted->focus()->position() - mid).magnitude(), 1e-3f);
    // The focus is checked ten frames after the catch, but the camera's target only after 90 more,
    // so this test does not require the camera to switch at once.
    game.step(90);
    EXPECT_EQ(camera->target(), spotted->focus()) << "the camera follows the point between them";

    // R restarts: the mark goes and the camera follows the new player.
    game.input().feed().keyDown("R");
    // The key is down for one frame and up in the next. The two loads expected below are the first
    // one and a single restart.
    game.step();
    game.input().feed().keyUp("R");
    game.step();
    EXPECT_EQ(game.loadedFrames().size(), 2u);
    // The feedback object and the camera were looked up before the restart and are used again
    // here, so both have to outlive a reload of the level. The player is asked for anew.
    EXPECT_EQ(spotted->mark(), nullptr);
    EXPECT_EQ(camera->target(), &game.player()->transform());
}

TEST(PlayerFeedback, TheShippedSolutionEarnsThreeStars) {
    GameSession game({.savedLevel = 1, .autoplay = true});
    ASSERT_TRUE(game.ok()) << game.error();
    // The limit is 1200 frames; a solution that never completes fails here and does not hang the
    // test.
    ASSERT_TRUE(game.stepUntil([&] { return game.completed() > 0; }, 60 * 20));
    auto* menu = game.world().findObjectOfType<UIGameMenuCanvas>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->lastStars(), 3);
}

TEST(PlayerFeedback, LevelSelectPlaysAnEarlierLevelWithoutLoweringTheSavedOne) {
    GameSession game({.savedLevel = 4, .autoplay = false});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    // Taken before anything is clicked and compared at the end, so the test holds whatever is on
    // disk at this point, even if that is nothing.
    const std::optional<int> onDisk = game.savedLevelOnDisk();
    auto* pause = game.world().findObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    pause->open();
    pause->openLevelSelect();
    game.step();
    auto* select = game.world().findObjectOfType<LevelSelect>();
    ASSERT_NE(select, nullptr);
    // With level 4 saved there are four cards, one for each level up to it. They are indexed from
    // 0, so cards()[1] is level 2.
    ASSERT_EQ(select->cards().size(), 4u);
    select->cards()[1]->click();
    game.step();
    EXPECT_FALSE(pause->isOpen());
    // Picking a level has to undo the pause as well as close the menu, or the level would not run
    // at normal speed.
    EXPECT_EQ(game.world().time().timeScale, 1.0f);
    EXPECT_EQ(game.levelTemplate(), levels::templatePath(2));
    EXPECT_EQ(game.level(), 4) << "the saved level stays";
    // Two numbers are kept apart: level() is the saved progress, still 4, while playedLevel() is
    // the level on screen. The label below follows the played one.
    EXPECT_EQ(game.levelManager()->playedLevel(), 2);
    auto* label = game.world().findObjectOfType<UIGameMenuCanvas>()->gameObject().transform().find("Panel/Level Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().getComponent<host::UIText>()->text(), "Level 2");
    // Next from there plays level 3 and still saves nothing lower.
    game.world().findObjectOfType<UIGameMenuCanvas>()->onNextAction();
    game.step();
    // Next counts on from the played level, 2 to 3, and not from the saved one, which would give
    // 5.
    EXPECT_EQ(game.levelTemplate(), levels::templatePath(3));
    EXPECT_EQ(game.level(), 4);
    EXPECT_EQ(game.savedLevelOnDisk(), onDisk) << "nothing was saved";
}

}  // namespace
