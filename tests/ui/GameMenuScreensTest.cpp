// The game menu on every screen shape, its keys and gamepad buttons on each screen, the stars of
// a result and the best kept, the tutorial hints shown once, and level select.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "app/LevelPar.h"
#include "game/HandableCube.h"
#include "host/files/Preferences.h"
#include "host/ui/UIImage.h"
#include "ui/GameMenuLink.h"
#include "ui/JoystickTutorial.h"
#include "ui/LevelSelect.h"
#include "ui/LevelStars.h"
#include "ui/LevelsCleared.h"
#include "ui/PauseMenu.h"
#include "ui/PlayerProgress.h"
#include "ui/ResultPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialHints.h"

namespace ui_test {

using namespace testing_support;
namespace {

using host::Vec2;

// An upright rectangle in screen pixels, with min at the bottom left and max at the top right.
struct ScreenRect {
    Vec2 min, max;
    // Half a pixel of slack on each side absorbs rounding in the layout.
    bool inside(Vec2 screen) const {
        return min.x >= -0.5f && min.y >= -0.5f && max.x <= screen.x + 0.5f && max.y <= screen.y + 0.5f;
    }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 100
    // and 100 to 200 pass as separate.
    bool overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Adds shipped levels, key presses and screen rectangles to the HUD fixture. A test sets
// data.level, the level list and the screen size first, then calls start(), and from there drives
// the menus with events and input.
class GameMenuTest : public HudFixture {
protected:
    // Preferences are shared by the whole process, so they are read again before each test rather
    // than carried over in memory from the one before.
    GameMenuTest() { host::Preferences::reload(); }
    // Corners 0 and 2 are diagonal to each other, bottom left and top right, which is enough for
    // an unrotated rectangle.
    ScreenRect rectOf(const std::string& path) const {
        const auto c = part(path)->getComponent<host::RectTransform>()->worldCorners();
        return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
    }
    // The frame after the release matters: it lets the game see the key up, so that pressing the
    // same key again counts as a new press.
    void press(const char* key) {
        feed().keyDown(key);
        frames(1);
        feed().keyUp(key);
        frames(1);
    }
    // Gives the level manager the shipped levels 1 to `count`.
    void shippedLevels(int count) {
        std::vector<host::Ref<LevelSO>> levels;
        for (int n = 1; n <= count; ++n)
            levels.emplace_back(host::AssetDatabase::load<LevelSO>(fmt::format("levels/Level{:02}.json", n)));
        // The list has to be in place before initialize() runs. Tests that want another saved
        // level set data.level before calling this helper.
        setField(*levelManager, "_levels", levels);
        levelManager->initialize();
    }
    PauseMenu* pauseMenu() const { return part("Game Menu/Panel")->getComponent<PauseMenu>(); }
    LevelSelect* levelSelect() const { return part("Game Menu/Panel/Level Select")->getComponent<LevelSelect>(); }
    LevelsCleared* cleared() const { return part("Game Menu/Panel/All Cleared")->getComponent<LevelsCleared>(); }
    ResultPanel* resultPanel() const { return part("Game Menu/Panel/Result")->getComponent<ResultPanel>(); }
    // Ends in a slash so that a child's name can be appended. To reach the panel itself the slash
    // has to be cut off.
    static constexpr const char* kPanel = "Game Menu/Panel/Result/Result Panel/";
};

// ---- every screen shape ------------------------------------------------------------------------

struct Shape {
    // Used as the test name suffix, so letters and digits only.
    const char* name;
    int width, height;
};

class ScreenShapeTest : public GameMenuTest, public testing::WithParamInterface<Shape> {};

// Walks one screen shape through success, failure and pause, and compares rectangles in each
// state. The screen size is set before start(), so the menu comes up at that size.
TEST_P(ScreenShapeTest, TheHudAndTheResultFitTheScreenWithoutOverlapping) {
    const Shape& k = GetParam();
    setScreen(k.width, k.height);
    start();
    send(Events::LEVEL_LOADED);
    send(Events::LEVEL_COMPLETED);
    frames(40);  // the panel has come in
    const Vec2 screen{float(k.width), float(k.height)};
    const std::vector<std::string> hud = {"Game Menu/Panel/Level Label", "Game Menu/Panel/Egg Counter",
                                          "Game Menu/Panel/Pause Button", "Settings/Settings Button"};
    const std::vector<std::string> result = {std::string(kPanel) + "Result Success",
                                             std::string(kPanel) + "Next Button"};
    // The HUD paths must come first: the pair loop below tells the two groups apart by index
    // alone.
    std::vector<std::string> all = hud;
    all.insert(all.end(), result.begin(), result.end());
    for (const std::string& p : all) {
        const ScreenRect r = rectOf(p);
        EXPECT_TRUE(r.inside(screen)) << p << ": " << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y;
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            // As j is greater than i, an i past the HUD paths means both are result parts. With
            // four HUD paths and two result paths this leaves out just the pair (4, 5).
            const bool bothResult = i >= hud.size();  // the success image and its button touch by design
            if (bothResult) continue;
            EXPECT_FALSE(rectOf(all[i]).overlaps(rectOf(all[j]))) << all[i] << " and " << all[j];
        }
    // The pair left out above. Touching edges pass here because overlaps() is strict.
    EXPECT_FALSE(rectOf(std::string(kPanel) + "Result Success").overlaps(rectOf(std::string(kPanel) + "Next Button")));
    // The level label stays at the top: its top edge in the top eighth of the screen.
    EXPECT_GT(rectOf("Game Menu/Panel/Level Label").max.y, screen.y * 0.875f);

    // Sent without loading a level in between, so the retry button is measured right after a
    // success was on show.
    send(Events::LEVEL_FAILED);
    frames(1);
    const ScreenRect retry = rectOf(std::string(kPanel) + "Retry Button");
    EXPECT_TRUE(retry.inside(screen));
    for (const std::string& p : hud) EXPECT_FALSE(retry.overlaps(rectOf(p))) << p;

    // The pause menu's buttons too, below the HUD's top band.
    send(Events::LEVEL_LOADED);
    pauseMenu()->open();
    frames(1);
    for (const char* b : {"Resume Button", "Restart Button", "Level Select Button"}) {
        const ScreenRect r = rectOf(std::string("Game Menu/Panel/Pause Menu/Box/") + b);
        EXPECT_TRUE(r.inside(screen)) << b;
        for (const std::string& p : hud) EXPECT_FALSE(r.overlaps(rectOf(p))) << b << " and " << p;
    }
    pauseMenu()->resume();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         testing::Values(Shape{"Phone", 390, 844}, Shape{"Tall9x21", 900, 2100},
                                         Shape{"Reference", 1080, 1920}, Shape{"Tablet", 768, 1024},
                                         Shape{"Square", 1080, 1080}, Shape{"Landscape", 1000, 600},
                                         Shape{"Laptop", 1366, 768}, Shape{"UltraWide", 2560, 1080},
                                         Shape{"Wide21x9", 2100, 900}),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// For an area 1920 high the edges lie at 960 and -960. Taking 420 off the top and 40 off the
// bottom leaves 540 to -920, which is 1460 high with its centre at -190. At 1080 high the room is
// 120 to -500, so the 780 high panel shrinks by 620 / 780. The centre stays at -190 because it
// depends only on the two margins. A 600 wide area loses 40 on both sides, hence 520 / 760.
TEST(ResultPanelFit, ShrinksOnlyWhenTheRoomBelowTheHudIsSmaller) {
    struct Case {
        Vec2 area;
        float scale, centreY;
    } cases[] = {
        {{1080, 1920}, 1.0f, -190.0f},             // room 1460 high, from -920 to 540
        {{1080, 1080}, 620.0f / 780.0f, -190.0f},  // room 620 high
        {{600, 1920}, 520.0f / 760.0f, -190.0f},
    };
    for (const Case& k : cases) {
        const ResultPanel::Fit f = ResultPanel::fit(k.area, {760, 780}, 420, 40);
        EXPECT_NEAR(f.scale, k.scale, 1e-3f) << k.area.x << " x " << k.area.y;
        EXPECT_NEAR(f.centreY, k.centreY, 1e-3f) << k.area.x << " x " << k.area.y;
    }
}

// ---- keys and gamepad on each screen -----------------------------------------------------------

TEST_F(GameMenuTest, ConfirmKeysPressTheShownResultButton) {
    start();
    // Counted with listeners on the real buttons. Three keys and one result of each kind per key
    // must give exactly 3 and 3; a key that did nothing, or pressed both buttons, would throw a
    // count off.
    int next = 0, retry = 0;
    part(std::string(kPanel) + "Next Button")->getComponent<host::UIButton>()->onClick().addListener([&] { ++next; });
    part(std::string(kPanel) + "Retry Button")->getComponent<host::UIButton>()->onClick().addListener([&] { ++retry; });
    press("Return");
    EXPECT_EQ(next + retry, 0) << "nothing to press while playing";
    for (const char* key : {"Return", "Space", "Gamepad a"}) {
        // Loading a level takes the previous result away, so the key meets only the result sent
        // next.
        send(Events::LEVEL_LOADED);
        send(Events::LEVEL_COMPLETED);
        press(key);
        send(Events::LEVEL_LOADED);
        send(Events::LEVEL_FAILED);
        press(key);
    }
    EXPECT_EQ(next, 3);
    EXPECT_EQ(retry, 3);
}

// One long sequence in which each step starts from the state the last one left. An odd number of
// presses of Escape would turn the following checks upside down.
TEST_F(GameMenuTest, PauseKeysOpenAndCloseThePauseMenuAndStopTheGame) {
    start();
    send(Events::LEVEL_LOADED);
    PauseMenu* pause = pauseMenu();
    for (const char* key : {"Escape", "P", "Gamepad start"}) {
        // The same key opens and then closes the menu. The time scale is checked both times, as an
        // open menu must hold it at 0 and a closed one must give back 1.
        press(key);
        EXPECT_TRUE(pause->isOpen()) << key;
        EXPECT_TRUE(part("Game Menu/Panel/Pause Menu")->activeSelf()) << key;
        EXPECT_EQ(world().time().timeScale, 0.0f) << key;
        press(key);
        EXPECT_FALSE(pause->isOpen()) << key;
        EXPECT_EQ(world().time().timeScale, 1.0f) << key;
    }
    // Confirm resumes; R restarts (and so resumes too).
    press("Escape");
    press("Return");
    EXPECT_FALSE(pause->isOpen());
    press("Escape");
    press("R");
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(world().time().timeScale, 1.0f);
    // The template's settings panel is found by its type name: its button shows and opens it, and
    // resuming closes it.
    press("Escape");
    EXPECT_TRUE(part("Game Menu/Panel/Pause Menu/Box/Settings Button")->activeSelf());
    // Fetched while the panel still exists, because it is needed below to destroy it.
    auto* settings = root->getComponentInChildren<SettingsPanel>(true);
    ASSERT_NE(settings, nullptr);
    pauseMenu()->openSettings();
    EXPECT_TRUE(settings->isOpen());
    // One press leaves both the settings and the pause menu, which is why the next Escape opens
    // the menu again.
    press("Escape");
    EXPECT_FALSE(settings->isOpen());
    // Without a settings panel the button hides and level select takes its place.
    world().destroyImmediate(&settings->gameObject());
    press("Escape");
    EXPECT_FALSE(part("Game Menu/Panel/Pause Menu/Box/Settings Button")->activeSelf());
    // The hidden button still has its rectangle, so it can serve as the mark for the slot level
    // select moves into.
    EXPECT_EQ(rectOf("Game Menu/Panel/Pause Menu/Box/Level Select Button").min.y,
              rectOf("Game Menu/Panel/Pause Menu/Box/Settings Button").min.y)
        << "level select takes its place";
    // Closes the menu first; otherwise the Escape after the failed level would be closing it
    // rather than trying to open it.
    press("Escape");
    // A shown result is not paused over.
    send(Events::LEVEL_FAILED);
    press("Escape");
    EXPECT_FALSE(pause->isOpen());
}

// Goes in by taps on the buttons and out by Escape, which steps back one screen per press: level
// select, pause menu, game.
TEST_F(GameMenuTest, ThePauseButtonOpensTheMenuAndEscapeLeavesLevelSelectForIt) {
    data.level = 4;
    shippedLevels(5);
    start();
    send(Events::LEVEL_LOADED);
    // Tapping the middle of the button on the screen also checks that nothing lying above it takes
    // the press.
    tap(screenCentre(*part("Game Menu/Panel/Pause Button")->getComponent<host::RectTransform>()));
    frames(1);
    ASSERT_TRUE(pauseMenu()->isOpen());
    tap(screenCentre(*part("Game Menu/Panel/Pause Menu/Box/Level Select Button")->getComponent<host::RectTransform>()));
    frames(1);
    ASSERT_TRUE(levelSelect()->isOpen());
    EXPECT_FALSE(part("Game Menu/Panel/Pause Menu")->activeSelf()) << "level select stands in for the menu";
    // Time must stay stopped although the pause menu's own object is hidden by now.
    EXPECT_EQ(world().time().timeScale, 0.0f);
    press("Escape");
    EXPECT_FALSE(levelSelect()->isOpen());
    EXPECT_TRUE(pauseMenu()->isOpen()) << "back to the pause menu";
    EXPECT_TRUE(part("Game Menu/Panel/Pause Menu")->activeSelf());
    press("Escape");
    EXPECT_FALSE(pauseMenu()->isOpen());
}

TEST_F(GameMenuTest, ConfirmGoesOnFromTheAllClearedScreen) {
    start();
    // Shown directly, so no level has to be completed to get here.
    cleared()->show();
    EXPECT_TRUE(cleared()->isShown());
    // A pause key must neither open the menu nor close this screen; the confirm key below still
    // finds it shown.
    press("P");
    EXPECT_FALSE(pauseMenu()->isOpen()) << "the cleared screen takes the keys";
    press("Gamepad a");
    EXPECT_FALSE(cleared()->isShown());
}

TEST_F(GameMenuTest, NextAfterTheLastLevelOfTheListShowsTheClearedScreenForAWhile) {
    // The saved level equals the length of the list, so the level being played is the last one.
    data.level = 2;
    shippedLevels(2);
    start();
    send(Events::LEVEL_LOADED);
    send(Events::LEVEL_COMPLETED);
    menu->onNextAction();
    EXPECT_TRUE(cleared()->isShown());
    EXPECT_FALSE(part(std::string(kPanel) + "Next Button")->activeInHierarchy());
    // 2.6 seconds at 60 frames a second, about 156 frames, with no key pressed in between.
    frames(int(2.6f * 60));
    EXPECT_FALSE(cleared()->isShown()) << "it goes on by itself";
}

// ---- stars and the best result -----------------------------------------------------------------

TEST(LevelStarsRule, ParTimesOneAndAQuarterAndTwo) {
    // Both limits are inclusive. With a par of 100, 125 frames still earn three stars and 126 only
    // two; 200 earn two and 201 one. However slow the run, one star remains, and a par of 0 gives
    // all three.
    struct Case {
        float frames;
        int par, stars;
    } cases[] = {{100, 100, 3}, {125, 100, 3},  {126, 100, 2}, {200, 100, 2},
                 {201, 100, 1}, {5000, 100, 1}, {1, 100, 3},   {999, 0, 3}};
    for (const Case& k : cases) EXPECT_EQ(LevelStars::starsFor(k.frames, k.par), k.stars) << k.frames << " / " << k.par;
}

TEST_F(GameMenuTest, StarsComeFromTheTimeAgainstTheShippedSolutionAndTheBestIsKept) {
    // The fixture leaves the saved level at 3. On a list of one it comes round to the only entry,
    // level01.
    shippedLevels(1);
    const int par = LevelPar::parOf(levelManager->currentLevel());
    // A par of 0 would give three stars to every run and make the table below meaningless.
    ASSERT_GT(par, 0);
    EXPECT_EQ(LevelPar::keyOf(levelManager->currentLevel()), "level01") << "the template's file name";
    start();
    // The runs depend on their order. 1.9 times par earns two stars, 3.0 earns one but leaves the
    // best at two, 1.1 raises the best to three, and the last 1.9 must not lower it again.
    struct Run {
        float parts;  // of par
        int stars, best;
    } runs[] = {{1.9f, 2, 2}, {3.0f, 1, 2}, {1.1f, 3, 3}, {1.9f, 2, 3}};
    auto* star3 = part(std::string(kPanel) + "Result Success/Star 3")->getComponent<host::UIImage>();
    auto* star2 = part(std::string(kPanel) + "Result Success/Star 2")->getComponent<host::UIImage>();
    for (const Run& r : runs) {
        send(Events::LEVEL_LOADED);
        // The time is made by letting frames pass between the two events. The factors keep well
        // away from the limits of 1.25 and 2, so a frame more or less does not change the stars.
        frames(int(float(par) * r.parts));
        send(Events::LEVEL_COMPLETED);
        EXPECT_EQ(menu->lastStars(), r.stars) << r.parts << " x par";
        EXPECT_EQ(PlayerProgress::bestStars("level01"), r.best) << r.parts << " x par";
        // The sprites must follow the stars of this run, not the best: the last run shows star 3
        // grey although three are kept.
        EXPECT_EQ(star3->sprite()->assetPath(), r.stars >= 3 ? "sprites/star_gold.png" : "sprites/star_grey.png");
        EXPECT_EQ(star2->sprite()->assetPath(), r.stars >= 2 ? "sprites/star_gold.png" : "sprites/star_grey.png");
    }
    // Reads the preferences again, so the 3 below cannot come from memory.
    host::Preferences::reload();
    EXPECT_EQ(PlayerProgress::bestStars("level01"), 3) << "kept on disk";
}

// The menus know the level loop only through the link the application fills in: its numbers and
// templates must be the level manager's, an earlier level played again included.
TEST_F(GameMenuTest, TheLinkGivesTheMenusTheLevelManagersNumbersAndTemplates) {
    data.level = 5;
    shippedLevels(3);
    const GameMenuLink& link = GameMenuLink::get();
    // These are callbacks the application sets. An empty one has to stop the test here, before it
    // is called below.
    ASSERT_TRUE(link.levels && link.levelKeyAt && link.levelParAt);
    ASSERT_TRUE(link.nextLevel && link.retryLevel && link.playLevel);
    // The rows build on each other. On a list of three the index is (played - 1) % 3, so level 5
    // gives 4 % 3 = 1, level02. Level 6 lies above the saved 5 and is not taken, so the last row
    // still reads what playing 3 left behind.
    struct Case {
        int play;  // the number handed to playLevel, 0 for none
        int played, index;
        const char* key;
    } cases[] = {{0, 5, 1, "level02"}, {2, 2, 1, "level02"}, {1, 1, 0, "level01"},
                 {5, 5, 1, "level02"}, {3, 3, 2, "level03"}, {6, 3, 2, "level03"}};
    for (const Case& k : cases) {
        // The first row makes no call and so reads the state straight after initialize().
        if (k.play) levelManager->playLevel(k.play);
        const std::optional<GameMenuLink::Levels> levels = link.levelsNow();
        ASSERT_TRUE(levels) << k.play;
        // Playing an earlier level must not lower the saved one.
        EXPECT_EQ(levels->saved, 5) << k.play;
        EXPECT_EQ(levels->played, k.played) << k.play;
        EXPECT_EQ(levels->index, k.index) << k.play;
        EXPECT_EQ(levels->count, 3u) << k.play;
        EXPECT_EQ(link.levelKeyAt(std::size_t(levels->index)), k.key) << k.play;
        EXPECT_EQ(link.levelParAt(std::size_t(levels->index)), LevelPar::parOf(levelManager->currentLevel())) << k.play;
        EXPECT_GT(link.levelParAt(std::size_t(levels->index)), 0) << k.play;
    }
    // Position 3 is the first past a list of three. It gives an empty key and a par of 0 instead
    // of coming round to the first level.
    EXPECT_EQ(link.levelKeyAt(3), "") << "past the list";
    EXPECT_EQ(link.levelParAt(3), 0) << "past the list";
}

TEST_F(GameMenuTest, TheResultDimsTheGameAndComesIn) {
    start();
    send(Events::LEVEL_LOADED);
    EXPECT_FALSE(part("Game Menu/Panel/Result")->activeSelf());
    send(Events::LEVEL_COMPLETED);
    frames(1);
    EXPECT_TRUE(part("Game Menu/Panel/Result/Dim")->activeInHierarchy());
    // The constant without its last slash names the panel itself. Its scale after one frame must
    // be smaller than 40 frames later, when it has settled at 1.
    const float early = part(std::string(kPanel).substr(0, std::string(kPanel).size() - 1))->transform().localScale().x;
    frames(40);
    const float late = part(std::string(kPanel).substr(0, std::string(kPanel).size() - 1))->transform().localScale().x;
    EXPECT_LT(early, late);
    EXPECT_NEAR(late, 1.0f, 1e-3f);
    // The dim takes the presses: the joystick below hears nothing.
    tap({100, 100});
    frames(1);
    EXPECT_EQ(part("Game Menu/Panel/Joystick Area/Ring")->activeSelf(), false);
}

// ---- the tutorial hints ------------------------------------------------------------------------

TEST_F(GameMenuTest, TheJoystickHintShowsOnTheFirstLevelUntilTheFirstMoveAndOnlyOnce) {
    // The saved level is still the fixture's 3, but on a list of two it comes round to the first
    // entry: (3 - 1) % 2 = 0.
    shippedLevels(2);
    start();
    send(Events::LEVEL_LOADED);
    frames(30);
    auto* hint = part("Game Menu/Panel/Joystick Hint")->getComponent<JoystickTutorial>();
    EXPECT_TRUE(hint->gameObject().activeSelf());
    // No input at all during these frames, so time alone must not end the hint.
    frames(120);
    EXPECT_TRUE(hint->gameObject().activeSelf()) << "it waits for a move";
    // Holding D moves the joystick for long enough to count as the first move.
    feed().keyDown("D");
    frames(60);
    feed().keyUp("D");
    frames(1);
    EXPECT_FALSE(hint->gameObject().activeSelf());
    host::Preferences::reload();  // as at the next start
    EXPECT_TRUE(PlayerProgress::hintShown(TutorialHints::kJoystick));
    // Loads the same first level again, which would bring the hint back if it had not been
    // remembered.
    send(Events::LEVEL_LOADED);
    frames(30);
    EXPECT_FALSE(hint->gameObject().activeSelf()) << "a hint shown once is not shown again";
}

TEST_F(GameMenuTest, TheCubeHintShowsAtTheFirstLevelWithACubeOnce) {
    data.level = 2;
    shippedLevels(2);
    // Marks the joystick hint as seen, so that whatever current() returns below concerns the cube
    // alone.
    PlayerProgress::markHintShown(TutorialHints::kJoystick);
    start();
    auto* tips = part("Game Menu/Panel")->getComponent<TutorialHints>();
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(tips->current(), "") << "no cube, no hint";
    // Added to the world between two loads; the hint is expected only once the next LEVEL_LOADED
    // arrives.
    host::GameObject* cube = make("Cube");
    cube->addComponent<HandableCube>();
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(tips->current(), TutorialHints::kCube);
    EXPECT_TRUE(part("Game Menu/Panel/Cube Hint")->activeSelf());
    EXPECT_EQ(part("Game Menu/Panel/Cube Hint/Text")->getComponent<host::UIText>()->text(),
              "hold still next to a cube to pick it up");
    send(Events::LEVEL_FAILED);
    EXPECT_FALSE(part("Game Menu/Panel/Cube Hint")->activeSelf()) << "the result ends it";
    // The cube is still in the world, so an empty hint here comes from the memory of having shown
    // it, not from a missing cube.
    send(Events::LEVEL_LOADED);
    EXPECT_EQ(tips->current(), "") << "remembered";
}

// ---- level select ------------------------------------------------------------------------------

TEST_F(GameMenuTest, LevelSelectListsTheLevelsReachedWithTheirBestStars) {
    // Three of the five levels are reached, so the list must have three cards and leave out levels
    // 4 and 5.
    data.level = 3;
    shippedLevels(5);
    // Stars are kept under the level's file name in lower case, the same key the menu uses when a
    // level is completed.
    PlayerProgress::keepStars("level01", 3);
    PlayerProgress::keepStars("level02", 1);
    start();
    levelSelect()->open();
    frames(1);
    const auto& cards = levelSelect()->cards();
    ASSERT_EQ(cards.size(), 3u) << "levels 1 to 3 reached";
    // Counts the gold sprites among the card's children Star 1 to Star 3; the grey ones are there
    // as well but do not count.
    auto starsOf = [](host::UIButton* card) {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            if (card->transform()
                    .find("Star " + std::to_string(i))
                    ->gameObject()
                    .getComponent<host::UIImage>()
                    ->sprite()
                    ->assetPath() == "sprites/star_gold.png")
                ++n;
        return n;
    };
    EXPECT_EQ(starsOf(cards[0].get()), 3);
    EXPECT_EQ(starsOf(cards[1].get()), 1);
    // Level 3 is reached but has no kept result, which shows as no gold star.
    EXPECT_EQ(starsOf(cards[2].get()), 0);
    EXPECT_EQ(cards[1]->transform().find("Label")->gameObject().getComponent<host::UIText>()->text(), "Level 2");
    const ScreenRect list = rectOf("Game Menu/Panel/Level Select/List");
    for (const auto& card : cards) {
        // Cards scrolled out of the list are switched off, so only the active ones have to lie
        // within its edges.
        if (!card->gameObject().activeSelf()) continue;
        const auto c = host::RectTransform::of(card->gameObject()).worldCorners();
        EXPECT_GE(c[0].y, list.min.y - 0.5f);
        EXPECT_LE(c[2].y, list.max.y + 0.5f);
    }
    // Far more than a list could be long, so the scroll ends at its upper limit. That limit is 0
    // when the cards fit.
    levelSelect()->scrollBy(1e6f);
    EXPECT_EQ(levelSelect()->scroll(), 0.0f) << "three cards fit: nothing to scroll";
}

TEST_F(GameMenuTest, ALongLevelListScrollsAndHidesTheCardsOutsideIt) {
    data.level = 12;
    shippedLevels(12);
    // A low screen, so that twelve cards cannot fit at once. Set before start(), like the saved
    // level and the list.
    setScreen(1000, 600);
    start();
    levelSelect()->open();
    frames(1);
    // Counts cards by their active flag, since those outside the list are hidden rather than
    // removed.
    auto visible = [&] {
        int n = 0;
        for (const auto& card : levelSelect()->cards()) n += card->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    const int atStart = visible();
    EXPECT_GT(atStart, 0);
    EXPECT_LT(atStart, 12);
    // Level 12 is the last card, so the list must open already scrolled down to it.
    EXPECT_TRUE(levelSelect()->cards().back()->gameObject().activeSelf()) << "the level being played is in view";
    press("Up");
    press("Up");
    EXPECT_GT(levelSelect()->cards().size(), 0u);
    // A negative amount scrolls towards the first card and stops at 0, whatever the two key
    // presses before did.
    levelSelect()->scrollBy(-1e6f);
    EXPECT_EQ(levelSelect()->scroll(), 0.0f);
    EXPECT_TRUE(levelSelect()->cards().front()->gameObject().activeSelf());
    EXPECT_FALSE(levelSelect()->cards().back()->gameObject().activeSelf());
}

}  // namespace
}  // namespace ui_test
