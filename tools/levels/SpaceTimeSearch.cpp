/*
 * Plans a timed walk through a level whose dangers are recorded slot by slot. Breadth-first
 * distances to the gate, the eggs or the caller's own goal cells are worked out first, leaving out
 * cells that are in danger in every slot. They feed the estimate that ranks states in a priority
 * queue. Expanded states append their successors to one node list, and the path is read back
 * through parent indices. Impossible requests return early with a reason and never reach the
 * search.
 */
#include "SpaceTimeSearch.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <limits>
#include <queue>

namespace levels {

namespace {

constexpr float kEggReach = 0.45f;  // units from an egg's centre: sure to touch it
constexpr float kGateReach = 0.6f;  // units from the gate's centre: well inside its trigger
// A quarter of the int range, so adding two unreached distances, or one step to one of them,
// cannot overflow.
constexpr int kUnreached = std::numeric_limits<int>::max() / 4;
constexpr int kMaxEggs = 6;  // eggs tracked one by one; the states grow with 2 to the eggs

// One reached state; parent is an index into the node list, -1 for the start.
struct Node {
    int cell;
    int slot;
    std::uint32_t mask;
    int parent;
};

struct Open {
    float f;
    int h;
    int node;
    // With std::greater this puts the smallest f on top, then the smallest h, then the lowest node
    // index. No two entries compare equal, so the pop order is fully determined.
    bool operator>(const Open& o) const {
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return node > o.node;
    }
};

// Neighbours of a cell (eight, without cutting past a blocked side), by their offsets.
template <class F> void forNeighbours(const LevelModel& m, int cell, F&& f) {
    const int x = cell % m.width, z = cell / m.width;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dz == 0) continue;
            const int nx = x + dx, nz = z + dz;
            if (nx < 0 || nz < 0 || nx >= m.width || nz >= m.depth) continue;
            const int n = nz * m.width + nx;
            if (!m.isWalkable(n)) continue;
            // A diagonal needs both cells beside it walkable: from (2,2) to (3,3), both (3,2) and
            // (2,3).
            if (dx != 0 && dz != 0 && (!m.isWalkable(z * m.width + nx) || !m.isWalkable(nz * m.width + x))) continue;
            f(n);
        }
}

// Steps from every cell to the nearest of `goals`, ignoring the guards but not the cells they
// always reach (`open` 0: in danger in every slot recorded).
std::vector<int> distances(const LevelModel& m, const std::vector<int>& goals, const std::vector<std::uint8_t>& open) {
    std::vector<int> d(std::size_t(m.cells()), kUnreached);
    std::deque<int> queue;
    for (int g : goals)
        if (d[std::size_t(g)] != 0 && open[std::size_t(g)]) {
            d[std::size_t(g)] = 0;
            queue.push_back(g);
        }
    while (!queue.empty()) {
        const int c = queue.front();
        queue.pop_front();
        forNeighbours(m, c, [&](int n) {
            if (d[std::size_t(n)] != kUnreached || !open[std::size_t(n)]) return;
            d[std::size_t(n)] = d[std::size_t(c)] + 1;
            queue.push_back(n);
        });
    }
    return d;
}

// Cells that some recorded slot leaves out of danger.
std::vector<std::uint8_t> sometimesSafe(const LevelModel& m) {
    std::vector<std::uint8_t> open(std::size_t(m.cells()), 0);
    for (int s = 0; s < std::max(1, m.slots); ++s)
        for (int c = 0; c < m.cells(); ++c)
            if (!open[std::size_t(c)] && !m.isDanger(c, m.firstSlot + s)) open[std::size_t(c)] = 1;
    return open;
}

std::vector<int> cellsWithin(const LevelModel& m, host::Vec2 p, float r) {
    std::vector<int> out;
    for (int c = 0; c < m.cells(); ++c)
        if (m.isWalkable(c) && (m.centre(c) - p).magnitude() <= r) out.push_back(c);
    return out;
}

}  // namespace

