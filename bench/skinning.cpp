// Cost of a crowd's walk on its own: chicks from the shipped template walking in place (their game
// code switched off, so nothing steers or moves them), each frame one World frame, in which the
// animators bob and roll the bodies and swing the limbs, then the skinning of every body in a
// camera's view. The crowd sizes show how that share grows with the crowd. The label ends with a
// checksum of every skinned vertex and of the animated bones after the run, so two builds can be
// seen to pose the same bodies to the bit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/Chick.h"
#include "game/WalkAnimation.h"
#include "host/animation/AnimatorController.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/graphics/SkinnedMeshes.h"
#include "host/scene/World.h"
#include "util/AnimatorComponent.h"

namespace {

using namespace host;

constexpr double kDt = 1.0 / 60.0;
constexpr int kFrames = 600;

class WalkingCrowd {
public:
    explicit WalkingCrowd(int chicks) {
        Log::setStderr(false);
        installContentLoader();
        _world.setClock(std::make_unique<FixedStepClock>(kDt));
        _world.time().fixedDeltaTime = float(kDt);
        _world.createScene("Crowd");
        GameObject* eye = _world.createObject("Camera");
        eye->transform().setPosition({0, 42, -26});
        eye->transform().setEulerAngles({55, 0, 0});
        _camera = eye->addComponent<Camera>();
        _camera->setAspect(540.0f / 960.0f);

        auto* tmpl = AssetDatabase::load<ObjectTemplate>("templates/chick.json");
        for (int i = 0; i < chicks; ++i) {
            // Rows of twenty, 0.8 apart, all under the camera.
            const Vec3 at{-7.6f + float(i % 20) * 0.8f, 0, 4.0f - float(i / 20) * 0.8f};
            GameObject* chick = _world.instantiate(*tmpl, at, Quat::identity());
            chick->getComponent<Chick>()->setEnabled(false);
            auto* wrapper = chick->getComponent<Vantor::AnimatorComponent>();
            spreadWalkCycle(wrapper, i);
            setWalking(wrapper, chick->getComponent<AnimatorController>(), true);
        }
        for (int i = 0; i < 30; ++i) frame();  // every walk fully blended in
    }

    // One frame, then the skinning the render phase would do before drawing. Returns the bodies
    // skinned.
    int frame() {
        _world.step();
        return skinned().skinVisible(_camera->cameraData(), _camera->aspect());
    }
    SkinnedMeshes& skinned() { return RenderSystem::of(_world).skinnedMeshes(); }

    // FNV-1a over the skinned vertices and the animated bones' local poses.
    std::string checksum() {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&](const void* data, std::size_t size) {
            const auto* c = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) h = (h ^ c[i]) * 1099511628211ull;
        };
        for (SkinnedMeshRenderer* r : skinned().renderers()) {
            const MeshData& m = r->skinnedMesh();
            mix(m.positions.data(), m.positions.size() * sizeof(Vec3));
            mix(m.normals.data(), m.normals.size() * sizeof(Vec3));
        }
        for (AnimatorController* a : _world.findObjectsOfType<AnimatorController>()) {
            Transform* body = a->body();
            if (!body) continue;
            for (const Transform* t : body->children()) {
                const Quat q = t->localRotation();
                mix(&q, sizeof q);
            }
            const Vec3 p = body->localPosition(), s = body->localScale();
            const Quat q = body->localRotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
            mix(&s, sizeof s);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }

private:
    World _world;
    Camera* _camera = nullptr;
};

void BM_WalkingCrowd(benchmark::State& state) {
    WalkingCrowd crowd(int(state.range(0)));
    int skinned = 0;
    for (auto _ : state) skinned = crowd.frame();
    state.counters["skinned"] = skinned;
    state.SetLabel("chicks walking in place; checksum " + crowd.checksum());
}
BENCHMARK(BM_WalkingCrowd)->ArgName("chicks")->Arg(50)->Arg(200)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
