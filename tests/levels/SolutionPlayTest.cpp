// Playing one level's script in a fresh game: what completes, what is caught, what runs out, and
// what a late start does.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "AssetCopy.h"
#include "LevelList.h"
#include "SolutionPlay.h"
#include "host/input/ScriptedInput.h"

namespace levels {
namespace {

class SolutionPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { list() = readLevelList(); }
    static LevelList& list() {
        static LevelList l;
        return l;
    }
    const LevelEntry& level(const char* key) {
        const LevelEntry* l = list().find(key);
        if (!l) throw std::runtime_error(std::string("no level ") + key);
        return *l;
    }
};

TEST_F(SolutionPlay, ScriptsEndInTheirResult) {
    const struct Case {
        const char* name;
        const char* level;
        const char* script;
        bool completed;
        const char* reason;
    } cases[] = {
        // Level 3: east to the guard's lane, then up it behind the guard until it is reached.
        {"walks into a guard", "level03", "frame 1-75 joystick 1 0\nframe 76-600 joystick 0 1\n", false,
         "caught by Guard"},
        {"stands still", "level01", "frame 1-30 joystick 0 0\n", false, "not completed"},
        {"is no script", "level01", "frame 1 bogus\n", false, "walk:1:"},
    };
    for (const Case& c : cases) {
        const PlayResult r = playScript(level(c.level), c.script, "walk", {.grace = 60});
        EXPECT_EQ(r.completed, c.completed) << c.name;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
    }
    // Running out counts the frames it gave the level: the script's last frame and the grace.
    const char* still = "frame 1-30 joystick 0 0\n";
    const int last = host::ScriptedInput::parse(still, "walk").script->lastFrame();
    EXPECT_EQ(playScript(level("level01"), still, "walk", {.grace = 60}).frames, last + 60);
}

TEST_F(SolutionPlay, AShippedSolutionCompletesAndALateStartShiftsItsEnd) {
    const LevelEntry& first = level("1");
    const PlayResult onTime = playSolution(first);
    ASSERT_TRUE(onTime.completed) << onTime.reason;
    EXPECT_EQ(resultLine(first, onTime), fmt::format("level01: completed in {} frames", onTime.frames));
    // Nothing in the first level moves against the player: waiting only postpones the end.
    const PlayResult late = playSolution(first, {.startDelay = 45});
    ASSERT_TRUE(late.completed) << late.reason;
    EXPECT_EQ(late.frames, onTime.frames + 45);
}

TEST_F(SolutionPlay, ASolutionCutShortIsNotCompleted) {
    AssetCopy assets;
    // Its shipped solution walks straight ahead for about 200 frames.
    assets.write("solutions/level01.txt", "frame 1-60 joystick 0 1\n");
    const PlayResult r = playSolution(level("level01"), {.assetDir = assets.dir()});
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(resultLine(level("level01"), r),
              fmt::format("level01: failed after {} frames (not completed)", r.frames));
    assets.write("solutions/level01.txt", "");
    EXPECT_FALSE(playSolution(level("level01"), {.assetDir = assets.dir()}).completed);
    std::filesystem::remove(assets.file("solutions/level01.txt"));
    EXPECT_EQ(playSolution(level("level01"), {.assetDir = assets.dir()}).reason, "no solution solutions/level01.txt");
}

}  // namespace
}  // namespace levels
