// Rendering cost of one frame of a level-sized scene at the game's portrait 540 x 960, headless
// through the offscreen GL driver: about 60 boxes, 10 capsule guards whose vision fans are rebuilt
// every frame, 50 chicks with blob shadows, the ground, a label and physics for the shadows.
#include <benchmark/benchmark.h>

// The bare yardstick frame calls GL itself.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/graphics/BlobShadowCaster.h"
#include "host/graphics/Camera.h"
#include "host/graphics/Light.h"
#include "host/graphics/Material.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/TextMesh.h"
#include "host/physics/components/Collider.h"
#include "host/render/GLRenderer.h"
#include "host/render/Renderer.h"
#include "host/scene/World.h"
#include "host/window/Window.h"

namespace {

using namespace host;

// Sweeps its fan a little every frame, so the mesh really changes and is uploaded each time.
class SweepingFan : public Behaviour {
public:
    MeshFilter* filter = nullptr;

protected:
    void lateUpdate() override {
        _phase += 0.05f;
        _rim.clear();
        for (int i = 0; i <= 60; ++i) {
            float a = (-35.0f + 70.0f * static_cast<float>(i) / 60.0f) * kDeg2Rad;
            float reach = 3.5f + 0.5f * std::sin(_phase + static_cast<float>(i) * 0.2f);
            _rim.push_back({std::sin(a) * reach, 0, std::cos(a) * reach});
        }
        Primitives::fan({}, _rim, filter->editMesh());
        filter->editMesh().recalculateNormals();
    }

private:
    float _phase = 0;
    std::vector<Vec3> _rim;
};

class LevelScene {
public:
    explicit LevelScene(Renderer& renderer) {
        world.createScene("Bench");
        RenderSystem::of(world).setRenderer(&renderer);
        GameObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 14, -13});
        cam->transform().setEulerAngles({45, 0, 0});
        cam->addComponent<Camera>()->setFieldOfView(60);
        world.createObject("Sun")->addComponent<Light>()->transform().setEulerAngles({50, -30, 0});

        GameObject* ground = drawn("Ground", "Plane", color(0.64f, 0.88f, 0.66f), {0, 0, 0}, {2, 1, 2.4f});
        ground->addComponent<BoxCollider>()->setSize({10, 0.02f, 10});
        for (int i = 0; i < 60; ++i) {
            float x = static_cast<float>(i % 10) * 1.8f - 8.1f, z = static_cast<float>(i / 10) * 3.2f - 6.0f;
            GameObject* box = drawn("Box", "Cube", color(1.0f, 0.6f + 0.05f * static_cast<float>(i % 5), 0.45f),
                                    {x, 0.5f, z}, Vec3::one());
            box->addComponent<BoxCollider>();
        }
        for (int i = 0; i < 10; ++i) {
            Vec3 at{static_cast<float>(i) * 1.7f - 7.6f, 0.8f, 3.5f};
            drawn("Guard", "Capsule", color(1.0f, 0.45f, 0.55f), at, Vec3::one() * 0.8f)
                ->addComponent<BlobShadowCaster>();
            GameObject* fan = drawn("Fan", "", color(1.0f, 0.95f, 0.45f, 0.45f), {at.x, 0.02f, at.z}, Vec3::one());
            fan->addComponent<SweepingFan>()->filter = fan->getComponent<MeshFilter>();
        }
        for (int i = 0; i < 50; ++i) {
            Vec3 at{static_cast<float>(i % 10) * 0.9f - 4.0f, 0.2f, static_cast<float>(i / 10) * 0.8f - 9.0f};
            drawn("Chick", "Sphere", color(1.0f, 0.88f, 0.4f), at, Vec3::one() * 0.35f)
                ->addComponent<BlobShadowCaster>()
                ->setRadius(0.25f);
        }
        GameObject* label = world.createObject("Label");
        label->transform().setPosition({0, 2, 8});
        auto* text = label->addComponent<TextMesh>();
        text->setText("12/20");
        text->_faceCamera = true;
    }
    ~LevelScene() {
        world.quit();
        RenderSystem::of(world).setRenderer(nullptr);
    }

    World world;

