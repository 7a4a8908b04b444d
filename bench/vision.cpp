// Cost of the vision cones' mesh rebuild: ten FieldOfView components (90 degrees, one ray per
// degree, 4 edge iterations, 8 m) in a level of 60 static obstacle boxes, run as whole headless
// frames of a World. The frame without cones is measured too, so the difference is the cones' share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/GameLayers.h"
#include "host/core/Log.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"
#include "view/FieldOfView.h"

namespace {

using namespace host;

constexpr int kObstacleLayer = GameLayers::Obstacle;

struct VisionLevel {
    World world;

    explicit VisionLevel(int coneCount) {
        Log::setStderr(false);
        world.setClock(std::make_unique<FixedStepClock>(1.0 / 60.0));
        world.createScene("Bench");
        GameObject* ground = world.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({50, 1, 50});
        // 60 obstacles: a ring of walls and scattered blocks, turned at random-looking angles.
        for (int i = 0; i < 60; ++i) {
            GameObject* box = world.createObject("Obstacle");
            box->setLayer(kObstacleLayer);
            float a = float(i) * 0.1047f;  // about 2 pi / 60
            float r = i % 2 ? 14.0f : 4.0f + float(i % 5) * 2.0f;
            box->transform().setPosition({r * std::cos(a), 1.0f, r * std::sin(a)});
            box->transform().setRotation(Quat::euler(0, float(i) * 37.0f, 0));
            box->addComponent<BoxCollider>()->setSize({2.0f, 2.0f + float(i % 3), 1.2f});
        }
        for (int i = 0; i < coneCount; ++i) {
            GameObject* watcher = world.createObject("Watcher");
            float a = float(i) * 0.628f;  // about 2 pi / 10
            watcher->transform().setPosition({11.0f * std::cos(a), 0.05f, 11.0f * std::sin(a)});
            watcher->transform().setForward(Vec3{-std::cos(a), 0, -std::sin(a)});
            auto* filter = watcher->addComponent<MeshFilter>();
            watcher->addComponent<MeshRenderer>();
            auto* cone = watcher->addComponent<FieldOfView>();
            cone->_viewRadius = 8.0f;
            cone->_viewAngle = 90.0f;
            cone->_meshResolution = 1.0f;
            cone->_edgeResolveIterations = 4;
            cone->_edgeDstThreshold = 0.5f;
            cone->_obstacleMask = {"Obstacle"};
            cone->_targetMask = {"Player"};
            cone->_viewMeshFilter = filter;
        }
        for (int i = 0; i < 3; ++i) world.step();  // first frames: bodies built, cones started
    }
};

void BM_LevelFrameWithoutCones(benchmark::State& state) {
    VisionLevel level(0);
    for (auto _ : state) level.world.step();
    state.SetLabel("60 obstacles, no cone");
}
BENCHMARK(BM_LevelFrameWithoutCones)->Unit(benchmark::kMicrosecond);

void BM_VisionCones10(benchmark::State& state) {
    VisionLevel level(10);
    for (auto _ : state) level.world.step();
    // How much of each cone the obstacles cut away: outline vertices of all ten meshes (an
    // unobstructed cone has 92).
    std::size_t vertices = 0;
    for (FieldOfView* cone : level.world.findObjectsOfType<FieldOfView>()) vertices += cone->viewMesh().vertexCount();
    state.counters["vertices"] = double(vertices);
    state.SetLabel("frame with 10 cones x (91 rays + 4 per edge), 60 obstacles");
}
BENCHMARK(BM_VisionCones10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
