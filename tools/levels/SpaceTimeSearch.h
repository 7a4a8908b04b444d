// The automatic solver's planner: A* over cell × time slot × eggs picked up, on a LevelModel.
// Each step is one slot: stay, or move to one of the eight neighbouring walkable cells (a diagonal
// only past two free sides), never into a cell in danger in that slot. An egg counts as picked up
// on a cell within reach of it. The goal: enough eggs for the gate, on a cell in the gate, and the
// gate safe to stand in for a while after (the chicks need time to walk in). Every state has a
// fixed time, so the first visit of a state is its best; ties go by insertion order, so a search
// repeats exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelModel.h"

namespace levels {

struct PlanStep {
    int cell = 0;
    int slot = 0;
    std::uint32_t mask = 0;  // eggs picked up (bits in the model's egg order)
};

struct SearchRequest {
    int startCell = 0;
    int startSlot = 0;
    std::uint32_t startMask = 0;
    int needed = 0;          // eggs still to pick up before the gate counts
    long maxSteps = 200000;  // expansions allowed
    int staySlots = 40;      // slots the gate must stay safe after arrival
    float weight = 1.5f;
    std::vector<int> goalCells{};  // when given: reach one of these instead (eggs not needed)     // on the heuristic:
                                   // >1 finds a walk sooner, maybe a slower one
};

struct SearchResult {
    bool found = false;
    std::vector<PlanStep> path;  // one step per slot, from the start's slot to the arrival's
    long steps = 0;              // expansions used
    std::string reason;          // not found: why
};

SearchResult searchPlan(const LevelModel& model, const SearchRequest& request);

}  // namespace levels
