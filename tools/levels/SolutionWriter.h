// Writing a level's solution from its route: the route solver walks the route in a fresh game
// (RouteSolver.h), the recorded script is played back in another fresh game, and only when that
// completes the level too is the script written. Written to the level's own solution file, it is
// then also checked the way a run through the list meets it: the level before is autoplayed and
// the next button leads into this one (the level then starts a physics step apart).
#pragma once

#include <string>

#include "LevelList.h"

namespace levels {

struct WriteOptions {
    std::string assetDir{};
    std::string out{};        // where to write; empty: the level's solution file in the asset directory
    bool trace = false;       // the solver prints the player and the chicks while it walks
    int maxFrames = 60 * 60;  // the solver gives up after this many level frames
};

struct WriteResult {
    bool written = false;  // the script completed the level and was written
    bool ok = false;       // written, and (for the level's own file) completed after the level before
    std::string path;      // the file written
    int frames = 0;        // level frames the solver played until "LEVEL_COMPLETED"
    int replayed = 0;      // level frames the replay took
    std::string error;
};

WriteResult writeSolution(const LevelList& list, const LevelEntry& level, const WriteOptions& options);

}  // namespace levels
