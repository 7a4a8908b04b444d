// What a generated level of each difficulty is made of, and the band its proven solution must
// fall in. Difficulty 1 is the first level's (one egg, a hedge to walk round), 10 is harder than
// the last handcrafted level (a cube bump, a patrol behind doorways with sight, a sentry watching
// the gate, four eggs, faster guards).
#pragma once

#include <vector>

namespace levels {

// The obstacles a level is built from, one across the field each, bottom (start) to top (gate):
//   Hedge       a hedge across the field with a gap
//   OpenPatrol  a guard walking a lane across the field, nothing between it and the player
//   DoorPatrol  a wall with a doorway below the lane: wait in the doorway's shade
//   Corridor    the lane between two walls, each with a doorway: in at one, out at the other
//   CubeLane    a lane with a wall behind it open at one end and a cube beside it: bump the cube
//               into the lane and the guard turns back there, so the open end is free
enum class BandKind { Hedge, OpenPatrol, DoorPatrol, Corridor, CubeLane };

struct Difficulty {
    int level = 1;
    std::vector<BandKind> bands;  // in a random order unless `ordered`
    bool ordered = false;
    bool cones = false;       // the guards see what their fan covers
    float coneRadius = 3.0f;  // Guard/Vision Cone FieldOfView._viewRadius
    float guardSpeed = 2.0f;  // Guard._moveSpeed
    bool sentry = false;      // a sentry watches the gate from behind it, a cover wall in front
    int eggs = 1;
    int target = 1;  // ExitGate._targetEggCount
    // The band of the proven solution: its slack (frames; `maxSlack` counts "that many or more")
    // and its length (level frames until the level is completed).
    int minSlack = 0;
    int maxSlack = 120;
    int minLength = 0;
    int maxLength = 3600;
};

constexpr int kEasiest = 1;
constexpr int kHardest = 10;

// The difficulty `level` (kEasiest..kHardest); nullptr outside that range.
const Difficulty* difficulty(int level);

}  // namespace levels
