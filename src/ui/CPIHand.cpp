/*
 * Each update moves the element towards the pointer in x and y, keeping z, and starts a scale
 * tween when a press or release is reported.
 */
#include "ui/CPIHand.h"

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/tween/TransformTweens.h"
#include "host/tween/Tweens.h"

namespace Vantor {

HOST_REGISTER_COMPONENT(CPIHand, "CPIHand", "Vantor::CPIHand");

void CPIHand::update() {
    const host::Input& input = host::Input::of(world());
    host::Transform& t = transform();
    const host::Vec3 at = t.position();
    const host::Vec2 pointer = input.pointerPosition();
    const host::Vec2 delta = pointer - host::Vec2{at.x, at.y};
    // Scaling by frame time keeps the speed independent of frame rate: 4000 over 0.01 s allows 40
    // pixels.
    const host::Vec2 step = host::Vec2::clampMagnitude(delta, maxSpeed * world().time().deltaTime);
    t.setPosition({at.x + step.x, at.y + step.y, at.z});
    if (input.pointerDown()) {
        // Otherwise a quick release would leave two tweens writing the scale.
        host::killTweensOf(&t);
        host::scaleTo(t, scaleOnPress, kScaleDuration);
    }
    if (input.pointerUp()) {
        host::killTweensOf(&t);
        host::scaleTo(t, 1.0f, kScaleDuration);
    }
}

}  // namespace Vantor
