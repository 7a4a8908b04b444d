// Physics cost of a busy level frame: 60 static boxes, 20 dynamic cubes, a player and 50 chicks
// (capsule characters) following it, 10 patrolling guards (characters with a trigger capsule).
// One frame = the characters' ground probes and moves (with gravity when airborne), one physics
// step, and the player's aiming ray. Vision-cone ray sweeps are measured with the frame and alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"

namespace {

using namespace host;

constexpr float kDt = 1.0f / 60.0f;

struct Walker {
    BodyId body;
    float vy = 0;
};

struct Level {
    PhysicsWorld physics;
    std::vector<Walker> chicks, guards;
    std::vector<BodyId> guardTriggers;
    Walker player;
    int frame = 0;

    Level() {
        BodyDesc ground;
        // The box is given by half extents: 0.5 up from a centre at y = -0.5 puts the floor's top
        // at y = 0, the height the feet and cubes are placed against.
        ground.shape = ShapeDesc::box({25, 0.5f, 25});
        ground.position = {0, -0.5f, 0};
        physics.createBody(ground);
        // 59 more static boxes: a ring of walls and scattered blocks.
        for (int i = 0; i < 59; ++i) {
            BodyDesc d;
            float a = float(i) * 0.106f;  // about 2 pi / 59
            // Odd blocks form the ring at 22 m; even ones lie 8 to 18 m out. Block 4 is at 8 + 4 *
            // 2.5 = 18 m, block 10 at 8 m.
            float r = i % 2 ? 22.0f : 8.0f + float(i % 5) * 2.5f;
            d.shape = ShapeDesc::box({1.0f, 1.0f + float(i % 3) * 0.5f, 0.6f});
            d.position = {r * std::cos(a), 1.0f, r * std::sin(a)};
            d.rotation = Quat::euler(0, float(i) * 37.0f, 0);
            physics.createBody(d);
        }
        for (int i = 0; i < 20; ++i) {
            BodyDesc d;
            d.shape = ShapeDesc::box({0.4f, 0.4f, 0.4f});
            d.position = {-6.0f + float(i % 5) * 3.0f, 0.4f, -6.0f + float(i / 5) * 3.0f};
            d.motion = MotionType::Dynamic;
            // The layer the player's aiming ray asks for in step().
            d.layer = 9;
            physics.createBody(d);
        }
        player.body = character({0, 0.02f, 0}, 8);
        for (int i = 0; i < 50; ++i)
            chicks.push_back({character({-2.0f + float(i % 10) * 0.7f, 0.02f, 3.0f + float(i / 10) * 0.7f}, 10), 0});
        for (int i = 0; i < 10; ++i) {
            Vec3 at{-15.0f + float(i) * 3.0f, 0.02f, -12.0f};
            guards.push_back({character(at, 11), 0});
            BodyDesc t;
            t.shape = ShapeDesc::capsule(0.6f, 2.2f);
            t.centre = {0, 1, 0};
            t.position = at;
            t.isTrigger = true;
            t.motion = MotionType::Kinematic;
            t.layer = 11;
            // Pushed in the same pass as its guard, because step() pairs guards[i] with
            // guardTriggers[i].
            guardTriggers.push_back(physics.createBody(t));
        }
    }

    BodyId character(Vec3 feet, int layer) {
        CharacterDesc d;
        d.radius = layer == 10 ? 0.25f : 0.5f;
        d.height = layer == 10 ? 0.6f : 2.0f;
        // Raises the capsule by half its height, so a character's position is its feet; walk() and
        // the vision cones' eye height count on that.
        d.centre = {0, d.height / 2, 0};
        d.position = feet;
        d.layer = layer;
        return physics.createCharacter(d);
    }

    // One BaseHuman step: probe, horizontal move, gravity when airborne.
    void walk(Walker& w, Vec3 horizontal) {
        Vec3 feet = physics.pose(w.body).position;
        // The sphere reaches 0.15 m below the feet. Only layer 0 is asked, so a character on top
        // of a cube (layer 9) or another character counts as airborne.
        bool grounded = physics.checkSphere(feet + Vec3{0, 0.05f, 0}, 0.2f, layerBit(0));
        if (grounded && w.vy < 0) w.vy = 0;
        physics.moveCharacter(w.body, horizontal);
        if (!grounded) {
            w.vy += -9.81f * kDt;
            physics.moveCharacter(w.body, {0, w.vy, 0});
        }
    }

