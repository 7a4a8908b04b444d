/*
 * Flattens the canvases into a list of elements in drawing order, then answers pointer queries
 * from that list. build starts a fresh Walk for each canvas, and visit carries it down the tree,
 * gathering group alpha, raycast blocking and press scale while placing each rect and rebuilding
 * its graphics. Queries run through the list backwards, so what was added last is found first. The
 * returned pointers refer into the list and are good only until the next build.
 */
#include "host/ui/UILayout.h"

#include <algorithm>
#include <cmath>

#include "host/graphics/Camera.h"
#include "host/scene/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Selectable.h"

namespace host {

namespace {
// Needs at least one point, since the first one seeds both corners.
UIRect bounds(const Vec2* points, int n) {
    Vec2 lo = points[0], hi = points[0];
    for (int i = 1; i < n; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A handler may have hidden or destroyed an element since the layout was built.
bool live(const UIElement& e) {
    // hittable was fixed when the layout was built, while the graphic's state is read now.
    const Graphic* g = e.graphic.get();
    return e.hittable && g && g->isActiveAndEnabled();
}
}  // namespace

void UILayout::build(const std::vector<Canvas*>& canvases) {
    _elements.clear();
    for (Canvas* canvas : canvases) {
        Walk walk;
        walk.worldSpace = canvas->renderMode() == RenderMode::WorldSpace;
        if (walk.worldSpace) {
            walk.camera = canvas->projectionCamera();
            // A world-space canvas without a camera cannot be projected and adds no elements.
            if (!walk.camera) continue;
        }
        visit(canvas->transform(), walk);
    }
}

bool UILayout::screenRectOf(Transform& t, const Walk& walk, UIRect& rect, float& pixelsPerUnit) const {
    RectTransform* rt = t.gameObject().getComponent<RectTransform>();
    if (!rt) return false;
    std::array<Vec3, 4> corners = rt->worldCorners();
    Vec2 points[4];
    for (int i = 0; i < 4; ++i) {
        if (walk.worldSpace) {
            Vec3 s = walk.camera->worldToScreenPoint(corners[i]);
            // One corner at or behind the camera rejects the whole rect, as its projection would
            // be meaningless. visit still goes on to the children.
            if (s.z <= 0) return false;
            points[i] = {s.x, s.y};
        } else {
            points[i] = {corners[i].x, corners[i].y};
        }
    }
    rect = bounds(points, 4);
    UIRect local = rt->rect();
    // Measured along the edge rather than taken from the bounds, which grow when the rect is
    // rotated. An edge of 250 pixels for a height of 100 gives 2.5 pixels per unit.
    float side = Vec2::distance(points[0], points[1]);  // the left edge: the rect's height
    if (local.height > 0)
        pixelsPerUnit = side / local.height;
    else if (local.width > 0)
        pixelsPerUnit = Vec2::distance(points[0], points[3]) / local.width;
    else
        pixelsPerUnit = 1;
    return true;
}

// `walk` is a copy, so changes made here reach the subtree but not the siblings.
void UILayout::visit(Transform& t, Walk walk) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (const CanvasGroup* g : go.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested alphas multiply, 0.5 inside 0.5 giving 0.25; a group that ignores its parents
        // starts again from its own values. The component order matters when an object has several
        // groups.
        if (g->ignoreParentGroups()) {
            walk.alpha = g->alpha();
            walk.blocks = g->blocksRaycasts();
        } else {
            walk.alpha *= g->alpha();
            walk.blocks = walk.blocks && g->blocksRaycasts();
        }
    }
    // Comes before the corners are read and before the children are visited, so both work from the
    // placed rect.
    if (auto* rt = go.getComponent<RectTransform>()) rt->place();
    UIRect screen;
    float ppu = 1;
    bool seen = screenRectOf(t, walk, screen, ppu);
    if (seen) {
        // A pressed button shrinks about its centre, with everything drawn inside it.
        const Selectable* sel = go.getComponent<Selectable>();
        if (sel && sel->isActiveAndEnabled() && sel->visualScale() != 1.0f) {
            float k = sel->visualScale();
            Vec2 c = screen.center();
            // Points are drawn at p * scale + offset, and this offset keeps the centre still. With
            // scale 1, centre 100 and k = 0.94, the offset grows by 6 and 100 * 0.94 + 6 is 100
            // again. It must use the scale from before the next line.
            walk.offset = walk.offset + c * (walk.scale * (1.0f - k));
            walk.scale *= k;
        }
        UIRect drawn{screen.x * walk.scale + walk.offset.x, screen.y * walk.scale + walk.offset.y,
                     screen.width * walk.scale, screen.height * walk.scale};
        RectTransform* rt = go.getComponent<RectTransform>();
        for (Graphic* g : go.getComponents<Graphic>()) {
            if (!g->enabled()) continue;
            g->rebuild(rt->rect().size());
            UIElement& e = _elements.emplace_back();
            e.graphic = g;
            e.screen = screen;
            e.drawn = drawn;
            e.pixelsPerUnit = ppu * walk.scale;
            e.alpha = walk.alpha;
            // Hit tests use `screen`, not `drawn`, so a button that shrinks under the pointer does
            // not lose it at its edge.
            e.hittable = g->raycastTarget() && walk.blocks && walk.alpha > 0;
        }
    }
    // Children follow their parent's graphics in the list, so they are drawn over it and hit
    // before it.
    for (std::size_t i = 0; i < t.children().size(); ++i) visit(*t.children()[i], walk);
}

const UIElement* UILayout::hit(Vec2 p) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it)
        if (live(*it) && it->screen.contains(p)) return &*it;
    return nullptr;
}

std::vector<const UIElement*> UILayout::hitAll(Vec2 p) const {
    std::vector<const UIElement*> out;
    // Topmost first, the same order in which hit searches.
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it)
        if (live(*it) && it->screen.contains(p)) out.push_back(&*it);
    return out;
}

}  // namespace host
