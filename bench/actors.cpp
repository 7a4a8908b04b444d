// Cost of one frame of a busy level built from the shipped actor templates: a player steered in a
// slow circle, 50 chicks following it, 10 guards patrolling three-point paths, 20 grabbable cubes,
// on a floor with 59 static obstacles. One frame is one World frame with exactly one physics step
// (the fixed step is set to the frame time), so it holds every actor's update (ground probes,
// controller moves, the player's aiming ray, turning), the step, contact delivery, the frame's
// tweens and the skinning of the actors' bodies that a camera over the whole floor sees (their
// limbs swing while they walk). Nothing is drawn. The skinning is counted inside the frame's
// figure (frame() skins after the step); BM_SkinCharacters below is that share alone.
#include <benchmark/benchmark.h>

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
#include "host/scene/World.h"
#include "view/FieldOfView.h"

namespace {

using namespace host;

constexpr double kDt = 1.0 / 60.0;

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
            spawn("templates/chick.json", at)->getComponent<Chick>()->setPlayerTransform(&_player->transform());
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
    // the bodies in view, as the render phase would before drawing.
    void frame() {
        const float t = float(_world.time().time);
        _input->feed().joystick({std::cos(t * 0.6f), std::sin(t * 0.6f)});
        _world.step();
        skin();
    }
    int skin() { return skinned().skinVisible(_camera->cameraData(), _camera->aspect()); }
    SkinnedMeshes& skinned() { return RenderSystem::of(_world).skinnedMeshes(); }
    World& world() { return _world; }

private:
    GameObject* spawn(const char* path, Vec3 at) {
        auto* tmpl = AssetDatabase::load<ObjectTemplate>(path);
        return _world.instantiate(*tmpl, at, Quat::identity());
    }

    World _world;
    Camera* _camera = nullptr;
    InputSystem* _input = nullptr;
    Player* _player = nullptr;
};

void BM_StressActorsFrame(benchmark::State& state) {
    StressLevel level(true);
    for (auto _ : state) level.frame();
    state.SetLabel("1 player, 50 chicks, 10 guards with vision cones, 20 cubes, 60 static boxes; one physics step");
}
BENCHMARK(BM_StressActorsFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the guards' vision cones switched off: the actors and physics alone (the
// cones have their own benchmark, BM_VisionCones10).
void BM_StressActorsFrameWithoutCones(benchmark::State& state) {
    StressLevel level(false);
    for (auto _ : state) level.frame();
    state.SetLabel("as above, vision cones off");
}
BENCHMARK(BM_StressActorsFrameWithoutCones)->Unit(benchmark::kMicrosecond);

// How the frame grows with the crowd: guards 5 to 40 with 50 chicks, chicks 25 to 200 with 10
// guards. Twice the actors should cost at most 2.1 times the frame.
void BM_StressActorsScaling(benchmark::State& state) {
    const int guards = int(state.range(0)), chicks = int(state.range(1));
    StressLevel level(true, guards, chicks);
    for (auto _ : state) level.frame();
    state.counters["actors"] = double(guards + chicks);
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
