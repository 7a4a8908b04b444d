/*
 * Gathers a world's listed graphics components into one reused RenderFrame and passes it to the
 * renderer. Components enter and leave the lists through enlist and delist, and buildFrame walks
 * them kind by kind with the collect methods. The camera data has to be in the frame before
 * collectSkinned, which reads it. onRender runs the frame hooks between collecting and drawing,
 * while renderCamera draws without them.
 */
#include "host/graphics/RenderSystem.h"

#include <algorithm>

#include "host/graphics/BlobShadowCaster.h"
#include "host/graphics/Camera.h"
#include "host/graphics/GpuResources.h"
#include "host/graphics/Light.h"
#include "host/graphics/MeshFilter.h"
#include "host/graphics/MeshRenderer.h"
#include "host/graphics/ParticleSystem.h"
#include "host/graphics/RenderSettings.h"
#include "host/graphics/SkinnedMeshRenderer.h"
#include "host/graphics/SkinnedMeshes.h"
#include "host/graphics/TextMesh.h"
#include "host/input/Input.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/render/Image.h"
#include "host/render/NullRenderer.h"
#include "host/render/Renderer.h"
#include "host/scene/World.h"

namespace host {

RenderSystem::RenderSystem() : _skinned(std::make_unique<SkinnedMeshes>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::of(World& world) { return world.render(); }

PixelSize RenderSystem::targetSize(const World& world) {
    const RenderSystem& s = world.render();
    if (s._renderer) return {s._renderer->width(), s._renderer->height()};
    const Screen& screen = Input::of(world).screen();
    return {screen.width, screen.height};
}

void RenderSystem::setRenderer(Renderer* renderer) {
    if (renderer == _renderer) return;
    // Old resources go first, and a new set is bound to the new renderer at the end. A
    // NullRenderer gets one too, so a direct buildFrame still collects meshes for it although
    // onRender skips it.
    if (_resources) _resources->releaseAll();
    _resources.reset();
    _skinned->setRenderer(renderer);
    _renderer = renderer;
    _skipDrawing = !renderer || dynamic_cast<NullRenderer*>(renderer) != nullptr;
    if (renderer) _resources = std::make_unique<GpuResources>(*renderer);
}

// ---- registry --------------------------------------------------------------------------------------

template <> std::vector<Camera*>& RenderSystem::listOf<Camera>() { return _cameras; }
template <> std::vector<MeshRenderer*>& RenderSystem::listOf<MeshRenderer>() { return _renderers; }
template <> std::vector<Light*>& RenderSystem::listOf<Light>() { return _lights; }
template <> std::vector<RenderSettings*>& RenderSystem::listOf<RenderSettings>() { return _settings; }
template <> std::vector<BlobShadowCaster*>& RenderSystem::listOf<BlobShadowCaster>() { return _shadows; }
template <> std::vector<ParticleSystem*>& RenderSystem::listOf<ParticleSystem>() { return _particles; }
template <> std::vector<TextMesh*>& RenderSystem::listOf<TextMesh>() { return _texts; }

template <class T> void RenderSystem::enlist(T& c) {
    auto& list = listOf<T>();
    // Kept in creation order (instance ids grow), so "the first camera" does not depend on the
    // order in which components were last enabled.
    auto at = std::lower_bound(list.begin(), list.end(), &c,
                               [](const T* a, const T* b) { return a->instanceId() < b->instanceId(); });
    // lower_bound stops at the first id that is not smaller. If that entry is the component
    // itself, it is already listed and a second enlist changes nothing.
    if (at == list.end() || *at != &c) list.insert(at, &c);
}

template <class T> void RenderSystem::delist(T& c) {
    auto& list = listOf<T>();
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
}

// The template bodies are in this source file, so they are instantiated here for callers
// elsewhere. A new component type needs a listOf specialization above and a line below.
#define HOST_RENDER_LIST(T)                    \
    template void RenderSystem::enlist<T>(T&); \
    template void RenderSystem::delist<T>(T&);
HOST_RENDER_LIST(Camera)
HOST_RENDER_LIST(MeshRenderer)
HOST_RENDER_LIST(Light)
HOST_RENDER_LIST(RenderSettings)
HOST_RENDER_LIST(BlobShadowCaster)
HOST_RENDER_LIST(ParticleSystem)
HOST_RENDER_LIST(TextMesh)
#undef HOST_RENDER_LIST

Camera* RenderSystem::drawingCamera() const {
    // The strict comparison keeps the earlier camera on a tie: depths 0, 1, 1 pick the second.
    Camera* best = nullptr;
    for (Camera* c : _cameras)
        if (!best || c->depth() > best->depth()) best = c;
    return best;
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* c : _cameras)
        if (c->compareTag("MainCamera")) return c;
    return _cameras.empty() ? nullptr : _cameras.front();
}

int RenderSystem::addFrameHook(FrameHook hook) {
    _hooks.emplace_back(_nextHook, std::move(hook));
    // Ids grow and do not shift on removal, so the ids of the remaining hooks stay valid.
    return _nextHook++;
}

void RenderSystem::removeFrameHook(int id) {
    _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [&](const auto& h) { return h.first == id; }),
                 _hooks.end());
}

// ---- the frame -------------------------------------------------------------------------------------

MeshId RenderSystem::builtinMesh(Primitives::Kind kind) { return _resources ? _resources->builtin(kind) : MeshId{}; }

