// The solution generator, run on purpose after a level or its route changed:
//   ./test_levels --gtest_also_run_disabled_tests --gtest_filter='GenerateSolutions.*'
// (HATCHWAY_LEVEL=5 limits it to one level). For each level it walks the route in a fresh game,
// plays the recorded script back in another fresh game, and only when that completes the level
// too writes assets/solutions/levelNN.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "GameSession.h"
#include "LevelCatalog.h"
#include "Route.h"
#include "RouteSolver.h"
#include "game/Chick.h"
#include "game/Egg.h"
#include "game/Guard.h"
#include "game/HandableCube.h"
#include "host/content/AssetDatabase.h"
#include "host/input/ScriptedInput.h"

namespace levels {
namespace {

// Plays `script` from the first frame of saved level `n`; the frames it took, or -1 on failure.
int replay(int n, const std::string& script, int maxFrames) {
    GameSession game({.savedLevel = n});
    if (!game.ok()) return -1;
    game.step();
    host::ScriptParseResult parsed = host::ScriptedInput::parse(script, solutionPath(n));
    if (!parsed) return -1;
    game.input().setScript(std::move(*parsed.script), game.loadedFrame());
    const int start = game.frame();
    if (!game.stepUntil([&] { return game.completed() > 0 || game.failed() > 0; }, maxFrames)) return -1;
    return game.completed() > 0 && game.failed() == 0 ? game.frame() - start + 1 : -1;
}

// Autoplays the level before `n` (the last one before the first) and then `n` with the shipped
// solutions, as a run through the list does: the timing of the new level's start differs a little.
bool completesAfterPrevious(int n) {
    GameSession game({.savedLevel = n > 1 ? n - 1 : kLevelCount, .autoplay = true});
    if (!game.ok()) return false;
    game.stepUntil([&] { return game.completed() >= 2 || game.failed() > 0; }, 60 * 60);
    return game.completed() >= 2 && game.failed() == 0;
}

TEST(GenerateSolutions, DISABLED_WriteEveryLevel) {
    const char* only = std::getenv("HATCHWAY_LEVEL");
    for (int n = 1; n <= kLevelCount; ++n) {
        if (only && std::atoi(only) != n) continue;
        std::optional<std::string> text = host::AssetDatabase::readFile(routePath(n));
        if (!text) {
            ADD_FAILURE() << "no route " << routePath(n);
            continue;
        }
        std::string error;
        std::optional<Route> route = parseRoute(*text, routePath(n), error);
        ASSERT_TRUE(route) << error;

        SolveResult solved;
        {
            GameSession game({.savedLevel = n});
            ASSERT_TRUE(game.ok()) << game.error();
            game.step();  // the level loads in the first frame
            solved = solveRoute(game, *route);
        }
        if (!solved.completed) {
            ADD_FAILURE() << solved.error;
            continue;
        }
        const int frames = replay(n, solved.script, solved.frames + 120);
        if (frames < 0) {
            ADD_FAILURE() << solutionPath(n) << ": the recorded script does not complete the level";
            continue;
        }
        std::ofstream(host::AssetDatabase::root() + "/" + solutionPath(n)) << solved.script;
        std::printf("level %02d: %d frames (%.1f s), replayed in %d\n", n, solved.frames, solved.frames / 60.0, frames);
        EXPECT_TRUE(completesAfterPrevious(n)) << solutionPath(n) << " fails when the level before leads to it";
    }
}

}  // namespace
}  // namespace levels

namespace levels {
namespace {

// Prints where the player, the guards and the cubes are every half second of a level's shipped
// solution (HATCHWAY_LEVEL, default 1): for tuning a level.
TEST(GenerateSolutions, DISABLED_Trace) {
    const char* only = std::getenv("HATCHWAY_LEVEL");
    const int n = only ? std::atoi(only) : 1;
    const char* every = std::getenv("HATCHWAY_TRACE_EVERY");
    const int interval = every ? std::max(1, std::atoi(every)) : 30;
    // HATCHWAY_FROM_PREVIOUS=1 plays the level before first and goes on with the next button.
    const bool previous = std::getenv("HATCHWAY_FROM_PREVIOUS") != nullptr && n > 1;
    GameSession game({.savedLevel = previous ? n - 1 : n, .autoplay = true});
    ASSERT_TRUE(game.ok()) << game.error();
    game.step();
    if (previous) {
        game.stepUntil([&] { return game.loadedFrames().size() == 2 || game.failed() > 0; }, 60 * 60);
        game.step();
    }
    for (int f = 0; f < 60 * 40 && game.completed() == int(previous) && game.failed() == 0; ++f) {
        game.step();
        if (f % interval != 0) continue;
        std::string line = fmt::format("{:5.1f}s", f / 60.0);
        auto at = [&](const char* what, host::GameObject& go) {
            const host::Vec3 p = go.transform().position();
            line += fmt::format("  {} {:.2f} {:.2f}", what, p.x, p.z);
        };
        if (Player* p = game.player()) at("player", p->gameObject());
        for (Guard* g : game.world().findObjectsOfType<Guard>()) at("guard", g->gameObject());
        for (HandableCube* c : game.world().findObjectsOfType<HandableCube>()) at("cube", c->gameObject());
        for (Chick* c : game.world().findObjectsOfType<Chick>())
            if (c->compareTag("Chick")) at("chick", c->gameObject());
        for (Egg* e : game.world().findObjectsOfType<Egg>()) at("egg", e->gameObject());
        std::printf("%s\n", line.c_str());
    }
    std::printf("completed %d failed %d (%s)\n", game.completed(), game.failed(), game.failedBy().c_str());
}

}  // namespace
}  // namespace levels
