/*
 * Probes for ground and integrates gravity, with applyGravity() relying on the _isGrounded flag
 * that groundCheck() has set earlier in the same step.
 */
#include "game/BaseHuman.h"

#include "host/core/Registration.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(BaseHuman, "BaseHuman", "BaseHuman");

void BaseHuman::onInitialize() {
    _controller = getComponent<host::CharacterController>();
    _velocity = host::Vec3::zero();
    _canMove = true;
}

void BaseHuman::groundCheck() {
    const host::Vec3 centre = _groundChecker ? _groundChecker->position() : transform().position();
    host::World& w = world();
    _isGrounded = w.physics().checkSphere(centre, _groundcheckerDistance, _groundMask.of(_layerMask, w.layers()));
    // An upward velocity is kept even when the probe still touches the ground.
    if (_isGrounded && _velocity.y < 0) _velocity.y = 0;
}

void BaseHuman::applyGravity() {
    if (_isGrounded) return;
    // With -0.3 and frames of 0.02 s, the first airborne frame moves the controller by -0.006, the
    // second by -0.012.
    _velocity.y += _gravity * deltaTime();
    if (_controller) _controller->move(_velocity);
}

float BaseHuman::deltaTime() const { return world().time().deltaTime; }