void RenderSystem::onRender(World& world) {
    // Past this line `_renderer` is not null, since setRenderer turns `_skipDrawing` on for a null
    // one.
    if (_skipDrawing || !_drawing) return;
    buildFrame(world);
    for (std::size_t i = 0; i < _hooks.size(); ++i) _hooks[i].second(world, _frame);
    _renderer->render(_frame);
}

const RenderFrame& RenderSystem::buildFrame(World& world, const Camera* chosen) {
    // The frame object is reused, so a size left by an earlier renderCamera and the previous draws
    // are wiped first. renderCamera therefore sets its size after this call.
    _frame.viewportWidth = 0;
    _frame.viewportHeight = 0;
    _frame.meshes.clear();
    _frame.shadows.clear();
    _frame.particles.clear();
    _frame.overlay.clear();
    // Texts are reused slot by slot (see collectTexts), so their strings keep their storage.
    const Camera* camera = chosen ? chosen : drawingCamera();
    _frame.camera = camera ? camera->cameraData() : CameraData{};
    collectLook();
    collectMeshes();
    collectSkinned(camera);
    collectShadows(world);
    collectParticles();
    collectTexts(camera);
    return _frame;
}

bool RenderSystem::renderCamera(World& world, const Camera& camera, int width, int height, Image& out) {
    // Leaves `out` untouched, unlike a failed read below, which resets it to an empty image.
    if (!_renderer) return false;
    buildFrame(world, &camera);
    _frame.viewportWidth = width;
    _frame.viewportHeight = height;
    _renderer->render(_frame);
    out.rgba.clear();
    if (!_renderer->readPixels(out.rgba, out.width, out.height)) {
        out = Image{};
        return false;
    }
    return true;
}

void RenderSystem::collectLook() {
    SceneLook look = _settings.empty() ? RenderSettings::defaultLook() : _settings.front()->look();
    _frame.sky = look.sky;
    _frame.ambient = look.ambient;
    _frame.fog = look.fog;
    _frame.light = look.light;
    // The look's own light stands until a directional Light replaces it. The first one listed
    // wins, which is the oldest because enlist keeps creation order.
    for (const Light* l : _lights)
        if (l->type() == LightType::Directional) {
            _frame.light = {l->direction(), l->color(), l->intensity()};
            break;
        }
}

void RenderSystem::collectMeshes() {
    if (!_resources) return;
    for (MeshRenderer* r : _renderers) {
        const MeshFilter* filter = r->meshFilter();
        if (!filter) continue;
        MeshId mesh = _resources->meshFor(*filter);
        // Tested before emplace_back, so no draw with an empty mesh id enters the frame.
        if (!mesh) continue;
        const Material& m = r->drawnMaterial();
        MeshDraw& d = _frame.meshes.emplace_back();
        d.mesh = mesh;
        _resources->coarserFor(*filter, d);
        d.model = r->transform().localToWorldMatrix();
        _resources->applyMaterial(m, d);
    }
}

void RenderSystem::collectSkinned(const Camera* camera) {
    if (_skinned->renderers().empty()) return;
    const PixelSize size{_renderer ? _renderer->width() : 1, _renderer ? _renderer->height() : 1};
    // The target size counts just when there is no camera. A missing renderer is taken as 1 by 1,
    // and max avoids dividing by a height of 0.
    const float aspect = camera ? camera->aspect() : float(size.width) / float(std::max(size.height, 1));
    _skinned->skinVisible(_frame.camera, aspect);
    if (_resources) _skinned->collect(*_resources, _frame);
}

void RenderSystem::collectShadows(World& world) {
    if (_shadows.empty()) return;
    // Done once for the whole list before the first place(), and skipped when there are no
    // casters.
    world.physics().sync();
    for (const BlobShadowCaster* s : _shadows)
        if (auto at = s->place(false)) _frame.shadows.push_back({at->position, s->radius(), at->opacity});
}

void RenderSystem::collectParticles() {
    for (const ParticleSystem* p : _particles) p->appendParticles(_frame.particles);
}

void RenderSystem::collectTexts(const Camera* camera) {
    // Counts the slots filled in this frame. With 5 slots left from the last frame and 3 texts
    // now, slots 0 to 2 are overwritten and the final resize drops the other two.
    std::size_t used = 0;
    for (const TextMesh* t : _texts) {
        if (t->text().empty()) continue;
        if (used == _frame.texts.size()) _frame.texts.emplace_back();
        WorldText& w = _frame.texts[used++];
        const Transform& tr = t->transform();
        // A camera-facing text copies the camera's rotation, so such texts lie parallel to the
        // view plane instead of turning towards the camera's position. Without a camera it keeps
        // its own rotation.
        Quat rotation = t->_faceCamera && camera ? camera->transform().rotation() : tr.rotation();
        w.text.assign(t->text());
        w.model = Mat4::trs(tr.position(), rotation, tr.lossyScale());
        w.height = t->height();
        w.color = t->color();
        w.centred = t->_centred;
        w.bold = t->_bold;
    }
    _frame.texts.resize(used);
}

void RenderSystem::onObjectDestroyed(World&, Object& object) {
    // Comes before the `_resources` test because skinned renderers are tracked even when no
    // renderer is set.
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&object)) _skinned->forget(*skinned);
    if (!_resources) return;
    if (auto* filter = dynamic_cast<MeshFilter*>(&object)) _resources->forget(*filter);
}

void RenderSystem::onShutdown(World&) {
    // `_resources` itself stays, so a later switch in setRenderer calls releaseAll on it a second
    // time.
    if (_resources) _resources->releaseAll();
    _skinned->releaseAll();
}

}  // namespace host
