// The shipped levels played as `hatchway --headless --autoplay` plays them: every solution
// completes its level, the saved number rises by one per level, the list wraps, and a caught
// player gets the retry button, which rebuilds the same level without saving.
#include <gtest/gtest.h>

#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "GameSession.h"
#include "LevelList.h"
#include "LogCapture.h"
#include "app/AutoPlayer.h"
#include "app/GameManager.h"
#include "game/Chick.h"
#include "core/Events.h"
#include "host/content/AssetDatabase.h"
#include "host/input/ScriptedInput.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIButton.h"

namespace levels {
namespace {

// What the run looked like when a level was completed, and the save after the next level loaded.
struct Completion {
    int level = 0;
    std::string levelTemplate;
    std::optional<int> savedAfterNext;
};

// The shipped level list, read once. Its reading runs a game of its own.
const LevelList& shipped() {
    static const LevelList list = readLevelList();
    return list;
}

const std::string& templateOf(int number) { return shipped().levels.at(std::size_t(number - 1)).templatePath; }

TEST(LevelSolutions, EveryLevelIsCompletedByItsSolutionInPlayOrder) {
    const LevelList& list = shipped();
    ASSERT_TRUE(list.error.empty() && list.problems.empty()) << list.error;
    const int count = int(list.levels.size());
    testing_support::LogCapture log;
    GameSession game({.savedLevel = 1, .autoplay = true});
    ASSERT_TRUE(game.ok()) << game.error();
    std::vector<Completion> done;
    std::size_t loads = 0;
    // At most ~17 s a level, and a second between a result and the next level.
    const bool finished = game.stepUntil(
        [&] {
            if (int(done.size()) < game.completed()) done.push_back({game.level(), game.levelTemplate(), {}});
            if (game.loadedFrames().size() > loads) {
                loads = game.loadedFrames().size();
                if (!done.empty() && !done.back().savedAfterNext) done.back().savedAfterNext = game.savedLevelOnDisk();
            }
            return loads == std::size_t(count) + 1 || game.failed() > 0;
        },
        count * 60 * 20);
    ASSERT_TRUE(finished) << "stopped after " << done.size() << " levels";
    EXPECT_EQ(game.failed(), 0) << "failed in level " << game.level() << " (" << game.failedBy() << ")";
    ASSERT_EQ(done.size(), std::size_t(count));
    for (const LevelEntry& l : list.levels) {
        const Completion& c = done[std::size_t(l.number - 1)];
        EXPECT_EQ(c.level, l.number);
        EXPECT_EQ(c.levelTemplate, l.templatePath);
        EXPECT_EQ(c.savedAfterNext, l.number + 1) << "after " << l.name;
        EXPECT_EQ(log.count(fmt::format("Level {}: completed", l.number)), 1) << log.dump();
    }
    // After the last template the first one plays again, numbered on.
    EXPECT_EQ(game.level(), count + 1);
    EXPECT_EQ(game.levelTemplate(), templateOf(1));
    EXPECT_EQ(log.errors(), 0) << log.dump();
}

// The HUD button whose click calls `method`, shown or not.
host::UIButton* resultButton(host::World& world, const char* method) {
    for (host::GameObject* go : world.allObjects())
        if (auto* b = go->getComponent<host::UIButton>())
            for (const host::MethodBinding& binding : b->clickBindings())
                if (binding.method == method) return b;
    return nullptr;
}

// Level 3: walk east to the guard's lane, then up it behind the guard until it is reached.
constexpr const char* kWalkIntoTheGuard = "frame 1-75 joystick 1 0\nframe 76-600 joystick 0 1\n";

TEST(LevelSolutions, ACaughtPlayerRetriesTheSameLevelWithoutSaving) {
    const std::string level3 = templateOf(3);
    testing_support::LogCapture log;
    GameSession game({.savedLevel = 3, .autoplay = true});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    ASSERT_EQ(game.levelTemplate(), level3);
    const std::optional<int> savedBefore = game.savedLevelOnDisk();
    host::Ref<host::GameObject> firstInstance(game.levelRoot());
    // Replaces the shipped solution the autoplayer has just set.
    game.input().setScript(*host::ScriptedInput::parse(kWalkIntoTheGuard, "walk").script, game.loadedFrame());

    ASSERT_TRUE(game.stepUntil([&] { return game.failed() > 0; }, 60 * 10)) << "the guard never caught the player";
    const std::vector<std::string> expected{"LEVEL_LOADED", "DISABLE_PLAYER_CONTROLLER", "LEVEL_FAILED"};
    EXPECT_EQ(game.results(), expected);
    EXPECT_FALSE(game.player()->canMove());
    EXPECT_EQ(game.failedBy(), "Guard");
    EXPECT_EQ(log.count("Level 3: failed"), 1) << log.dump();
    game.step();
    host::UIButton* retry = resultButton(game.world(), "onRetryAction");
    host::UIButton* next = resultButton(game.world(), "onNextAction");
    ASSERT_TRUE(retry && next);
    EXPECT_TRUE(retry->isActiveAndEnabled());
    EXPECT_FALSE(next->isActiveAndEnabled());

    // About a second later the autoplayer presses retry: a fresh copy of the same level.
    ASSERT_TRUE(game.stepUntil([&] { return game.loadedFrames().size() == 2; }, 90));
    // The guard walks on and may touch the standing player again before that: it fails again,
    // but the first result decided.
    const int failures = game.failed();
    EXPECT_EQ(log.count("Level 3: failed"), 1);
    game.step();
    EXPECT_FALSE(firstInstance) << "the caught level's instance is still there";
    EXPECT_EQ(game.levelTemplate(), level3);
    EXPECT_EQ(game.level(), 3);
    EXPECT_EQ(game.savedLevelOnDisk(), savedBefore);
    EXPECT_FALSE(retry->isActiveAndEnabled());
    ASSERT_NE(game.player(), nullptr);
    EXPECT_TRUE(game.player()->canMove());

    // The retry plays the shipped solution again, and this time the level is completed.
    ASSERT_TRUE(game.stepUntil([&] { return game.completed() > 0 || game.failed() > failures; }, 60 * 15));
    EXPECT_EQ(game.completed(), 1);
    EXPECT_EQ(game.failed(), failures) << fmt::format("{}", fmt::join(game.results(), ", "));
    EXPECT_EQ(log.count("Level 3: completed"), 1);
}

// A retry builds the new copy right where the caught player stands; the old copy must not play
// on for that frame, or its player picks up the new copy's egg and the level cannot be won.
TEST(LevelSolutions, TheOldLevelCopyTakesNothingFromTheNewOne) {
    GameSession game({.savedLevel = 1, .autoplay = false});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    game.input().setScript(*host::ScriptedInput::parse("frame 1-70 joystick 0 1\n", "walk").script, game.frame());
    game.step(80);
    ASSERT_EQ(game.findInLevel("Egg"), nullptr) << "the walk did not reach the egg";
    const host::Vec3 stood = game.player()->transform().position();
    ASSERT_LT(std::abs(stood.z - -2.0f), 0.7f) << "the player must stand on the egg's place";

    GameManager::instance()->retryLevel();
    game.step(3);
    EXPECT_NE(game.findInLevel("Egg"), nullptr);
    EXPECT_EQ(game.levelRoot()->getComponentsInChildren<Chick>().size(), 0u);
    EXPECT_EQ(game.world().findObjectsOfType<Chick>().size(), 0u);
}

TEST(LevelSolutions, WithoutAutoplayNothingIsPlayed) {
    testing_support::LogCapture log;
    GameSession game({.savedLevel = 1, .autoplay = false});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    ASSERT_NE(game.player(), nullptr);
    const host::Vec3 start = game.player()->transform().position();
    game.step(240);
    EXPECT_EQ(game.completed(), 0);
    EXPECT_EQ(game.input().script(), nullptr);
    EXPECT_LT((game.player()->transform().position() - start).magnitude(), 0.05f);
    EXPECT_EQ(log.countContaining("Level 1:"), 0);
}

TEST(LevelSolutions, EveryLevelHasAParsableSolutionAndRoute) {
    ASSERT_FALSE(shipped().levels.empty());
    for (const LevelEntry& l : shipped().levels) {
        for (const std::string& path : {l.solutionPath, l.routePath}) {
            std::optional<std::string> text = host::AssetDatabase::readFile(path);
            ASSERT_TRUE(text) << path;
            if (path == l.solutionPath) {
                host::ScriptParseResult parsed = host::ScriptedInput::parse(*text, path);
                EXPECT_TRUE(parsed) << parsed.error;
            }
        }
        EXPECT_EQ(l.solutionPath, AutoPlayer::solutionPathFor(l.templatePath));
        EXPECT_EQ(l.solutionPath, "solutions/" + l.name + ".txt");
    }
}

TEST(LevelSolutions, SolutionPathsFollowTheTemplateFileName) {
    const std::map<std::string, std::string> cases{
        {"templates/levels/level07.json", "solutions/level07.txt"},
        {"templates/bonus/secret.v2.json", "solutions/secret.v2.txt"},
        {"level01.json", "solutions/level01.txt"},
        {"templates/levels/noext", "solutions/noext.txt"},
        {"templates/levels/", ""},
        {"", ""},
    };
    for (const auto& [tmpl, solution] : cases) EXPECT_EQ(AutoPlayer::solutionPathFor(tmpl), solution) << tmpl;
}

}  // namespace
}  // namespace levels
