/*
 * Turns a running game into the solver's grid. recordModel first reads the level as it stands
 * (player, eggs, cubes, gate, walkable cells), then alternates between marking the cells that
 * guards and cones cover and stepping the game one slot, and last widens the marks in time.
 * Walkability must come before the timeline, because markCone skips cells that are not walkable.
 * Recording moves the session on, so it no longer stands at the starting frame afterwards.
 */
#include "LevelModel.h"

#include <algorithm>
#include <cmath>

#include "GameSession.h"
#include "game/HandableCube.h"
#include "game/Chick.h"
#include "game/Egg.h"
#include "game/ExitGate.h"
#include "game/GameLayers.h"
#include "game/Guard.h"
#include "host/physics/components/PhysicsSystem.h"
#include "view/FieldOfView.h"

namespace levels {

namespace {

using host::Vec2;
using host::Vec3;

constexpr float kPlayerRadius = 0.35f;
constexpr float kSentryRadius = 0.45f;  // a sentry's capsule: it blocks the way as a wall does

// World z lands in Vec2's y, so `.y` of a 2D point in these functions means z.
Vec2 xz(const Vec3& v) { return {v.x, v.z}; }

// Layers a walking player bumps into: everything but the floor, itself, the chicks and the guards
// (a patrolling guard is danger, not a wall; sentries are added as discs).
host::LayerMask blockingLayers() {
    host::LayerMask m = host::kAllLayers;
    for (int layer : {GameLayers::Ground, GameLayers::Player, GameLayers::Chick, GameLayers::Guard})
        m &= ~(host::LayerMask(1) << layer);
    return m;
}

// Climbs from the cone's own object to the root; a Guard anywhere on that path makes the cone a
// guard's, not a sentry's.
bool isSentry(const FieldOfView& fov) {
    for (const host::Transform* t = &fov.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<Guard>()) return false;
    return true;
}

std::vector<FieldOfView*> liveCones(GameSession& s) {
    std::vector<FieldOfView*> out;
    for (FieldOfView* f : s.world().findObjectsOfType<FieldOfView>())
        if (f->isActiveAndEnabled() && f->_viewRadius > 0 && f->_viewAngle > 0) out.push_back(f);
    return out;
}

// The box of cells only limits the work; the distance test decides. With a reach of 1.4 it extends
// ceil(5.6) + 1 = 7 cells each way, clipped to the field.
void markGuard(LevelModel& m, std::vector<std::uint8_t>& raw, Vec2 g, float reach) {
    const int r = int(std::ceil(reach / LevelModel::kCell)) + 1;
    const int gx = int(std::floor((g.x - m.x0) / LevelModel::kCell));
    const int gz = int(std::floor((g.y - m.z0) / LevelModel::kCell));
    for (int z = std::max(0, gz - r); z <= std::min(m.depth - 1, gz + r); ++z)
        for (int x = std::max(0, gx - r); x <= std::min(m.width - 1, gx + r); ++x) {
            const int c = z * m.width + x;
            if ((m.centre(c) - g).magnitude() <= reach) raw[std::size_t(c)] = 1;
        }
}

void markCone(LevelModel& m, std::vector<std::uint8_t>& raw, const FieldOfView& fov, float sight) {
    const Vec3 o = fov.transform().position();
    const float reach = fov._viewRadius + kPlayerRadius + sight;
    const int x1 = std::max(0, int(std::floor((o.x - reach - m.x0) / LevelModel::kCell)));
    const int x2 = std::min(m.width - 1, int(std::floor((o.x + reach - m.x0) / LevelModel::kCell)));
    const int z1 = std::max(0, int(std::floor((o.z - reach - m.z0) / LevelModel::kCell)));
    const int z2 = std::min(m.depth - 1, int(std::floor((o.z + reach - m.z0) / LevelModel::kCell)));
    const Vec2 offsets[] = {{0, 0}, {sight, 0}, {-sight, 0}, {0, sight}, {0, -sight}};
    for (int z = z1; z <= z2; ++z)
        for (int x = x1; x <= x2; ++x) {
            const int c = z * m.width + x;
            // Cells already marked need no sight test, and blocked cells get none, so a 0 in a
            // blocked cell does not mean that the cones miss it.
            if (raw[std::size_t(c)] || !m.walkable[std::size_t(c)]) continue;
            const Vec2 p = m.centre(c);
            if ((p - xz(o)).magnitude() > reach) continue;
            for (Vec2 d : offsets)
                if (fov.sees({p.x + d.x, m.playerY, p.y + d.y}, kPlayerRadius)) {
                    raw[std::size_t(c)] = 1;
                    break;
                }
        }
}

}  // namespace

// floor, not a plain cast, keeps points just outside the field out: x = -6.1 gives -0.4, which
// floors to -1 and is rejected but would truncate to column 0. The point (0, 0) falls in column
// 24, row 40, which is cell 40 * 48 + 24 = 1944.
int LevelModel::cellAt(Vec2 p) const {
    const int x = int(std::floor((p.x - x0) / kCell));
    const int z = int(std::floor((p.y - z0) / kCell));
    if (x < 0 || z < 0 || x >= width || z >= depth) return -1;
    return z * width + x;
}

Vec2 LevelModel::centre(int cell) const {
    return {x0 + (float(cell % width) + 0.5f) * kCell, z0 + (float(cell / width) + 0.5f) * kCell};
}

// Slots before the recording count as its first one. `cell` must be a real cell: unlike
// isWalkable, this does not check for the -1 of cellAt.
bool LevelModel::isDanger(int cell, int slot) const {
    if (slots <= 0) return false;
    const int s = std::clamp(slot - firstSlot, 0, slots - 1);
    return danger[std::size_t(s) * std::size_t(cells()) + std::size_t(cell)] != 0;
}

std::vector<Vec2> eggsInLevel(GameSession& s) {
    std::vector<Vec2> out;
    for (Egg* e : s.world().findObjectsOfType<Egg>()) out.push_back(xz(e->transform().position()));
    return out;
}

LevelModel recordModel(GameSession& s, int levelFrame, int frames, const ModelMargins& margins) {
    LevelModel m;
    m.firstSlot = levelFrame / LevelModel::kSlotFrames;
    m.walkable.assign(std::size_t(m.cells()), 0);
    if (Player* p = s.player()) {
        m.player = xz(p->transform().position());
        m.playerY = p->transform().position().y;
    }
    m.eggs = eggsInLevel(s);
    for (Chick* c : s.world().findObjectsOfType<Chick>())
        if (c->canMove()) ++m.chicks;
    for (HandableCube* c : s.world().findObjectsOfType<HandableCube>())
        m.cubes.push_back(xz(c->transform().position()));
    if (auto gates = s.world().findObjectsOfType<ExitGate>(); !gates.empty()) {
        m.gate = xz(gates.front()->transform().position());
        m.target = gates.front()->targetEggCount();
        m.hasGate = true;
    }

    // Walkable: a player standing on the cell's centre would touch no collider.
    host::PhysicsSystem& physics = host::PhysicsSystem::of(s.world());
    const host::LayerMask blocking = blockingLayers();
    // 0.45 with the default margin, so the sphere at height 0.55 spans 0.10 to 1.00, and a sentry
    // blocks cell centres nearer than 0.45 + 0.45 = 0.90.
    const float clearance = kPlayerRadius + margins.wall;
    std::vector<Vec2> sentries;
    for (FieldOfView* f : liveCones(s))
        if (isSentry(*f)) sentries.push_back(xz(f->transform().position()));
    for (int c = 0; c < m.cells(); ++c) {
        const Vec2 p = m.centre(c);
        bool free = !physics.checkSphere({p.x, 0.55f, p.y}, clearance, blocking);
        for (Vec2 q : sentries)
            if ((p - q).magnitude() < kSentryRadius + clearance) free = false;
        m.walkable[std::size_t(c)] = free ? 1 : 0;
    }

    // The timeline: every slot's guards and cones, with the player standing still.
    std::vector<Guard*> guards = s.world().findObjectsOfType<Guard>();
    // Rounds down: 203 frames make 40 slots, and the game is stepped 200.
    const int slots = frames / LevelModel::kSlotFrames;
    std::vector<std::uint8_t> raw(std::size_t(slots) * std::size_t(m.cells()), 0);
    s.input().feed().releaseJoystick();
    for (int slot = 0; slot < slots; ++slot) {
        std::vector<Vec2> places;
        // The guard list was taken once before the loop, so an index means the same guard in every
        // slot.
        for (Guard* g : guards) places.push_back(xz(g->transform().position()));
        m.guards.push_back(places);
        std::vector<std::uint8_t> now(std::size_t(m.cells()), 0);
        for (Vec2 g : places) markGuard(m, now, g, LevelModel::kCatch + margins.guard);
        // Asked for again in each slot, so a cone that is switched on or off as the game runs is
        // followed.
        const std::vector<FieldOfView*> cones = liveCones(s);
        m.cones = std::max(m.cones, int(cones.size()));
        for (FieldOfView* f : cones) markCone(m, now, *f, margins.sight);
        std::copy(now.begin(), now.end(), raw.begin() + std::ptrdiff_t(slot) * m.cells());
        s.step(LevelModel::kSlotFrames);
    }

    // Each sighting counts `margins.slots` slots before and after, for a player off its plan.
    m.slots = slots;
    m.danger.assign(raw.size(), 0);
    for (int slot = 0; slot < slots; ++slot) {
        // With a margin of 2, slot 10 gathers slots 8 to 12 and slot 0 gathers 0 to 2. The result
        // goes to a separate array, because widening `raw` in place would spread each mark further
        // with every slot.
        const int from = std::max(0, slot - margins.slots), to = std::min(slots - 1, slot + margins.slots);
        std::uint8_t* out = m.danger.data() + std::size_t(slot) * std::size_t(m.cells());
        for (int k = from; k <= to; ++k) {
            const std::uint8_t* in = raw.data() + std::size_t(k) * std::size_t(m.cells());
            for (int c = 0; c < m.cells(); ++c) out[c] |= in[c];
        }
    }
    return m;
}

}  // namespace levels
