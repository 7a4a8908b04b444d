// BaseHuman: the base of every walking character (player, chicks, guards). It owns the shared
// parts of a movement step: a capsule character controller moved by code, a ground probe at the
// feet, a simple gravity integrator and a movement switch. A subclass's move() opens with
// groundCheck() and closes with applyGravity().
//
// Gravity rule: while airborne, every step adds `_gravity` x frame time to `_velocity.y` and then
// moves the controller by `_velocity` itself, as that frame's displacement (it is not scaled by the
// frame time a second time). On the ground no vertical move is made at all, and a downward
// velocity is cleared when the probe finds ground.
#pragma once

#include <boost/describe.hpp>

#include "game/GameLayers.h"
#include "host/core/Object.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

namespace host {
class CharacterController;
}

class BaseHuman : public host::Behaviour {
public:
    bool isGrounded() const { return _isGrounded; }
    host::Vec3 velocity() const { return _velocity; }

protected:
    BaseHuman() = default;

    // Takes the controller of the own scene object, zeroes the velocity and allows movement.
    virtual void onInitialize();
    // One movement step.
    virtual void move() = 0;

    // First part of every step: `_isGrounded` = a sphere of radius `_groundcheckerDistance` at
    // `_groundChecker` (the own position without one) overlaps a collider of `_layerMask`; landing
    // clears a downward velocity.
    void groundCheck();
    // Last part of every step: the gravity rule above.
    void applyGravity();
    float deltaTime() const;

    host::Ref<host::CharacterController> _controller;
    float _moveSpeed = 4.0f;       // units per second
    float _rotationSpeed = 10.0f;  // turn factor per second (chicks, guards)
    bool _canMove = true;
    float _gravity = -0.3f;  // added to the vertical velocity per second; negative is down
    bool _isGrounded = false;
    host::Vec3 _velocity{};                     // only y is ever changed
    LayerNames _layerMask{"Ground"};            // layers that count as ground
    host::Ref<host::Transform> _groundChecker;  // probe centre, at the feet
    float _groundcheckerDistance = 0.15f;       // probe radius
    CachedLayerMask _groundMask;                // bits of _layerMask

    BOOST_DESCRIBE_CLASS(BaseHuman, (), (),
                         (_moveSpeed, _rotationSpeed, _gravity, _layerMask, _groundChecker, _groundcheckerDistance), ())
};
