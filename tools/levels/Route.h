// Routes: how a level is meant to be played, written as a list of way points and waits
// (assets/solutions/routes/levelNN.route). The solution generator walks a route in the running
// game and records the input that did it as the level's solution script. One command per line,
// '#' starts a comment; coordinates are world x and z of the level:
//
//   go X Z [R]          walk to the point, until within R (default 0.1) of it; the stick then rests
//   via X Z             walk towards the point and go on with the next command within 0.6 of it
//   face X Z            turn towards the point: the stick points there for one frame
//   wait S              rest for S seconds
//   until NAME x|z <|> V   rest until the level object NAME (spaces allowed) has its x (or z)
//                       below / above V
//   gather R            rest until every following chick is within R of the player (at most 5 s)
//   hold                put a finger on the screen: from here the player steers through the
//                       on-screen joystick, as while carrying a cube; resting keeps the finger still
//   release             lift the finger (a carried cube is dropped)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Math.h"

namespace levels {

struct RouteStep {
    enum class Kind { Go, Via, Face, Wait, Until, Gather, Hold, Release };
    Kind kind = Kind::Wait;
    host::Vec2 point;    // x, z of go / via / face
    float value = 0.0f;  // go's radius, wait's seconds, until's bound, gather's radius
    std::string name;    // until's object
    char axis = 'x';     // until's axis
    bool above = false;  // until: true for '>', false for '<'
    int line = 0;
};

struct Route {
    std::string source;
    std::vector<RouteStep> steps;
};

// Errors read "<source>:<line>: <what>".
std::optional<Route> parseRoute(std::string_view text, const std::string& source, std::string& error);

}  // namespace levels
