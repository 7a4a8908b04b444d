// Lines, boxes, circles and spheres drawn over a world's frame, for an editor's handles and for
// shapes that have no mesh of their own (a trigger's volume, a target point's sphere), plus
// overlay text. Plain data until the frame is drawn: each line becomes a thin unlit box of the
// renderer's built-in cube, so no renderer needs a line primitive. What is added stays until
// clear(); the drawer adds it to every frame its world draws.
#pragma once

#include <string>
#include <vector>

#include "host/math/Math.h"
#include "host/render/RenderFrame.h"

namespace host {

class World;

class GizmoDrawer {
public:
    explicit GizmoDrawer(World& world);
    ~GizmoDrawer();
    GizmoDrawer(const GizmoDrawer&) = delete;
    GizmoDrawer& operator=(const GizmoDrawer&) = delete;

    void clear();
    // `width` is the line's thickness in world units.
    void line(Vec3 a, Vec3 b, Color color, float width = 0.04f);
    // The edges of a box centred on `centre`, turned by `rotation`, of full size `size`.
    void box(Vec3 centre, Quat rotation, Vec3 size, Color color, float width = 0.04f);
    // A filled box (a marker, a handle).
    void solidBox(Vec3 centre, Quat rotation, Vec3 size, Color color);
    // A circle in the plane whose normal is `axis`.
    void circle(Vec3 centre, float radius, Color color, Vec3 axis = Vec3::up(), int segments = 32, float width = 0.04f);
    // Three circles about the axes: a wire sphere.
    void sphere(Vec3 centre, float radius, Color color, float width = 0.03f);
    // Overlay text, `position` in pixels from the top-left corner (`align` says which end of the
    // line it is; a block of lines is centred on its y).
    void text(const std::string& text, Vec2 position, float pixelSize, Color color, TextAlign align = TextAlign::Left);
    // An overlay rectangle (a dialog's panel, a button), in pixels from the top-left corner; drawn
    // under the overlay added after it.
    void panel(Rect rect, Color color, float cornerRadius = 0.0f);

    std::size_t shapeCount() const { return _shapes.size(); }

private:
    struct Shape {
        Mat4 model;
        Color color;
    };
    void draw(World& world, RenderFrame& frame);

    World& _world;
    int _hook = -1;
    std::vector<Shape> _shapes;
    std::vector<OverlayItem> _overlay;  // in the order added
};

}  // namespace host
