// Relays the contacts of its scene object up the scene hierarchy as dispatcher events, so that a
// listener on an ancestor can react to a contact without sitting on the colliding object.
//
//   collision enter       "ON_COLLISION_ENTER"   Event<host::Collision>  (a copy of the record)
//   collision exit        "ON_COLLISION_EXIT"    Event<host::Collision>
//   trigger entered       "ON_TRIGGER_ENTER"     Event<host::Collider*>  (the entering collider)
//   trigger left          "ON_TRIGGER_EXIT"      Event<host::Collider*>  (the leaving collider)
//
// All are propagated with the own scene object as sender; collision stay is not relayed. The
// pointers inside a payload are valid only while the delivery runs.
#pragma once

#include "host/physics/components/Collision.h"
#include "host/scene/Behaviour.h"

class CollisionListener : public host::Behaviour {
protected:
    void onCollisionEnter(const host::Collision& collision) override;
    void onCollisionExit(const host::Collision& collision) override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;
};
