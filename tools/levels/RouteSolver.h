// The solution generator: walks a route (Route.h) in a running game, steering the player towards
// its way points frame by frame through the same input a script gives, and writes what it did as
// a compact input script relative to the level's first frame:
//   - free walking is the scripted joystick at whole-degree directions, one range per direction;
//   - between `hold` and `release` a finger is on the on-screen joystick, moved by whole pixels.
// The session must have just loaded the level (its "LEVEL_LOADED" is the last one).
#pragma once

#include <string>

#include "GameSession.h"
#include "Route.h"

namespace levels {

struct SolveResult {
    bool completed = false;
    std::string script;  // the solution, ready to be written to solutions/levelNN.txt
    std::string error;   // why it did not complete: "<route>:<line>: ..."
    int frames = 0;      // level frames played until "LEVEL_COMPLETED" (or the failure)
};

struct SolveOptions {
    int maxFrames = 60 * 60;  // gives up after this many level frames
    bool trace = false;       // prints the player and the chicks to stdout while solving
};

SolveResult solveRoute(GameSession& session, const Route& route, const SolveOptions& options = {});

}  // namespace levels
