// The laid-out UI of one frame: every graphic of the root canvases, in draw order, with its rect in
// screen pixels, its canvas-group alpha and whether the pointer can hit it. Built by the UI system
// at frame begin (for pointer routing) and again when the frame is drawn.
#pragma once

#include <vector>

#include "host/core/Object.h"
#include "host/math/Math.h"
#include "host/ui/UITypes.h"

namespace host {

class Camera;
class Canvas;
class Graphic;
class Transform;

struct UIElement {
    Ref<Graphic> graphic;
    UIRect screen;            // screen pixels, origin bottom-left: where the pointer hits it
    UIRect drawn;             // where it is drawn: `screen` with the press scale of its buttons
    float pixelsPerUnit = 1;  // drawn screen pixels per canvas unit
    float alpha = 1;          // product of the enclosing canvas groups
    bool hittable = false;    // a raycast target not let through by a canvas group
};

class UILayout {
public:
    // Places every rect transform of `canvases` (root canvases in draw order), rebuilds their
    // graphics (text wrapping, best fit) and records the elements.
    void build(const std::vector<Canvas*>& canvases);
    const std::vector<UIElement>& elements() const { return _elements; }
    // The top-most hittable element containing `p` (the last drawn), nullptr when none.
    const UIElement* hit(Vec2 p) const;
    // Every hittable element containing `p`, top-most first.
    std::vector<const UIElement*> hitAll(Vec2 p) const;

private:
    struct Walk {
        float alpha = 1;
        bool blocks = true;
        float scale = 1;  // press scaling: drawn = screen * scale + offset
        Vec2 offset;
        const Camera* camera = nullptr;  // world-space canvases: the projecting camera
        bool worldSpace = false;
    };
    void visit(Transform& t, Walk walk);
    // Screen rect and pixels per canvas unit of a rect transform; false when it cannot be seen
    // (a world-space rect behind the camera, or no camera).
    bool screenRectOf(Transform& t, const Walk& walk, UIRect& rect, float& pixelsPerUnit) const;

    std::vector<UIElement> _elements;
};

}  // namespace host
