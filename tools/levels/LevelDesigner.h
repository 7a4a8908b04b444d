// Lays out a level of a given difficulty from the handcrafted levels' parts, and with it the
// route that plays it: the designer knows where it left the doorways and free lanes and how its
// guards walk, so every obstacle comes with the way across it (wait in the shade until the guard
// is at the far end of its lane, then cross; bump the cube in while the guard is away, then use
// the free end). The same seed, difficulty and attempt give the same design, byte for byte.
//
// The field is built in bands across it, bottom to top: the player starts below the first, the
// gate stands above the last, and the eggs lie in the free ground between them, so nothing is
// cluttered and every egg is on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Difficulty.h"
#include "host/math/Math.h"

namespace levels {

struct LevelDesign {
    int difficulty = 1;
    std::uint64_t seed = 0;
    int attempt = 0;
    std::string look;              // "meadow", "lagoon" or "night"
    std::string templateText;      // the level template (JSON), root named `rootName`
    std::string routeText;         // the route (Route.h) the design was laid out for
    std::vector<host::Vec2> eggs;  // in the order the route picks them up
    host::Vec2 start;
    host::Vec2 gate;
    int guards = 0;
    int cubes = 0;
    bool sentry = false;

    // The route that walks straight to each egg and then to the gate, with no wait and no detour:
    // a level it completes is too easy to keep.
    std::string straightRoute() const;
};

// Null-free: `difficulty` must be kEasiest..kHardest. `rootName` names the template's root
// ("Level 37"); `routeSource` is the name the route's comment gives it.
LevelDesign designLevel(std::uint64_t seed, int difficulty, int attempt, const std::string& rootName);

}  // namespace levels
