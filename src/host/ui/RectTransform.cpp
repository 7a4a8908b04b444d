/*
 * Computes a UI element's rectangle from its anchors, pivot and size delta, and keeps the
 * Transform beside it in step. place() moves the local position when the anchor point moved, then
 * reads the anchored position back from the Transform, so moves made from outside are picked up.
 * The setters settle through place(), change a value and write back with moveTo(), which relies on
 * the stored last anchor point being current. A rect driven by a root canvas goes through
 * placeDrivenRoot() instead, and moveTo() leaves it alone.
 */
#include "host/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "host/core/Registration.h"
#include "host/ui/Canvas.h"

namespace host {

HOST_REGISTER_COMPONENT(RectTransform, "RectTransform", "RectTransform");

namespace {
Vec2 xy(Vec3 v) { return {v.x, v.y}; }
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform& RectTransform::of(GameObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return *rt;
    return *object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

bool RectTransform::drivenByCanvas() const {
    const Canvas* c = gameObject().getComponent<Canvas>();
    return c && c->renderMode() == RenderMode::ScreenSpaceOverlay && c->isRootCanvas();
}

// ---- geometry --------------------------------------------------------------------------------------

UIRect RectTransform::parentRectValue() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : UIRect{};
}

// The result is relative to the pivot. For a parent of 800 x 600, anchors (0,0) to (1,1), size
// delta (-20,-40) and a centred pivot, the size is 780 x 560 and the corner (-390,-280).
UIRect RectTransform::rectIn(const UIRect& parent) const {
    Vec2 size = mul(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// For an 800 x 600 parent with a centred pivot, min is (-400,-300); both anchors at (1,1) give
// fraction (1,1) and the point (400,300).
Vec2 RectTransform::anchorPoint(const UIRect& parent) const {
    Vec2 fraction = _anchorMin + mul(_anchorMax - _anchorMin, _pivot);
    return parent.min() + mul(parent.size(), fraction);
}

UIRect RectTransform::rect() const {
    if (drivenByCanvas()) {
        const Canvas& c = *gameObject().getComponent<Canvas>();
        // A 1920 x 1080 screen at factor 2 gives 960 x 540 canvas units. The lower bound keeps a
        // zero factor from dividing by zero.
        Vec2 size = c.screenSize() / std::max(c.scaleFactor(), 1e-6f);
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    return rectIn(parentRectValue());
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    // World positions depend on every rect above: bring the chain in step from the top down.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* at = this; at; at = at->parentRect()) chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->place();
    UIRect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0}), t.transformPoint({r.x + r.width, r.y, 0})};
}

// ---- keeping the Transform in step ---------------------------------------------------------------

void RectTransform::placeDrivenRoot() const {
    const Canvas& c = *gameObject().getComponent<Canvas>();
    Vec2 screen = c.screenSize();
    Transform& t = transform();
    float f = std::max(c.scaleFactor(), 1e-6f);
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    // A parent scale near zero is treated as 1 so the division stays finite.
    auto safe = [](float v) { return std::fabs(v) > 1e-6f ? v : 1.0f; };
    t.setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    t.setRotation(Quat::identity());
    // Dividing out the parent's scale makes the world scale equal the factor: factor 3 under a
    // parent scaled by 2 gives local 1.5.
    t.setLocalScale({f / safe(parentScale.x), f / safe(parentScale.y), f / safe(parentScale.z)});
    _anchoredPosition = {};
    _placed = true;
    _lastParent = t.parent();
}

void RectTransform::place() const {
    if (drivenByCanvas()) {
        placeDrivenRoot();
        return;
    }
    Transform& t = transform();
    Vec2 point = anchorPoint(parentRectValue());
    Vec3 local = t.localPosition();
    if (!_placed) {
        // Under a parent rect the authored anchored position places the element. Without one (a
        // world-space canvas, a rect under a plain object) both name the local position, and the
        // Transform's, set by the scene, is kept.
        if (parentRect()) {
            local.x = point.x + _anchoredPosition.x;
            local.y = point.y + _anchoredPosition.y;
            t.setLocalPosition(local);
        }
        _placed = true;
    } else if (_lastParent == t.parent() && !(point == _lastAnchorPoint)) {
        // Same parent, moved anchor point: follow it. After a re-parent the Transform already
        // holds the pose its new parent should see.
        local.x += point.x - _lastAnchorPoint.x;
        local.y += point.y - _lastAnchorPoint.y;
        t.setLocalPosition(local);
    }
    _lastAnchorPoint = point;
    _lastParent = t.parent();
    // Anchor point 400 and local x 350 give -50. When the point moves to 500, local x has become
    // 450 above and the result is still -50.
    _anchoredPosition = xy(t.localPosition()) - point;
}

void RectTransform::moveTo(Vec2 anchored) const {
    if (drivenByCanvas()) return;
    Transform& t = transform();
    Vec3 local = t.localPosition();
    local.x = _lastAnchorPoint.x + anchored.x;
    local.y = _lastAnchorPoint.y + anchored.y;
    t.setLocalPosition(local);
    _anchoredPosition = anchored;
}

Vec2 RectTransform::anchoredPosition() const {
    place();
    return _anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    place();
    moveTo(p);
}

// Changing the anchoring keeps the anchored position: settle, change, then place again.
template <class F> void RectTransform::reanchor(F&& change) {
    Vec2 anchored = anchoredPosition();
    change();
    // Refreshed here so that moveTo() measures from the new anchor point and the next place() sees
    // no change to follow.
    _lastAnchorPoint = anchorPoint(parentRectValue());
    moveTo(anchored);
}

void RectTransform::setAnchorMin(Vec2 v) {
    reanchor([&] { _anchorMin = v; });
}
void RectTransform::setAnchorMax(Vec2 v) {
    reanchor([&] { _anchorMax = v; });
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    reanchor([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::setPivot(Vec2 v) {
    reanchor([&] { _pivot = v; });
}
void RectTransform::setSizeDelta(Vec2 v) {
    reanchor([&] { _sizeDelta = v; });
}

void RectTransform::setSize(Vec2 size) {
    // A parent width of 800 with anchors 0.25 to 0.75 spans 400, so asking for 500 stores a size
    // delta of 100.
    Vec2 span = mul(parentRectValue().size(), _anchorMax - _anchorMin);
    setSizeDelta(size - span);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - mul(_sizeDelta, _pivot); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + mul(_sizeDelta, Vec2{1, 1} - _pivot); }

void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 change = v - offsetMin();
    // Shifting the pivot by its share of the change keeps the upper-right corner still. With size
    // delta 100, pivot 0.5 and anchored 0, moving the offset from -50 to -30 gives anchored 10 and
    // size delta 80, so offsetMax stays 50.
    Vec2 anchored = anchoredPosition() + mul(change, Vec2{1, 1} - _pivot);
    _sizeDelta = _sizeDelta - change;
    moveTo(anchored);
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 change = v - offsetMax();
    // Here the pivot moves by its own fraction of the change, which keeps the lower-left corner
    // still.
    Vec2 anchored = anchoredPosition() + mul(change, _pivot);
    _sizeDelta = _sizeDelta + change;
    moveTo(anchored);
}

}  // namespace host