private:
    Material* color(float r, float g, float b, float a = 1.0f) {
        _materials.push_back(std::make_unique<Material>());
        _materials.back()->setColor({r, g, b, a});
        return _materials.back().get();
    }
    GameObject* drawn(const char* name, const char* mesh, Material* m, Vec3 at, Vec3 scale) {
        GameObject* go = world.createObject(name);
        go->transform().setPosition(at);
        go->transform().setLocalScale(scale);
        go->addComponent<MeshFilter>()->setBuiltinMesh(mesh);
        go->addComponent<MeshRenderer>()->setSharedMaterial(m);
        return go;
    }
    std::vector<std::unique_ptr<Material>> _materials;
};

Window* benchWindow() {
    static std::unique_ptr<Window> window = [] {
        Log::setStderr(false);
        auto w = std::make_unique<Window>();
        WindowConfig config;
        config.headless = true;
        return w->create(config) ? std::move(w) : nullptr;
    }();
    return window.get();
}

// One whole frame (hooks, collection, fan uploads, drawing) finished on the GPU: reading the
// frame back waits for it, and costs about a millisecond of its own for 2 MB.
void BM_RenderLevelFrame(benchmark::State& state) {
    Window* window = benchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context for headless rendering");
        return;
    }
    LevelScene scene(*window->renderer());
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    for (auto _ : state) {
        scene.world.step();
        window->renderer()->readPixels(pixels, w, h);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["draws"] = static_cast<double>(window->renderer()->stats().drawCalls);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond);

// The frame a player sees: drawn, copied onto the window and swapped, with no pixel readback. The
// wait for the driver to finish keeps the figure the whole frame's wall time rather than only
// the part the CPU spends before the software rasteriser's threads take over.
void presentFrames(benchmark::State& state, RenderQuality quality) {
    Window* window = benchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context for headless rendering");
        return;
    }
    auto* renderer = static_cast<GLRenderer*>(window->renderer());
    renderer->setPresentToWindow(true);
    renderer->setQuality(quality);
    LevelScene scene(*renderer);
    for (auto _ : state) {
        scene.world.step();
        window->swap();
        renderer->finish();
    }
    state.counters["draws"] = static_cast<double>(renderer->stats().drawCalls);
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
    state.counters["samples"] = renderer->samples();
    state.SetLabel(renderer->qualityName());
    renderer->setPresentToWindow(false);
    renderer->setQuality(RenderQuality::Auto);
}

// At the tier the renderer chooses for the driver.
void BM_PresentLevelFrame(benchmark::State& state) { presentFrames(state, RenderQuality::Auto); }
BENCHMARK(BM_PresentLevelFrame)->Unit(benchmark::kMillisecond);

// The full look (4x multisampling, per-pixel lighting) whatever the driver.
void BM_PresentLevelFrameHigh(benchmark::State& state) { presentFrames(state, RenderQuality::High); }
BENCHMARK(BM_PresentLevelFrameHigh)->Unit(benchmark::kMillisecond);

// The yardstick of the two above: the cheapest frame the driver can show at the same size, a
// clear of the window and a swap, waited for like ours.
void BM_BareClearPresentFrame(benchmark::State& state) {
    Window* window = benchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context for headless rendering");
        return;
    }
    float shade = 0;
    for (auto _ : state) {
        shade = shade > 1 ? 0 : shade + 0.01f;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window->renderer()->width(), window->renderer()->height());
        glClearColor(shade, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window->swap();
        glFinish();
    }
}
BENCHMARK(BM_BareClearPresentFrame)->Unit(benchmark::kMillisecond);

// Only the CPU side: gathering the components into the RenderFrame (with the fan uploads skipped).
void BM_CollectLevelFrame(benchmark::State& state) {
    Window* window = benchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context for headless rendering");
        return;
    }
    LevelScene scene(*window->renderer());
    scene.world.step();
    RenderSystem& system = RenderSystem::of(scene.world);
    for (auto _ : state) benchmark::DoNotOptimize(system.buildFrame(scene.world).meshes.data());
}
BENCHMARK(BM_CollectLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