SearchResult searchPlan(const LevelModel& m, const SearchRequest& q) {
    SearchResult r;
    if (!m.hasGate) {
        r.reason = "the level has no gate";
        return r;
    }
    // Eggs past the sixth get no bit, so walking over them counts for nothing.
    const int eggs = std::min(int(m.eggs.size()), kMaxEggs);
    if (q.goalCells.empty() && q.needed > int(m.eggs.size())) {
        r.reason = "fewer eggs than the gate needs";
        return r;
    }
    // With 8 eggs and 7 needed the level has enough, but only 6 are tracked, so the count could
    // never be met.
    if (q.goalCells.empty() && q.needed > eggs) {
        r.reason = "more eggs to pick up than the search tracks";
        return r;
    }
    const std::vector<int> gateCells = cellsWithin(m, m.gate, kGateReach);
    if (gateCells.empty()) {
        r.reason = "no walkable cell in the gate";
        return r;
    }
    std::vector<std::uint8_t> isGate(std::size_t(m.cells()), 0);
    // The caller's goal cells replace the gate as the target, yet the checks above still demand a
    // gate with walkable cells.
    for (int c : q.goalCells.empty() ? gateCells : q.goalCells) isGate[std::size_t(c)] = 1;
    const std::vector<std::uint8_t> reachable = sometimesSafe(m);
    const std::vector<int> toGoal = q.goalCells.empty() ? std::vector<int>{} : distances(m, q.goalCells, reachable);
    const std::vector<int> toGate = distances(m, gateCells, reachable);
    // Egg bits set by standing on a cell, and each egg's distances.
    std::vector<std::uint32_t> eggBits(std::size_t(m.cells()), 0);
    std::vector<std::vector<int>> toEgg;
    std::vector<int> eggToGate;
    for (int e = 0; e < eggs; ++e) {
        const std::vector<int> near = cellsWithin(m, m.eggs[std::size_t(e)], kEggReach);
        // Bits are or-ed in because one cell can lie within reach of several eggs.
        for (int c : near) eggBits[std::size_t(c)] |= 1u << e;
        toEgg.push_back(distances(m, near, reachable));
        int best = kUnreached;
        for (int c : near) best = std::min(best, toGate[std::size_t(c)]);
        eggToGate.push_back(best);
    }
    // A cell off the walkable ones (the player's start beside a wall) is one step from its
    // walkable neighbours.
    auto from = [&](const std::vector<int>& d, int cell) {
        if (m.isWalkable(cell)) return d[std::size_t(cell)];
        int best = kUnreached;
        forNeighbours(m, cell, [&](int n) { best = std::min(best, d[std::size_t(n)] + 1); });
        return best;
    };
    // Estimates the slots still needed, ignoring when cells are dangerous. While eggs are lacking
    // it takes the cheapest trip through a single missing egg, however many are needed: 5 steps to
    // one egg and 7 on to the gate make 12, another at 3 and 10 makes 13, so the result is 12.
    auto heuristic = [&](int cell, std::uint32_t mask) {
        if (!q.goalCells.empty()) return from(toGoal, cell);
        if (std::popcount(mask) >= q.needed) return from(toGate, cell);
        int best = kUnreached;
        for (int e = 0; e < eggs; ++e)
            if (!(mask & (1u << e)))
                best = std::min(best, from(toEgg[std::size_t(e)], cell) + eggToGate[std::size_t(e)]);
        return best;
    };
    // Must come before the start cell is used as an index just below.
    if (q.startCell < 0 || q.startCell >= m.cells()) {
        r.reason = "the player is outside the field";
        return r;
    }
    const int startMaskAll = int(q.startMask | eggBits[std::size_t(q.startCell)]);
    if (heuristic(q.startCell, std::uint32_t(startMaskAll)) >= kUnreached) {
        r.reason = "no walk reaches the eggs and the gate";
        return r;
    }

    // Leaves room to check the stay after the latest arrival: with first slot 0, 200 slots and a
    // stay of 40, this is 159, and the check reads slots 159 to 199.
    const int lastSlot = m.firstSlot + m.slots - 1 - q.staySlots;
    if (lastSlot <= q.startSlot) {
        r.reason = "the recording is too short";
        return r;
    }
    const std::size_t masks = std::size_t(1) << eggs;
    const std::size_t span = std::size_t(lastSlot - q.startSlot + 1);
    // One bit per slot, cell and mask, rounded up to whole words: 120 slots, 1000 cells and 64
    // masks take 960,000 bytes.
    std::vector<std::uint64_t> seen((span * std::size_t(m.cells()) * masks + 63) / 64, 0);
    auto visit = [&](int cell, int slot, std::uint32_t mask) {
        // The mask must stay below 2 to the eggs, start mask included, or the index would run into
        // the next cell's states.
        const std::size_t k =
            (std::size_t(slot - q.startSlot) * std::size_t(m.cells()) + std::size_t(cell)) * masks + std::size_t(mask);
        const std::uint64_t bit = std::uint64_t(1) << (k % 64);
        if (seen[k / 64] & bit) return false;
        seen[k / 64] |= bit;
        return true;
    };
    auto safeStay = [&](int cell, int slot) {
        for (int s = slot; s <= slot + q.staySlots; ++s)
            if (m.isDanger(cell, s)) return false;
        return true;
    };

    std::vector<Node> nodes;
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    auto push = [&](int cell, int slot, std::uint32_t mask, int parent) {
        // States are marked when queued, not when expanded, so each enters the queue at most once.
        // A state with no way on stays marked too, and its estimate isn't computed again.
        if (!visit(cell, slot, mask)) return;
        const int h = heuristic(cell, mask);
        if (h >= kUnreached) return;
        nodes.push_back({cell, slot, mask, parent});
        // Slots elapsed plus the weighted estimate: 10 slots in, with 12 to go and weight 1.5,
        // gives 28.
        open.push({float(slot - q.startSlot) + q.weight * float(h), h, int(nodes.size()) - 1});
    };
    push(q.startCell, q.startSlot, std::uint32_t(startMaskAll), -1);
    int goal = -1;
    while (!open.empty()) {
        if (r.steps >= q.maxSteps) {
            r.reason = "search budget used";
            return r;
        }
        const Open o = open.top();
        open.pop();
        ++r.steps;
        // A copy, because pushing successors can reallocate the node list while this state is
        // still in use.
        const Node n = nodes[std::size_t(o.node)];
        // A goal cell that is not safe for the whole stay doesn't end the search; the state is
        // expanded like any other, so the walk can wait there or come back later.
        if ((!q.goalCells.empty() || std::popcount(n.mask) >= q.needed) && isGate[std::size_t(n.cell)] &&
            safeStay(n.cell, n.slot)) {
            goal = o.node;
            break;
        }
        // A state in the last slot can still be the goal, but has no successors; this also keeps
        // slots inside the visited table.
        if (n.slot >= lastSlot) continue;
        const int next = n.slot + 1;
        auto step = [&](int c) {
            // Danger is tested at the destination in the slot of arrival.
            if (m.isDanger(c, next)) return;
            push(c, next, n.mask | eggBits[std::size_t(c)], o.node);
        };
        step(n.cell);  // waiting first: of equal ranks the earlier insertion wins
        forNeighbours(m, n.cell, step);
    }
    // The queue ran dry, unlike the budget exit above, which leaves states untried.
    if (goal < 0) {
        r.reason = "no safe walk to the gate within the recording";
        return r;
    }
    // Runs from the goal back to the start, whose parent of -1 ends the loop, so the steps need
    // reversing into time order.
    for (int i = goal; i >= 0; i = nodes[std::size_t(i)].parent) {
        const Node& n = nodes[std::size_t(i)];
        r.path.push_back({n.cell, n.slot, n.mask});
    }
    std::reverse(r.path.begin(), r.path.end());
    r.found = true;
    return r;
}

}  // namespace levels
