// Rect transforms: the rectangle of a UI element inside its parent's rectangle, by anchors, pivot,
// size delta and anchored position (all in canvas units). It sits beside the object's Transform
// and keeps the Transform's local position in step: the local position is the truth for where the
// element is (tweens and setPosition move it), the rect transform adds the anchoring.
//
//   anchor region   = the parent rect's part between anchorMin and anchorMax (fractions 0..1)
//   rect size       = the anchor region's size + sizeDelta
//   anchor point    = the point of the anchor region at the pivot's fraction
//   local position  = anchor point + anchoredPosition (the pivot's place in the parent)
//   offsetMin / Max = the rect's lower-left / upper-right corner relative to the region's corners
//
// When the parent's rect changes (the screen is resized) the element moves with its anchors, so
// its anchored position stays. Without a parent rect (a world-space canvas) the anchored position
// is the local position, and the Transform's is kept when the element is first placed. The rect transform of a
// screen-space root canvas is driven by the canvas: screen-sized (divided by the scale factor), centred on the screen,
// scaled by the factor. Under it, world positions are screen pixels with the origin at the bottom-left, y up.
#pragma once

#include <boost/describe.hpp>

#include <array>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/UITypes.h"

namespace host {

class Canvas;

class RectTransform final : public Behaviour {
public:
    // The object's rect transform, added when it has none.
    static RectTransform& of(GameObject& object);

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    // These keep the anchored position (the element moves with its new anchor point).
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The corners relative to the anchor region's corners; setting one keeps the other corner.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Sets the size delta so that rect() has this size under the current anchors.
    void setSize(Vec2 size);

    // The rectangle in the object's local space: (x, y) is its lower-left corner relative to the
    // pivot, so x = -pivot.x * width.
    UIRect rect() const;
    // World corners: lower-left, upper-left, upper-right, lower-right. On a screen-space canvas
    // these are screen pixels (origin bottom-left).
    std::array<Vec3, 4> worldCorners() const;

    // The parent's rect transform; nullptr for a root or under a plain object.
    RectTransform* parentRect() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;
    // True for the rect of a screen-space root canvas, whose size and place the canvas sets.
    bool drivenByCanvas() const;

    // Brings the Transform in step: places the element on its first call, then moves it when its
    // anchor point moved (parent resized, anchors changed). The UI system calls it every layout;
    // every accessor calls it too.
    void place() const;

protected:
    void awake() override { place(); }

private:
    Vec2 anchorPoint(const UIRect& parentRect) const;
    UIRect rectIn(const UIRect& parentRect) const;
    UIRect parentRectValue() const;
    void placeDrivenRoot() const;
    void moveTo(Vec2 anchored) const;
    template <class F> void reanchor(F&& change);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    // Before the first placement this is the authored value; afterwards it mirrors the Transform.
    mutable Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100.0f, 100.0f};

    mutable bool _placed = false;
    mutable Vec2 _lastAnchorPoint;
    mutable const Transform* _lastParent = nullptr;

    BOOST_DESCRIBE_CLASS(RectTransform, (), (), (), (_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta))
};

}  // namespace host
