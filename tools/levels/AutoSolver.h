// The automatic solver: plays a level from its template alone, with no route, and returns an
// input script (docs/input.md) that completes it.
//
// It plans on a coarse model of the level (LevelModel.h: walkable cells from the colliders, the
// guards' places over time from the game's own guards stepped in a headless world, and what
// their cones see from the game's own cone test), searches cell × time for a walk that picks up
// every egg and reaches the gate, follows that plan in a full headless game while recording the
// input, and replans from where the game diverged. Cube bumps are tried as sub-goals when the
// walk alone finds nothing. A script is only returned as solved after a fresh game has replayed
// it to "LEVEL_COMPLETED".
//
// The budget counts search steps (cells expanded) and replays (games played), never seconds, and
// candidates are chosen in a fixed order whatever the number of workers, so a run repeats
// exactly.
#pragma once

#include <string>

#include "LevelList.h"

namespace levels {

struct AutoBudget {
    long searchSteps = 4'000'000;  // cells expanded by the space-time search, over the whole run
    int replays = 48;              // games played: timelines, plan follows and proofs together
};

struct AutoOptions {
    std::string assetDir{};  // empty: the built-in asset directory
    AutoBudget budget{};
    int workers = 1;            // worlds evaluated at once (WorldPool.h); never changes the result
    bool measureSlack = false;  // also measure the found solution's slack (Slack.h), up to maxSlack
    int maxSlack = 120;
    bool trace = false;  // prints the plan and the follow to stdout
    // Level frames of the guards recorded ahead: a solution must reach the gate within them.
    int horizon = 60 * 60;
};

struct AutoResult {
    bool solved = false;        // true only when a fresh replay of `script` completed the level
    std::string script;         // the solution, in the input-script format, frame 1 the level's first frame
    int frames = 0;             // level frames the proving replay took to "LEVEL_COMPLETED"
    int slack = -1;             // with measureSlack: the slack in frames (-1 not measured or failed)
    bool slackAtLeast = false;  // every delay up to maxSlack completed
    long searchSteps = 0;       // budget used
    int replays = 0;
    std::string reason;  // unsolved: why ("no path to the gate", "budget of 48 replays used", ...)
};

// Solves the level of the level list `level` (as `hatchway-levels` finds it).
AutoResult solveAuto(const LevelEntry& level, const AutoOptions& options = {});

// Solves the level template at `templateFile` (anywhere on disk, played on its own as
// `hatchway --level FILE` does; its parts come from the asset directory).
AutoResult solveAutoFile(const std::string& templateFile, const AutoOptions& options = {});

// Measures the slack of a solved result's script in `level` (up to options.maxSlack) into it.
void measureAutoSlack(const LevelEntry& level, AutoResult& result, const AutoOptions& options);

}  // namespace levels
