// Lets host subsystems (physics, UI) call a behaviour's protected hooks, each guarded so that an
// exception is logged and the caller goes on.
#pragma once

#include "host/scene/Behaviour.h"
#include "host/scene/World.h"

namespace host {

class BehaviourHooks {
public:
    static void triggerEnter(Behaviour& b, Collider& other) { guardedCall([&] { b.onTriggerEnter(other); }); }
    static void triggerExit(Behaviour& b, Collider& other) { guardedCall([&] { b.onTriggerExit(other); }); }
    static void collisionEnter(Behaviour& b, const Collision& c) { guardedCall([&] { b.onCollisionEnter(c); }); }
    static void collisionStay(Behaviour& b, const Collision& c) { guardedCall([&] { b.onCollisionStay(c); }); }
    static void collisionExit(Behaviour& b, const Collision& c) { guardedCall([&] { b.onCollisionExit(c); }); }
    static void controllerHit(Behaviour& b, const ControllerColliderHit& h) {
        guardedCall([&] { b.onControllerColliderHit(h); });
    }
};

}  // namespace host
