/*
 * Runs one script in a game of its own and reports how the level ended. Both public entry points
 * go through the same function, which differs only in where the script text comes from. Problems
 * found before play begins come back as a reason with zero frames, and the result line relies on
 * that to leave out the frame count.
 */
#include "SolutionPlay.h"

#include <fmt/format.h>

#include "GameSession.h"
#include "host/content/AssetDatabase.h"
#include "host/input/ScriptedInput.h"

namespace levels {

namespace {

PlayResult failure(std::string reason) {
    PlayResult r;
    r.reason = std::move(reason);
    return r;
}

// Plays `script`, or the level's shipped solution (read from the session's assets) without one.
PlayResult play(const LevelEntry& level, const std::string* script, const std::string& source,
                const PlayOptions& options) {
    GameSession game({.savedLevel = level.number, .assetDir = options.assetDir, .levelFile = options.levelFile});
    if (!game.ok()) return failure(game.error());
    // Declared outside the branch because `script` may point into it until the text is parsed.
    std::optional<std::string> shipped;
    if (!script) {
        shipped = host::AssetDatabase::readFile(level.solutionPath);
        if (!shipped) return failure("no solution " + level.solutionPath);
        script = &*shipped;
    }
    host::ScriptParseResult parsed = host::ScriptedInput::parse(*script, source);
    if (!parsed) return failure(parsed.error);

    game.step();  // the game manager builds the level in the game's first frame
    if (game.loadedFrame() < 0) return failure("the level was not loaded");
    // Guards against judging the script on another level; a level file given on its own has no
    // list entry to match.
    if (options.levelFile.empty() && game.levelTemplate() != level.templatePath)
        return failure(fmt::format("the game played {} instead", game.levelTemplate()));
    const int loaded = game.loadedFrame();
    // Counted from the level's first frame: a delay of 10, a last frame of 500 and a grace of 300
    // give 810. It has to be read before the script is moved away below, and frames already played
    // are subtracted when stepping.
    const int limit = options.startDelay + parsed.script->lastFrame() + options.grace;
    game.input().setScript(std::move(*parsed.script), loaded + options.startDelay);
    const bool decided = game.stepUntil([&] { return game.resultFrame() >= 0; }, limit - (game.frame() - loaded));

    PlayResult r;
    r.frames = (decided ? game.resultFrame() : game.frame()) - loaded;
    if (!decided)
        r.reason = "not completed";
    else if (game.failed() > 0)
        r.reason = "caught by " + game.failedBy();
    else
        r.completed = true;
    return r;
}

}  // namespace

PlayResult playScript(const LevelEntry& level, const std::string& script, const std::string& source,
                      const PlayOptions& options) {
    return play(level, &script, source, options);
}

PlayResult playSolution(const LevelEntry& level, const PlayOptions& options) {
    return play(level, nullptr, level.solutionPath, options);
}

std::string resultLine(const LevelEntry& level, const PlayResult& result) {
    if (result.completed) return fmt::format("{}: completed in {} frames", level.name, result.frames);
    if (result.frames > 0)
        return fmt::format("{}: failed after {} frames ({})", level.name, result.frames, result.reason);
    return fmt::format("{}: failed ({})", level.name, result.reason);
}

}  // namespace levels
