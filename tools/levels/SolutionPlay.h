// Playing one level's solution in a fresh game, as `hatchway --headless` would from a save at that
// level: the level loads in the game's first frame and the script's frame 1 is the level's first
// frame, or `startDelay` frames later (the player stands still until then). The level's first
// result decides.
#pragma once

#include <string>

#include "LevelList.h"

namespace levels {

struct PlayOptions {
    std::string assetDir{};  // empty: the built-in asset directory
    int startDelay = 0;      // frames between the level's first frame and the script's frame 1
    // Frames the level may run after the script's last frame before it counts as not completed.
    int grace = 5 * 60;
    // A level template played on its own (`hatchway --level FILE`) instead of the list's level.
    std::string levelFile{};
};

struct PlayResult {
    bool completed = false;
    int frames = 0;        // level frames up to and including the result (or until given up)
    std::string reason{};  // why it was not completed: "caught by Guard", "not completed", ...
};

// Plays `script` (an input script's text; `source` names it in errors) in level `level`.
PlayResult playScript(const LevelEntry& level, const std::string& script, const std::string& source,
                      const PlayOptions& options = {});
// Plays the level's shipped solution.
PlayResult playSolution(const LevelEntry& level, const PlayOptions& options = {});

// "level05: completed in 512 frames", "level05: failed after 300 frames (caught by Guard)".
std::string resultLine(const LevelEntry& level, const PlayResult& result);

}  // namespace levels
