/*
 * Places a canvas in its tree and relates it to the screen, and keeps it enlisted with the UI
 * system while it is enabled. The tree queries walk up the transform parents on each call and
 * cache nothing, so they follow a change of parent. The scale factor comes from a CanvasScaler on
 * the same object, fed with the render target's size.
 */
#include "host/ui/Canvas.h"

#include "host/core/Registration.h"
#include "host/graphics/Camera.h"
#include "host/graphics/RenderSystem.h"
#include "host/scene/World.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UISystem.h"

namespace host {

HOST_REGISTER_COMPONENT(Canvas, "Canvas", "Canvas");

void Canvas::forceUpdateCanvases() {
    World* w = World::current();
    if (!w) return;
    w->ui().rebuild(*w);
}

void Canvas::setWorldCamera(Camera* camera) { _worldCamera = camera; }

Camera* Canvas::projectionCamera() const {
    // The canvas's own camera wins over the one drawing now; the result is null when there is
    // neither.
    if (Camera* c = _worldCamera.get()) return c;
    RenderSystem* rs = world().system<RenderSystem>();
    return rs ? rs->drawingCamera() : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // Each canvas found further up replaces the last, so the outermost wins; with none above, this
    // canvas is its own root.
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    return scaler ? scaler->scaleFactorFor(screenSize()) : 1.0f;
}

Vec2 Canvas::screenSize() const {
    PixelSize s = RenderSystem::targetSize(world());
    return {float(s.width), float(s.height)};
}

RectTransform& Canvas::rectTransform() { return RectTransform::of(gameObject()); }

void Canvas::awake() { rectTransform(); }

void Canvas::onEnable() { UISystem::of(world()).enlist(*this); }

void Canvas::onDisable() { world().ui().delist(*this); }

}  // namespace host
