// For tuning a level: where the player, the guards, the cubes, the chicks and the eggs are every
// `every` frames while the level's shipped solution plays, one line per sample, and the result.
#pragma once

#include <ostream>
#include <string>

#include "LevelList.h"

namespace levels {

struct TraceOptions {
    std::string assetDir{};
    int every = 30;             // frames between two lines
    bool fromPrevious = false;  // autoplay the level before first and come in with the next button
    int maxFrames = 60 * 40;
};

// True when the level was completed.
bool traceLevel(const LevelList& list, const LevelEntry& level, const TraceOptions& options, std::ostream& out);

}  // namespace levels