    void step() {
        ++frame;
        float t = float(frame) * kDt;
        // The target runs round a 6 m circle at 6 * 0.3 = 1.8 m/s, slower than the player's 4 m/s,
        // so the player can catch up with it.
        Vec3 target{6 * std::cos(t * 0.3f), 0, 6 * std::sin(t * 0.3f)};
        Vec3 at = physics.pose(player.body).position;
        walk(player, Vec3{target.x - at.x, 0, target.z - at.z}.normalized() * (4 * kDt));
        physics.raycast(at + Vec3{0, 0.5f, 0}, {std::cos(t), 0, std::sin(t)}, 1.5f, layerBit(9));
        // Read again after the player's move, so the chicks chase where it is now, not where it
        // was.
        Vec3 lead = physics.pose(player.body).position;
        for (Walker& c : chicks) {
            Vec3 offset = lead - physics.pose(c.body).position;
            offset.y = 0;
            float d = offset.magnitude();
            // A chick 5 m away moves 0.1 m this frame, one 2 m away 0.05 m. Within 1 m it stands
            // still, which also keeps a zero distance out of the division, but it still pays for
            // its probe.
            walk(c, d > 1.0f ? offset / d * ((d > 4 ? 6.0f : 3.0f) * kDt) : Vec3{});
        }
        for (std::size_t i = 0; i < guards.size(); ++i) {
            // Four seconds along +z, then four back: at 2.5 m/s a leg is at most 10 m.
            float dir = std::fmod(t, 8.0f) < 4.0f ? 1.0f : -1.0f;
            walk(guards[i], {0, 0, dir * 2.5f * kDt});
            Pose p = physics.pose(guards[i].body);
            // The trigger is its own body and does not follow the guard by itself. It is moved
            // after the guard and before the physics step, so the step sees both at this frame's
            // position.
            physics.setPose(guardTriggers[i], p.position, p.rotation);
        }
        physics.step(kDt);
        benchmark::DoNotOptimize(physics.contacts().size());
    }
};

void BM_LevelFrame(benchmark::State& state) {
    Log::setStderr(false);
    Level level;
    for (int i = 0; i < 120; ++i) level.step();  // cubes settle, chicks bunch up
    for (auto _ : state) level.step();
    state.SetLabel("step + 61 characters (probe, move, gravity) + 1 ray");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// The frame above plus a 91-ray vision cone for each of the 10 guards.
void BM_LevelFrameWithVisionCones(benchmark::State& state) {
    Log::setStderr(false);
    Level level;
    // The same warm-up as BM_LevelFrame, so both start measuring from the same frame and their
    // difference is the cones' cost.
    for (int i = 0; i < 120; ++i) level.step();
    for (auto _ : state) {
        level.step();
        for (const Walker& g : level.guards) {
            Vec3 eye = level.physics.pose(g.body).position + Vec3{0, 1.5f, 0};
            for (int i = 0; i <= 90; ++i) {
                // One-degree steps with both ends included, hence 91 rays: i = 0 is -45 degrees, i
                // = 45 looks straight along +z, i = 90 is +45. The cone keeps to the world's axis
                // whichever way the guard walks.
                float a = (-45.0f + float(i)) * kDeg2Rad;
                benchmark::DoNotOptimize(level.physics.raycast(eye, {std::sin(a), 0, std::cos(a)}, 8.0f, layerBit(0)));
            }
        }
    }
    state.SetLabel("frame + 10 x 91 rays");
}
BENCHMARK(BM_LevelFrameWithVisionCones)->Unit(benchmark::kMicrosecond);

// One vision-cone sweep: 91 rays over 90 degrees, 8 m long, against the static layer.
void BM_VisionConeSweep(benchmark::State& state) {
    Log::setStderr(false);
    Level level;
    // The level is not stepped again after this, so every sweep casts the same rays into the same
    // scene.
    for (int i = 0; i < 60; ++i) level.step();
    Vec3 eye{0, 1.5f, -12};
    for (auto _ : state) {
        for (int i = 0; i <= 90; ++i) {
            float a = (-45.0f + float(i)) * kDeg2Rad;
            benchmark::DoNotOptimize(level.physics.raycast(eye, {std::sin(a), 0, std::cos(a)}, 8.0f, layerBit(0)));
        }
    }
    // Counts rays, not sweeps, so the report also gives rays per second.
    state.SetItemsProcessed(state.iterations() * 91);
}
BENCHMARK(BM_VisionConeSweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
