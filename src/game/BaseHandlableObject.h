// BaseHandlableObject: a grabbable object (its scene object carries the tag "HandableObject", a
// collider and a rigid body). Loose, it is a dynamic body under gravity in the level; carried, it
// is kinematic, without gravity, a child of the carrier's hold point. While carried, touching a
// scene object tagged "Wall", "HandableObject" or "Guard" blocks the carrier's own movement
// (contact enter and stay), and leaving the contact frees it (exit).
#pragma once

#include <boost/describe.hpp>

#include "host/core/Object.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace host {
class Rigidbody;
}

class BaseHandlableObject : public host::Behaviour {
public:
    ~BaseHandlableObject() override = 0;

    // The carrier (the player's transform), or none while loose.
    host::Transform* connectedPlayer() const { return _connectedPlayer.get(); }
    void setConnectedPlayer(host::Transform* player) { _connectedPlayer = player; }
    // The own rigid body, known from the first frame on.
    host::Rigidbody* rigidbody() const;

    // Carried (`state` true) or loose: connects to `connectTransform` and becomes a child of
    // `parentTransform`, keeping its world pose.
    void _setHandleState(bool state, host::Transform* connectTransform, host::Transform* parentTransform) {
        setHandleState(state, connectTransform, parentTransform);
    }

protected:
    BaseHandlableObject() = default;

    virtual void onInitialize();

    void start() override { onInitialize(); }
    void onCollisionEnter(const host::Collision& collision) override { handlingContactState(collision, false); }
    void onCollisionStay(const host::Collision& collision) override { handlingContactState(collision, false); }
    void onCollisionExit(const host::Collision& collision) override { handlingContactState(collision, true); }

private:
    void setHandleState(bool state, host::Transform* connectTransform, host::Transform* parentTransform);
    void handlingContactState(const host::Collision& collision, bool state);

    host::Ref<host::Rigidbody> _rigidbody;
    host::Ref<host::Transform> _connectedPlayer;

    BOOST_DESCRIBE_CLASS(BaseHandlableObject, (), (), (), ())
};
