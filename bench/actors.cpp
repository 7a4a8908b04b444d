// Cost of one frame of a busy level built from the shipped actor templates: a player steered in a
// slow circle, 50 chicks following it, 10 guards patrolling three-point paths, 20 grabbable cubes,
// on a floor with 59 static obstacles. One frame is one World frame with exactly one physics step
// (the fixed step is set to the frame time), so it holds every actor's update (ground probes,
// controller moves, the player's aiming ray, turning), the step, contact delivery, the frame's
// tweens and the skinning of the actors' bodies that a camera over the whole floor sees (their
// limbs swing while they walk). Nothing is drawn. The skinning is counted inside the frame's
// figure (frame() skins after the step); BM_SkinCharacters below is that share alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Dispatcher.h"
#include "game/Chick.h"
#include "game/GameLayers.h"
#include "game/Player.h"
#include "host/animation/AnimatorController.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/graphics/SkinnedMeshes.h"
#include "host/input/InputSystem.h"
#include "host/input/JoystickInput.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"
#include "view/FieldOfView.h"

namespace {

using namespace host;

constexpr double kDt = 1.0 / 60.0;
// The stick turns at 0.6 rad/s, so 630 frames are one turn of the player's circle (10.5 s). Every
// stress run measures exactly these frames after the same warm-up: left to choose its own count,
// the benchmark library runs a cheap crowd for more game time than a dear one, and a crowd's cost
// depends on the moment (how many chicks walk, how tight they bunch), so the runs being compared
// would not show the same frames.
constexpr int kMeasuredFrames = 630;

class StressLevel {
public:
    explicit StressLevel(bool visionCones, int guards = 10, int chicks = 50) {
        Log::setStderr(false);
        installContentLoader();
        _world.setClock(std::make_unique<FixedStepClock>(kDt));
        _world.time().fixedDeltaTime = float(kDt);
        _input = &InputSystem::install(_world);
        _world.createScene("Stress");
        _world.createObject("Dispatcher")->addComponent<Vantor::Dispatcher>();

        GameObject* ground = _world.createObject("Ground");
        ground->setLayer(GameLayers::Ground);
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({60, 1, 60});
        // 59 obstacles: an outer ring of walls and scattered blocks inside it.
        for (int i = 0; i < 59; ++i) {
            GameObject* block = _world.createObject("Obstacle");
            block->setLayer(GameLayers::Obstacle);
            const float a = float(i) * 0.106f;  // about 2 pi / 59
            const float r = i % 2 ? 24.0f : 10.0f + float(i % 5) * 2.5f;
            block->transform().setPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
            block->transform().setRotation(Quat::euler(0, float(i) * 37.0f, 0));
            block->addComponent<BoxCollider>()->setSize({2.0f, 1.0f + float(i % 3) * 0.5f, 1.2f});
        }

        // High over the floor, so every actor is in view and every walking body is skinned.
        GameObject* eye = _world.createObject("Camera");
        eye->transform().setPosition({0, 42, -26});
        eye->transform().setEulerAngles({55, 0, 0});
        _camera = eye->addComponent<Camera>();
        _camera->setAspect(540.0f / 960.0f);

        auto* joystickObject = _world.createObject("Joystick");
        JoystickInput* joystick = joystickObject->addComponent<JoystickInput>();
        _player = spawn("templates/player.json", {0, 0, 0})->getComponent<Player>();
        _player->setDynamicJoystick(joystick);
        for (int i = 0; i < chicks; ++i) {
            Vec3 at{-3.5f + float(i % 10) * 0.8f, 0, -4.0f - float(i / 10) * 0.8f};
            GameObject* chick = spawn("templates/chick.json", at);
            chick->getComponent<Chick>()->setPlayerTransform(&_player->transform());
            _chicks.push_back(&chick->transform());
        }
        for (int i = 0; i < guards; ++i) {
            // Rows of ten, one behind the other beyond the chicks.
            const Vec3 at{-18.0f + float(i % 10) * 4.0f, 0, 16.0f + float(i / 10) * 3.5f};
            GameObject* patrol = spawn("templates/guard.json", at);
            Transform* path = patrol->transform().find("Path");
            for (int p = 0; p < path->childCount(); ++p)
                path->getChild(p)->setLocalPosition({0, 0, -3.0f + 3.0f * float(p)});
            if (!visionCones)
                for (FieldOfView* cone : patrol->getComponentsInChildren<FieldOfView>()) cone->setEnabled(false);
        }
        for (int i = 0; i < 20; ++i)
            spawn("templates/cube.json", {-6.0f + float(i % 5) * 3.0f, 0.4f, 3.0f + float(i / 5) * 3.0f});
        for (int i = 0; i < 120; ++i) frame();  // chicks pop up and bunch, cubes settle
    }

    // Steers the stick slowly round (a circle of about 6 units), then runs one frame and skins
    // the bodies in view, as the render phase would before drawing. Returns the bodies skinned.
    int frame() {
        const float t = float(_world.time().time);
        _input->feed().joystick({std::cos(t * 0.6f), std::sin(t * 0.6f)});
        _world.step();
        return skin();
    }
    int skin() { return skinned().skinVisible(_camera->cameraData(), _camera->aspect()); }
    SkinnedMeshes& skinned() { return RenderSystem::of(_world).skinnedMeshes(); }
    World& world() { return _world; }
    const std::vector<Transform*>& chicks() const { return _chicks; }

private:
    GameObject* spawn(const char* path, Vec3 at) {
        auto* tmpl = AssetDatabase::load<ObjectTemplate>(path);
        return _world.instantiate(*tmpl, at, Quat::identity());
    }

