// The UI and transform helpers of VantorExtensions (core/VantorExtensions.h).
#include "core/VantorExtensions.h"

#include "host/context/EngineContext.h"
#include "host/graphics/Texture2D.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"

namespace Vantor {

std::unique_ptr<host::Sprite> VantorExtensions::convertToSprite(const host::Texture2D& texture) {
    return host::Sprite::fromImage(texture.image());
}

// Reads the whole colour and writes it back, so red, green and blue stay as they were; alpha is
// not clamped here.
void VantorExtensions::setAlpha(host::Graphic& graphic, float alpha) {
    host::Color c = graphic.color();
    c.a = alpha;
    graphic.setColor(c);
}

// Replaces the local scale on all three axes, so earlier uneven proportions are lost.
void VantorExtensions::setScale(host::RectTransform& rt, float s) { rt.transform().setLocalScale({s, s, s}); }

namespace {
// Works on position(), not a local position, and returns the axis's old value so a caller can
// restore it. From (1, 2, 3), axis 1 with value 5 sets (1, 5, 3) and returns 2.
float setAxis(host::RectTransform& rt, int axis, float value) {
    host::Vec3 p = rt.transform().position();
    float previous = p[axis];
    p[axis] = value;
    rt.transform().setPosition(p);
    return previous;
}
}  // namespace

float VantorExtensions::setX(host::RectTransform& rt, float x) { return setAxis(rt, 0, x); }
float VantorExtensions::setY(host::RectTransform& rt, float y) { return setAxis(rt, 1, y); }
float VantorExtensions::setZ(host::RectTransform& rt, float z) { return setAxis(rt, 2, z); }

// The vector is just a pair of bounds, drawn from the current engine context's generator.
float VantorExtensions::random(host::Vec2 v) { return host::EngineContext::current().random().range(v.x, v.y); }

}  // namespace Vantor
