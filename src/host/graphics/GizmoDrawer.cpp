/*
 * Collects shapes as cube transforms and overlay items, then copies them into each frame through a
 * hook on the world's RenderSystem. The wire shapes all end in line(): box() calls it per edge,
 * and sphere() reaches it through circle(). The world must outlive the drawer, whose destructor
 * still uses it.
 */
#include "host/graphics/GizmoDrawer.h"

#include <cmath>

#include "host/graphics/RenderSystem.h"
#include "host/scene/World.h"

namespace host {

GizmoDrawer::GizmoDrawer(World& world) : _world(world) {
    // The hook captures this, so the drawer must stay at one address and remove the hook before it
    // dies.
    _hook = RenderSystem::of(world).addFrameHook([this](World& w, RenderFrame& frame) { draw(w, frame); });
}

GizmoDrawer::~GizmoDrawer() { RenderSystem::of(_world).removeFrameHook(_hook); }

void GizmoDrawer::clear() {
    _shapes.clear();
    _overlay.clear();
}

void GizmoDrawer::line(Vec3 a, Vec3 b, Color color, float width) {
    const Vec3 d = b - a;
    const float length = d.magnitude();
    // Too short to have a direction; the division below would blow up.
    if (length < 1e-6f) return;
    const Quat r = Quat::fromToRotation(Vec3::forward(), d * (1.0f / length));
    // The extra width extends the box by half a width past each end, so lines meeting at a corner
    // leave no notch: length 2 at width 0.04 becomes 2.04.
    _shapes.push_back({Mat4::trs((a + b) * 0.5f, r, {width, width, length + width}), color});
}

void GizmoDrawer::box(Vec3 c, Quat r, Vec3 s, Color color, float width) {
    const Vec3 h = s * 0.5f;
    Vec3 corner[8];
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z; corner 5 is (+x, -y,
    // +z).
    for (int i = 0; i < 8; ++i)
        corner[i] = c + r * Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    // An edge joins two corners that differ in one bit. Going only from a clear bit to a set one
    // draws each of the 12 edges once; corner 5 contributes just 5 to 7.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) line(corner[i], corner[i | bit], color, width);
}

void GizmoDrawer::solidBox(Vec3 c, Quat r, Vec3 s, Color color) { _shapes.push_back({Mat4::trs(c, r, s), color}); }

void GizmoDrawer::circle(Vec3 c, float radius, Color color, Vec3 axis, int segments, float width) {
    if (segments < 3 || radius <= 0) return;
    const Quat r = Quat::fromToRotation(Vec3::up(), axis.normalized());
    Vec3 previous = c + r * Vec3{radius, 0, 0};
    // Runs up to and including segments, so the last point lands back on the start and closes the
    // ring.
    for (int i = 1; i <= segments; ++i) {
        const float a = float(i) / float(segments) * 2.0f * float(M_PI);
        const Vec3 next = c + r * Vec3{std::cos(a) * radius, 0, std::sin(a) * radius};
        line(previous, next, color, width);
        previous = next;
    }
}

void GizmoDrawer::sphere(Vec3 c, float radius, Color color, float width) {
    circle(c, radius, color, Vec3::up(), 32, width);
    circle(c, radius, color, Vec3::right(), 32, width);
    circle(c, radius, color, Vec3::forward(), 32, width);
}

void GizmoDrawer::text(const std::string& text, Vec2 position, float pixelSize, Color color, TextAlign align) {
    OverlayText t;
    t.text = text;
    t.position = position;
    t.pixelSize = pixelSize;
    t.color = color;
    t.align = align;
    t.outlineWidth = 1.5f;
    _overlay.push_back(std::move(t));
}

void GizmoDrawer::panel(Rect rect, Color color, float cornerRadius) {
    OverlayQuad q;
    q.rect = rect;
    q.color = color;
    q.cornerRadius = cornerRadius;
    _overlay.push_back(q);
}

void GizmoDrawer::draw(World& world, RenderFrame& frame) {
    const MeshId cube = RenderSystem::of(world).builtinMesh(Primitives::Kind::Cube);
    // Without a cube mesh the shapes are skipped, but the overlay below is still added.
    if (cube) {
        for (const Shape& s : _shapes) {
            MeshDraw d;
            d.mesh = cube;
            d.model = s.model;
            d.color = s.color;
            d.unlit = true;
            d.transparent = s.color.a < 1.0f;
            frame.meshes.push_back(d);
        }
    }
    for (const OverlayItem& item : _overlay) frame.overlay.push_back(item);
}

}  // namespace host
