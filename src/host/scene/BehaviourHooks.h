// Lets host subsystems (physics, UI) call a behaviour's protected hooks, each guarded so that an
// exception is logged and the caller goes on.
#pragma once

#include "host/scene/Behaviour.h"
#include "host/scene/HookGuard.h"
#include "host/scene/World.h"

namespace host {

class BehaviourHooks {
public:
    static void triggerEnter(Behaviour& b, Collider& other) {
        guardedHook(b, "onTriggerEnter", [&] { b.onTriggerEnter(other); });
    }
    static void triggerExit(Behaviour& b, Collider& other) {
        guardedHook(b, "onTriggerExit", [&] { b.onTriggerExit(other); });
    }
    static void collisionEnter(Behaviour& b, const Collision& c) {
        guardedHook(b, "onCollisionEnter", [&] { b.onCollisionEnter(c); });
    }
    static void collisionStay(Behaviour& b, const Collision& c) {
        guardedHook(b, "onCollisionStay", [&] { b.onCollisionStay(c); });
    }
    static void collisionExit(Behaviour& b, const Collision& c) {
        guardedHook(b, "onCollisionExit", [&] { b.onCollisionExit(c); });
    }
    static void controllerHit(Behaviour& b, const ControllerColliderHit& h) {
        guardedHook(b, "onControllerColliderHit", [&] { b.onControllerColliderHit(h); });
    }
};

}  // namespace host
