/*
 * Holds the ten difficulty rows and looks them up by number. The rows live in one function-local
 * static array, built on first use and never changed, so a pointer from the lookup stays good for
 * the rest of the run; the level designer keeps a reference to its row while it builds.
 */
#include "Difficulty.h"

#include <array>

namespace levels {

namespace {

using B = BandKind;

// Slack bands narrow and length bands grow with the difficulty; `maxSlack` 120 leaves the band
// open above.
const std::array<Difficulty, kHardest>& table() {
    // A row's place in the list decides which difficulty it serves, so row i has to carry level i
    // + 1. Fields a row leaves out take the defaults in Difficulty.h. The bands must also fit the
    // height the designer has: 12.6 units, or 11.4 with a sentry. Row 10 needs 5.4 for the cube
    // lane and 4.4 for the corridor, 9.8 in all, which leaves 1.6 to share out as gaps.
    static const std::array<Difficulty, kHardest> t{{
        {.level = 1,
         .bands = {B::Hedge},
         .eggs = 1,
         .target = 1,
         .minSlack = 20,
         .maxSlack = 120,
         .minLength = 150,
         .maxLength = 700},
        {.level = 2,
         .bands = {B::Hedge, B::Hedge},
         .eggs = 3,
         .target = 3,
         .minSlack = 20,
         .maxSlack = 120,
         .minLength = 250,
         .maxLength = 900},
        {.level = 3,
         .bands = {B::OpenPatrol, B::Hedge},
         .eggs = 2,
         .target = 2,
         .minSlack = 18,
         .maxSlack = 120,
         .minLength = 300,
         .maxLength = 1000},
        {.level = 4,
         .bands = {B::DoorPatrol, B::OpenPatrol},
         .eggs = 3,
         .target = 3,
         .minSlack = 16,
         .maxSlack = 120,
         .minLength = 350,
         .maxLength = 1100},
        {.level = 5,
         .bands = {B::CubeLane, B::Hedge},
         .eggs = 3,
         .target = 3,
         .minSlack = 14,
         .maxSlack = 120,
         .minLength = 400,
         .maxLength = 1300},
        {.level = 6,
         .bands = {B::Corridor, B::Hedge},
         .cones = true,
         .coneRadius = 3.0f,
         .eggs = 3,
         .target = 3,
         .minSlack = 12,
         .maxSlack = 120,
         .minLength = 450,
         .maxLength = 1400},
        {.level = 7,
         .bands = {B::CubeLane, B::Corridor},
         .cones = true,
         .coneRadius = 3.0f,
         .eggs = 3,
         .target = 3,
         .minSlack = 8,
         .maxSlack = 120,
         .minLength = 500,
         .maxLength = 1500},
        {.level = 8,
         .bands = {B::Corridor, B::Corridor},
         .cones = true,
         .coneRadius = 3.5f,
         .eggs = 3,
         .target = 3,
         .minSlack = 5,
         .maxSlack = 90,
         .minLength = 500,
         .maxLength = 1600},
        {.level = 9,
         .bands = {B::Corridor, B::Corridor},
         .cones = true,
         .coneRadius = 3.5f,
         .guardSpeed = 2.2f,
         .sentry = true,
         .eggs = 4,
         .target = 4,
         .minSlack = 3,
         .maxSlack = 75,
         .minLength = 550,
         .maxLength = 1800},
        {.level = 10,
         .bands = {B::CubeLane, B::Corridor},
         .ordered = true,
         .cones = true,
         .coneRadius = 3.5f,
         .guardSpeed = 2.4f,
         .sentry = true,
         .eggs = 4,
         .target = 4,
         .minSlack = 1,
         .maxSlack = 60,
         .minLength = 600,
         .maxLength = 2000},
    }};
    return t;
}

}  // namespace

// The range test has to come before the subtraction: level 0 would turn into a huge unsigned
// index. Level 10 maps to index 9, the last row.
const Difficulty* difficulty(int level) {
    if (level < kEasiest || level > kHardest) return nullptr;
    return &table()[std::size_t(level - 1)];
}

}  // namespace levels
