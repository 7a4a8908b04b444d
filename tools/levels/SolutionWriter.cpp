/*
 * Takes a level from route file to checked solution file. The stages run in strict order, and each
 * one returns with its error as soon as it fails: read, parse, solve, replay, write, then play
 * after the level before. Nothing touches the disk until the replay has completed the level.
 */
#include "SolutionWriter.h"

#include <fstream>

#include <fmt/format.h>

#include "GameSession.h"
#include "Route.h"
#include "RouteSolver.h"
#include "SolutionPlay.h"
#include "host/files/Files.h"

namespace levels {

namespace {

// Autoplays the level before `level` (the last one before the first) and then `level` with the
// shipped solutions, as a run through the list does.
bool completesAfterPrevious(const LevelList& list, const LevelEntry& level, const std::string& assetDir) {
    // The list is treated as a ring: in a list of 12, level 1 is reached from level 12.
    const int previous = level.number > 1 ? level.number - 1 : int(list.levels.size());
    GameSession game({.savedLevel = previous, .autoplay = true, .assetDir = assetDir});
    if (!game.ok()) return false;
    // Two completions are the level before and then this one; a failure in either stops the run
    // early. The 3600 frames cover both levels together.
    game.stepUntil([&] { return game.completed() >= 2 || game.failed() > 0; }, 60 * 60);
    return game.completed() >= 2 && game.failed() == 0;
}

}  // namespace

WriteResult writeSolution(const LevelList& list, const LevelEntry& level, const WriteOptions& options) {
    WriteResult r;
    const std::string root = assetRoot(options.assetDir);
    std::optional<std::string> text = host::Files::readAll(root + "/" + level.routePath);
    if (!text) {
        r.error = "no route " + level.routePath;
        return r;
    }
    std::optional<Route> route = parseRoute(*text, level.routePath, r.error);
    if (!route) return r;

    SolveResult solved;
    {
        GameSession game({.savedLevel = level.number, .assetDir = options.assetDir});
        if (!game.ok()) {
            r.error = game.error();
            return r;
        }
        game.step();  // the level loads in the first frame
        solved = solveRoute(game, *route, {.maxFrames = options.maxFrames, .trace = options.trace});
    }
    r.frames = solved.frames;
    if (!solved.completed) {
        r.error = solved.error;
        return r;
    }
    const PlayResult replay =
        playScript(level, solved.script, level.solutionPath, {.assetDir = options.assetDir, .grace = 120});
    r.replayed = replay.frames;
    if (!replay.completed) {
        r.error = fmt::format("{}: the recorded script does not complete the level when played back ({})",
                              level.solutionPath, replay.reason);
        return r;
    }
    r.path = options.out.empty() ? root + "/" + level.solutionPath : options.out;
    std::ofstream file(r.path, std::ios::binary | std::ios::trunc);
    file << solved.script;
    // Closing flushes the text, so the check below also catches errors that show up only then.
    file.close();
    if (!file) {
        r.error = "cannot write " + r.path;
        return r;
    }
    // Stays true even if the last check fails: the file is left in place, with `ok` false.
    r.written = true;
    if (!options.out.empty()) {
        r.ok = true;  // the autoplayer would not play this file: nothing more to check
        return r;
    }
    // Has to follow the write, since the autoplayer reads the solution from the asset directory.
    r.ok = completesAfterPrevious(list, level, options.assetDir);
    if (!r.ok) r.error = level.solutionPath + " fails when the level before leads to it";
    return r;
}

}  // namespace levels
