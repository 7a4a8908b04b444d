// Writing a solution from a route: the recorded script is written only once it completes the
// level when played back.
#include <gtest/gtest.h>

#include "AssetCopy.h"
#include "LevelList.h"
#include "SolutionPlay.h"
#include "SolutionWriter.h"
#include "host/input/ScriptedInput.h"

namespace levels {
namespace {

TEST(SolutionWriter, TheRouteOfTheFirstLevelGivesAScriptThatCompletesIt) {
    const LevelList list = readLevelList();
    const LevelEntry& first = list.levels.at(0);
    TempDir dir;
    // The script goes to a temporary file, so the level's own solution is not overwritten.
    const WriteResult r = writeSolution(list, first, {.out = dir.file("level01.txt")});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.path, dir.file("level01.txt"));
    EXPECT_GT(r.frames, 0);
    std::ifstream in(r.path);
    const std::string script(std::istreambuf_iterator<char>(in), {});
    // The script opens with a comment naming its route, and the replay below reads the text with
    // that comment in it.
    EXPECT_EQ(script.rfind("# The solution of solutions/routes/level01.route", 0), 0u) << script;
    const PlayResult replay = playScript(first, script, r.path);
    EXPECT_TRUE(replay.completed) << replay.reason;
    // A second playback takes exactly as many frames as the writer's own, so a script has to play
    // the same way each time.
    EXPECT_EQ(replay.frames, r.replayed);
}

TEST(SolutionWriter, NothingIsWrittenWhenTheRouteFails) {
    AssetCopy assets;
    const LevelList list = readLevelList(assets.dir());
    const LevelEntry& first = list.levels.at(0);
    // Kept before any case runs, as the text the solution file must still hold after each of them.
    const std::string shipped = assets.read(first.solutionPath);
    const struct {
        const char* name;
        const char* route;  // nullptr: no route file
        const char* error;
    } cases[] = {
        {"no route", nullptr, "no route solutions/routes/level01.route"},
        {"a bad line", "go 1\n", "solutions/routes/level01.route:1: go needs X Z"},
        {"never reaches the gate", "wait 1\n", "not completed after"},
    };
    // The cases share one copy of the assets, and each sets up the route file for itself: the
    // first removes it, the later ones write it again.
    for (const auto& c : cases) {
        if (c.route)
            assets.write(first.routePath, c.route);
        else
            std::filesystem::remove(assets.file(first.routePath));
        // No output path is given, so the level's own solution file is the one at stake. The limit
        // of 120 frames ends the last case, whose route only waits.
        const WriteResult r = writeSolution(list, first, {.assetDir = assets.dir(), .maxFrames = 120});
        EXPECT_FALSE(r.written) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        EXPECT_EQ(assets.read(first.solutionPath), shipped) << c.name;
    }
}

}  // namespace
}  // namespace levels
