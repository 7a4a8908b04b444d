/*
 * Turns the enlisted canvases into one ordered layout and feeds it to two consumers. At frame
 * begin the layout is built and the pointer router reads it; at render the frame hook builds it
 * again and the active graphics append their overlay items. Both go through rebuild, which sorts
 * the root canvases before placing them, and the raycasts answer from whichever layout was built
 * last. The hook captures this object, so onShutdown has to remove it.
 */
#include "host/ui/UISystem.h"

#include <algorithm>

#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

namespace host {

UISystem::UISystem(RenderSystem& render) {
    _frameHook = render.addFrameHook([this](World& w, RenderFrame& frame) { buildOverlay(w, frame.overlay); });
}

UISystem& UISystem::of(World& world) { return world.ui(); }

UISystem* UISystem::current() {
    World* w = World::current();
    return w ? &w->ui() : nullptr;
}

void UISystem::enlist(Canvas& canvas) {
    if (std::find(_enlisted.begin(), _enlisted.end(), &canvas) == _enlisted.end()) _enlisted.push_back(&canvas);
}

void UISystem::delist(Canvas& canvas) {
    std::erase(_enlisted, &canvas);
    // Dropped from the draw order too, so no pointer to the canvas lingers there until the next
    // sort.
    std::erase(_ordered, &canvas);
}

namespace {

// Sibling indices from the root down, after the root's creation order.
std::vector<std::int64_t> hierarchyKey(const Transform& t) {
    // Collected leaf to root, then reversed: sibling index 2 under a root with instance id 7 gives
    // {7, 2}. Keys compare lexicographically, so a parent sorts before its descendants.
    std::vector<std::int64_t> key;
    const Transform* at = &t;
    for (; at->parent(); at = at->parent()) key.push_back(at->siblingIndex());
    key.push_back(at->gameObject().instanceId());
    std::reverse(key.begin(), key.end());
    return key;
}

// Without a projection camera the distance is 0, which sorts the canvas after the farther
// world-space ones.
float distanceToCamera(const Canvas& c) {
    const Camera* camera = c.projectionCamera();
    return camera ? Vec3::distance(camera->transform().position(), c.transform().position()) : 0.0f;
}

}  // namespace

void UISystem::orderCanvases() {
    struct Entry {
        Canvas* canvas;
        bool world;
        float distance;
        std::vector<std::int64_t> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : _enlisted) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        bool world = c->renderMode() == RenderMode::WorldSpace;
        entries.push_back({c, world, world ? distanceToCamera(*c) : 0.0f, hierarchyKey(c->transform())});
    }
    // World-space canvases at distances 9 and 4 draw in that order, before the screen-space ones;
    // only equal distances fall through to sorting order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.world != b.world) return a.world;
        if (a.world && a.distance != b.distance) return a.distance > b.distance;
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.key < b.key;
    });
    _ordered.clear();
    for (const Entry& e : entries) _ordered.push_back(e.canvas);
}

void UISystem::rebuild(World&) {
    orderCanvases();
    _layout.build(_ordered);
}

void UISystem::buildOverlay(World& world, std::vector<OverlayItem>& out) {
    rebuild(world);
    _textures.collect();
    Renderer* renderer = world.render().renderer();
    PixelSize screen = RenderSystem::targetSize(world);
    GraphicDraw d;
    d.screenHeight = float(screen.height);
    if (renderer) d.texture = [&](const Sprite& s) { return _textures.get(renderer, s); };
    for (const UIElement& e : _layout.elements()) {
        const Graphic* g = e.graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        // The press-scaled rect is for drawing only; hits use the unscaled one, so a shrinking
        // button does not slip from under the pointer.
        d.screen = e.drawn;
        d.pixelsPerUnit = e.pixelsPerUnit;
        d.alpha = e.alpha;
        g->draw(d, out);
    }
}

GameObject* UISystem::raycast(Vec2 screenPoint) const {
    const UIElement* e = _layout.hit(screenPoint);
    return e ? &e->graphic->gameObject() : nullptr;
}

std::vector<GameObject*> UISystem::raycastAll(Vec2 screenPoint) const {
    std::vector<GameObject*> out;
    for (const UIElement* e : _layout.hitAll(screenPoint)) out.push_back(&e->graphic->gameObject());
    return out;
}

void UISystem::onFrameBegin(World& world) {
    rebuild(world);
    _router.route(Input::of(world), _layout);
}

void UISystem::onShutdown(World& world) {
    world.render().removeFrameHook(_frameHook);
    _textures.releaseAll();
    _router.clear();
}

}  // namespace host