    World _world;
    Camera* _camera = nullptr;
    InputSystem* _input = nullptr;
    Player* _player = nullptr;
    std::vector<Transform*> _chicks;
};

// What the frames of a scaling run did, per frame: whether a bigger crowd behaves differently
// (more chicks walking, a denser crowd) or some cost grows faster than the crowd.
class CrowdCounters {
public:
    explicit CrowdCounters(StressLevel& level) : _level(level) {
        for (Transform* t : level.chicks()) _last.push_back(t->position());
    }
    // After each frame: cheap reads only, since they run inside the timed loop.
    void add(int skinned) {
        ++_frames;
        _skinned += skinned;
        const auto& chicks = _level.chicks();
        for (std::size_t i = 0; i < chicks.size(); ++i) {
            const Vec3 p = chicks[i]->position();
            const Vec3 d = p - _last[i];
            if (d.x * d.x + d.z * d.z > 1e-8f) ++_walking;  // moved more than 0.1 mm
            _last[i] = p;
        }
        PhysicsWorld& physics = PhysicsSystem::of(_level.world()).physics();
        const StepStats stats = physics.stepStats();
        _pairs += double(stats.broadphasePairs);
        _manifolds += double(stats.manifolds);
        _touching += double(stats.touchingPairs);
        _events += double(physics.contacts().size());
    }
    void report(benchmark::State& state) const {
        const double n = std::max(_frames, 1.0);
        state.counters["skinned"] = _skinned / n;
        state.counters["walking"] = _walking / n;
        state.counters["pairs"] = _pairs / n;
        state.counters["manifolds"] = _manifolds / n;
        state.counters["touching"] = _touching / n;
        state.counters["events"] = _events / n;
        state.counters["neighbours"] = neighbours();
    }

private:
    // Chicks within 1 m of a chick at the end, on average: how dense the crowd is.
    double neighbours() const {
        const auto& chicks = _level.chicks();
        double close = 0;
        for (std::size_t i = 0; i < chicks.size(); ++i)
            for (std::size_t j = 0; j < chicks.size(); ++j)
                if (i != j && (chicks[i]->position() - chicks[j]->position()).sqrMagnitude() < 1.0f) ++close;
        return chicks.empty() ? 0 : close / double(chicks.size());
    }

    StressLevel& _level;
    std::vector<Vec3> _last;
    double _frames = 0, _skinned = 0, _walking = 0, _pairs = 0, _manifolds = 0, _touching = 0, _events = 0;
};

void BM_StressActorsFrame(benchmark::State& state) {
    StressLevel level(true);
    for (auto _ : state) level.frame();
    state.SetLabel("1 player, 50 chicks, 10 guards with vision cones, 20 cubes, 60 static boxes; one physics step");
}
BENCHMARK(BM_StressActorsFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// The same frame with the guards' vision cones switched off: the actors and physics alone (the
// cones have their own benchmark, BM_VisionCones10).
void BM_StressActorsFrameWithoutCones(benchmark::State& state) {
    StressLevel level(false);
    for (auto _ : state) level.frame();
    state.SetLabel("as above, vision cones off");
}
BENCHMARK(BM_StressActorsFrameWithoutCones)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// How the frame grows with the crowd: guards 5 to 40 with 50 chicks, chicks 25 to 200 with 10
// guards. Twice the actors should cost at most 2.1 times the frame. The counters are per frame:
// bodies skinned, chicks walking, broadphase pairs, contact manifolds, touching pairs and contact
// events, and (at the end) the chicks within 1 m of a chick.
void BM_StressActorsScaling(benchmark::State& state) {
    const int guards = int(state.range(0)), chicks = int(state.range(1));
    StressLevel level(true, guards, chicks);
    CrowdCounters counters(level);
    for (auto _ : state) counters.add(level.frame());
    state.counters["actors"] = double(guards + chicks);
    counters.report(state);
}
BENCHMARK(BM_StressActorsScaling)
    ->ArgNames({"guards", "chicks"})
    ->Args({5, 50})
    ->Args({10, 50})
    ->Args({20, 50})
    ->Args({40, 50})
    ->Args({10, 25})
    ->Args({10, 100})
    ->Args({10, 200})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Skinning alone, for the stress scene's bodies: every limb bone turned to the other of two walk
// poses, then every body in view skinned (each frame of a walk changes every limb's pose).
void BM_SkinCharacters(benchmark::State& state) {
    StressLevel level(false);
    std::vector<std::pair<Transform*, Quat>> limbs;
    for (AnimatorController* a : level.world().findObjectsOfType<AnimatorController>())
        for (const LimbSwing& l : a->limbs())
            if (Transform* bone = a->transform().find(l.path))
                limbs.emplace_back(bone, Quat::angleAxis(l.degrees, l.axis));
    int bodies = 0, vertices = 0;
    for (SkinnedMeshRenderer* r : level.skinned().renderers()) {
        ++bodies;
        vertices += int(r->sharedMesh() ? r->sharedMesh()->vertexCount() : 0);
    }
    bool forward = false;
    int skinned = 0;
    for (auto _ : state) {
        forward = !forward;
        for (auto& [bone, swing] : limbs) bone->setLocalRotation(forward ? swing : swing.inverse());
        skinned = level.skin();
    }
    state.counters["bodies"] = bodies;
    state.counters["skinned"] = skinned;
    state.counters["vertices"] = vertices;
    state.SetLabel("1 player, 50 chicks, 10 guards: every limb moved, every body in view skinned");
}
BENCHMARK(BM_SkinCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
