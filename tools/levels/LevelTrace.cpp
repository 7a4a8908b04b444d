/*
 * Plays a level's solution in a GameSession and prints a line of x and z positions at every
 * sampled frame, then a result line. When asked, the preceding level is played first in the same
 * session, and its completion is left out of the count. Sampling ends at completion, at a failure
 * or after maxFrames.
 */
#include "LevelTrace.h"

#include <algorithm>

#include <fmt/format.h>

#include "GameSession.h"
#include "game/Chick.h"
#include "game/Egg.h"
#include "game/Guard.h"
#include "game/HandableCube.h"

namespace levels {

bool traceLevel(const LevelList& list, const LevelEntry& level, const TraceOptions& options, std::ostream& out) {
    const bool previous = options.fromPrevious && list.levels.size() > 1;
    // Level 1 is preceded by the last one: in a list of 20, tracing level 1 starts at level 20.
    const int first = !previous ? level.number : level.number > 1 ? level.number - 1 : int(list.levels.size());
    GameSession game({.savedLevel = first, .autoplay = true, .assetDir = options.assetDir});
    if (!game.ok()) {
        out << game.error() << "\n";
        return false;
    }
    game.step();
    if (previous) {
        // Waits for the second level load, for at most 3600 frames; a failure on the way makes the
        // loop below end before its first step.
        game.stepUntil([&] { return game.loadedFrames().size() == 2 || game.failed() > 0; }, 60 * 60);
        game.step();
    }
    const int every = std::max(1, options.every);
    // Completions up to here belong to the lead-in level, so only a further one counts as success.
    const int completedBefore = game.completed();
    for (int f = 0; f < options.maxFrames && game.completed() == completedBefore && game.failed() == 0; ++f) {
        game.step();
        if (f % every != 0) continue;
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
        out << line << "\n";
    }
    const bool completed = game.completed() > completedBefore && game.failed() == 0;
    out << fmt::format("{}: completed {} failed {}{}\n", level.name, game.completed() - completedBefore, game.failed(),
                       game.failed() ? " (" + game.failedBy() + ")" : std::string());
    return completed;
}

}  // namespace levels
