// The World's rendering: keeps the enabled graphics components of active objects, and in the
// render phase collects them into one RenderFrame (the drawing camera, sky, light, fog, meshes,
// blob shadows, particles, world texts), lets frame hooks add to it (the UI overlay), and hands it
// to the Renderer. With no renderer, a NullRenderer, or drawing switched off, nothing is collected.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/render/RenderFrame.h"
#include "host/scene/WorldSystem.h"

namespace host {

class BlobShadowCaster;
class Camera;
class GpuResources;
class Light;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class RenderSettings;
class SkinnedMeshes;
struct Image;
class TextMesh;

struct PixelSize {
    int width = 0;
    int height = 0;
};

class RenderSystem final : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The world's render system (installed with the World, without a renderer).
    static RenderSystem& of(World& world);
    // What the world's cameras draw into: the renderer's size, else the input screen's.
    static PixelSize targetSize(const World& world);

    // Not owned. Frees what this system created on the previous renderer, which must still be
    // alive; call setRenderer(nullptr) before destroying a renderer that a world still uses.
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return _renderer; }
    // Off: frames are neither collected nor drawn (a headless run that only needs its last frame).
    void setDrawing(bool on) { _drawing = on; }
    bool drawing() const { return _drawing; }

    // Enabled cameras in creation order; the drawing one has the highest depth (the first of
    // equals); the main one is tagged "MainCamera", else the first.
    const std::vector<Camera*>& cameras() const { return _cameras; }
    Camera* drawingCamera() const;
    Camera* mainCamera() const;

    // Collects the frame now, whatever the renderer, and returns it (valid until the next call).
    // From `camera` when given, else from the drawing camera.
    const RenderFrame& buildFrame(World& world, const Camera* camera = nullptr);
    // Draws one frame from `camera` at width x height pixels (without the UI overlay) and reads it
    // into `out`. False without a renderer. The renderer's last frame is then this one.
    bool renderCamera(World& world, const Camera& camera, int width, int height, Image& out);
    const RenderFrame& frame() const { return _frame; }

    // Called with every collected frame before it is drawn, in the order added.
    using FrameHook = std::function<void(World&, RenderFrame&)>;
    int addFrameHook(FrameHook hook);
    void removeFrameHook(int id);

    // The skinned renderers, skinned and drawn with the frame's meshes.
    SkinnedMeshes& skinnedMeshes() { return *_skinned; }

    // Components join while enabled on an active object (their onEnable / onDisable).
    template <class T> void enlist(T& component);
    template <class T> void delist(T& component);

    void onRender(World& world) override;
    void onObjectDestroyed(World& world, Object& object) override;
    void onShutdown(World& world) override;

private:
    template <class T> std::vector<T*>& listOf();
    void collectLook();
    void collectMeshes();
    void collectSkinned(const Camera* camera);
    void collectShadows(World& world);
    void collectParticles();
    void collectTexts(const Camera* camera);

    Renderer* _renderer = nullptr;
    bool _skipDrawing = true;  // no renderer, or one that draws nothing
    bool _drawing = true;
    std::unique_ptr<GpuResources> _resources;
    std::unique_ptr<SkinnedMeshes> _skinned;
    RenderFrame _frame;
    std::vector<std::pair<int, FrameHook>> _hooks;
    int _nextHook = 1;

    std::vector<Camera*> _cameras;
    std::vector<MeshRenderer*> _renderers;
    std::vector<Light*> _lights;
    std::vector<RenderSettings*> _settings;
    std::vector<BlobShadowCaster*> _shadows;
    std::vector<ParticleSystem*> _particles;
    std::vector<TextMesh*> _texts;
};

}  // namespace host
