/*
 * Each late update hands the position, the offset goal and `velocity` to smoothDamp, which
 * rewrites `velocity` for the next frame; without a followed object nothing moves.
 */
#include "view/SmoothFollow.h"

#include "host/core/Registration.h"
#include "host/scene/World.h"
#include "view/SmoothDamp.h"

HOST_REGISTER_COMPONENT(SmoothFollow, "SmoothFollow", "SmoothFollow");

void SmoothFollow::lateUpdate() {
    host::Transform* followed = followedObject.get();
    if (!followed) return;
    host::Transform& t = transform();
    t.setPosition(Vantor::smoothDamp(t.position(), followed->position() + followDistance, velocity, smoothTime,
                                     world().time().deltaTime));
}
