// Cost of the vision cones' mesh rebuild: ten FieldOfView components (90 degrees, one ray per
// degree, 4 edge iterations, 8 m) in a level of 60 static obstacle boxes, run as whole headless
// frames of a World. The frame without cones is measured too, so the difference is the cones' share.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// The ten cones turning and walking: each frame every watcher turns 3 degrees and steps 5 cm along
// its circle, so every rebuild meets new angles and new obstacles. A fixed number of frames, and
// the label carries an FNV-1a checksum of every outline vertex of every frame, so two builds can be
// shown to draw the same cones to the bit.
void BM_VisionConesTurning(benchmark::State& state) {
    VisionLevel level(10);
    const std::vector<FieldOfView*> cones = level.world.findObjectsOfType<FieldOfView>();
    std::uint64_t h = 1469598103934665603ull;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < cones.size(); ++i) {
            Transform& t = cones[i]->transform();
            const float a = float(i) * 0.628f + float(frame) * 0.00625f;  // 5 cm along a circle of 8 m
            t.setPosition({8.0f * std::cos(a), 0.05f, 8.0f * std::sin(a)});
            t.setRotation(Quat::euler(0, float(i) * 36.0f + float(frame) * 3.0f, 0));
        }
        level.world.step();
        state.PauseTiming();
        for (FieldOfView* cone : cones) {
            const std::vector<Vec3>& p = cone->viewMesh().positions;
            const auto* c = reinterpret_cast<const unsigned char*>(p.data());
            for (std::size_t k = 0; k < p.size() * sizeof(Vec3); ++k) h = (h ^ c[k]) * 1099511628211ull;
        }
        state.ResumeTiming();
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    state.SetLabel("10 cones turning 3 degrees a frame; checksum " + std::string(hex));
}
BENCHMARK(BM_VisionConesTurning)->Iterations(240)->Unit(benchmark::kMicrosecond);

// The yardstick of the cones: the same rays (91 per cone across 90 degrees, 4 more at each edge
// between a hit and a miss or a jump of 0.5 m) cast as plain Bullet rays, each through the
// broadphase and the shapes' general ray test, into a bare collision world holding the same boxes.
struct PlainBulletLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> eyes;
    std::vector<float> yaws;  // degrees, as the cones' transforms give them
    static constexpr int kObstacle = 2, kGround = 4;

    PlainBulletLevel() {
        add({25, 0.5f, 25}, {0, -0.5f, 0}, 0, kGround);
        for (int i = 0; i < 60; ++i) {
            float a = float(i) * 0.1047f;
            float r = i % 2 ? 14.0f : 4.0f + float(i % 5) * 2.0f;
            add({1.0f, (2.0f + float(i % 3)) / 2, 0.6f}, {r * std::cos(a), 1.0f, r * std::sin(a)}, float(i) * 37.0f,
                kObstacle);
        }
        for (int i = 0; i < 10; ++i) {
            float a = float(i) * 0.628f;
            eyes.emplace_back(11.0f * std::cos(a), 0.05f, 11.0f * std::sin(a));
            yaws.push_back(std::atan2(-std::cos(a), -std::sin(a)) * host::kRad2Deg);
        }
        world.updateAabbs();
    }
    void add(btVector3 half, btVector3 at, float yawDegrees, int group) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        btTransform t(btQuaternion(btVector3(0, 1, 0), yawDegrees * host::kDeg2Rad), at);
        object->setWorldTransform(t);
        world.addCollisionObject(object.get(), group, -1);
        objects.push_back(std::move(object));
    }

    struct Cast {
        bool hit;
        float dst;
    };
    Cast cast(const btVector3& eye, float degrees, int& rays) {
        ++rays;
        const float a = degrees * host::kDeg2Rad;
        const btVector3 to = eye + btVector3(std::sin(a), 0, std::cos(a)) * 8.0f;
        btCollisionWorld::ClosestRayResultCallback result(eye, to);
        result.m_collisionFilterMask = kObstacle;
        world.rayTest(eye, to, result);
        return {result.hasHit(), result.hasHit() ? float(result.m_closestHitFraction) * 8.0f : 8.0f};
    }
    int sweep() {
        int rays = 0;
        for (std::size_t c = 0; c < eyes.size(); ++c) {
            const float first = yaws[c] - 45.0f;
            Cast previous{};
            for (int i = 0; i <= 90; ++i) {
                const Cast now = cast(eyes[c], first + float(i), rays);
                if (i > 0 && (previous.hit != now.hit || (now.hit && std::fabs(previous.dst - now.dst) > 0.5f))) {
                    float lo = first + float(i - 1), hi = first + float(i);
                    for (int k = 0; k < 4; ++k) {
                        const float mid = (lo + hi) / 2;
                        const Cast m = cast(eyes[c], mid, rays);
                        (m.hit == previous.hit && std::fabs(previous.dst - m.dst) <= 0.5f ? lo : hi) = mid;
                    }
                }
                previous = now;
            }
        }
        return rays;
    }
};

void BM_PlainBulletRays10Cones(benchmark::State& state) {
    PlainBulletLevel level;
    int rays = 0;
    for (auto _ : state) rays = level.sweep();
    state.counters["rays"] = double(rays);
    state.SetLabel("the cones' rays as plain Bullet ray tests, 61 boxes");
}
BENCHMARK(BM_PlainBulletRays10Cones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
