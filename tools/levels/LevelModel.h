// The automatic solver's coarse model of one level: a grid of cells over the 12 × 20 field, the
// cells the player can stand on (from the colliders), and, slot by slot, the cells where the
// player would be caught: near a guard, or in sight of a cone. The guards' places come from the
// game's own guards stepped in a headless game while the player stands still (guards walk the
// same whatever the player does, unless a cube turns them), and the sight from the cones' own
// test (FieldOfView::sees).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/math/Math.h"

namespace levels {

class GameSession;

// How cautious the model is: the danger grows by these margins around what the game says.
struct ModelMargins {
    float wall = 0.1f;   // units of clearance beyond the player's radius from colliders
    float guard = 0.4f;  // units beyond a guard's catch distance
    float sight = 0.3f;  // units: a cell is seen when a point this far from its centre is
    int slots = 2;       // time slots of danger kept before and after each sighting
};

struct LevelModel {
    static constexpr float kCell = 0.25f;  // units per cell side
    static constexpr int kSlotFrames = 5;  // level frames per time slot
    static constexpr float kCatch = 1.0f;  // a guard catches within this distance of centres

    float x0 = -6.0f, z0 = -10.0f;  // the field's corner: cell (0, 0) has its centre half a cell in
    int width = 48, depth = 80;     // cells along x and along z
    int firstSlot = 0;              // the slot of the level frame the recording started at
    int slots = 0;                  // slots recorded, from firstSlot on

    std::vector<std::uint8_t> walkable;  // width × depth
    std::vector<std::uint8_t> danger;    // slots × width × depth: caught there in that slot
    // Each guard's place (x, z) at the start of each recorded slot, and each cone's.
    std::vector<std::vector<host::Vec2>> guards;  // [slot][guard]
    host::Vec2 player;                            // where the player stood when the recording began
    float playerY = 0.0f;
    std::vector<host::Vec2> eggs;  // eggs still in the level then, in the level's order
    std::vector<host::Vec2> cubes;
    host::Vec2 gate;
    int target = 0;  // chicks the gate needs
    int chicks = 0;  // chicks following the player when the recording began
    bool hasGate = false;
    int cones = 0;  // live cones recorded

    int cells() const { return width * depth; }
    int cellAt(host::Vec2 p) const;  // -1 outside the field
    host::Vec2 centre(int cell) const;
    bool isWalkable(int cell) const { return cell >= 0 && walkable[std::size_t(cell)] != 0; }
    // Beyond the recording a slot counts as its last one (the guards seen frozen there).
    bool isDanger(int cell, int slot) const;
    // The cell the player occupies at the recording's start, walkable or not.
    int startCell() const { return cellAt(player); }
};

// Records the model from `session`'s level as it stands now (its level frame `levelFrame`), then
// steps the game `frames` more frames with the stick at rest. Counts one replay's worth of game.
LevelModel recordModel(GameSession& session, int levelFrame, int frames, const ModelMargins& margins);

// Where the level's eggs still lie in a running game (their order as in the model).
std::vector<host::Vec2> eggsInLevel(GameSession& session);

}  // namespace levels
