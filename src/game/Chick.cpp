#include "game/Chick.h"

#include "game/WalkAnimation.h"
#include "host/animation/AnimatorController.h"
#include "host/core/Registration.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"
#include "host/tween/TransformTweens.h"

HOST_REGISTER_COMPONENT(Chick, "Chick", "Chick");

namespace {
const int isWalkingId = host::AnimatorController::stringToHash("isWalking");
}

void Chick::onInitialize() {
    BaseHuman::onInitialize();
    _animator = getComponent<host::AnimatorController>();
    _animatorComponent = getComponent<Vantor::AnimatorComponent>();
    spreadWalkCycle(_animatorComponent.get(), instanceId());
    spawnAnimation();
}

void Chick::spawnAnimation() {
    // The default ease of the tween runner; the chick already follows while it pops.
    host::scaleTo(transform(), _animEndValue, _animDuration).onComplete([this] {
        host::scaleTo(transform(), 1.0f, _animDuration);
    });
}

void Chick::move() {
    groundCheck();

    host::Vec3 offset{};
    if (_playerTransform) {
        offset = _playerTransform->position() - transform().position();
        offset.y = 0;
    }
    const float distance = offset.magnitude();
    const host::Vec3 heading = offset.normalized();

    _moveSpeed = distance < _runDistance ? _walkSpeed : _sprintSpeed;
    // Sprinting chicks step faster rather than longer.
    if (_walkSpeed > 0) setWalkPace(_animatorComponent.get(), _moveSpeed / _walkSpeed);
    const bool wasWalking = _animator && _animator->getBool(isWalkingId);
    if (distance > _stopDistance) {
        if (!wasWalking) setWalking(_animatorComponent.get(), _animator.get(), true);
        if (_controller) _controller->move(heading * (_moveSpeed * deltaTime()));
    } else if (wasWalking) {
        setWalking(_animatorComponent.get(), _animator.get(), false);
    }

    // Keeps turning towards the player while standing still; a zero offset looks along the
    // default orientation.
    transform().setRotation(
        host::Quat::lerp(transform().rotation(), host::Quat::lookRotation(offset), _rotationSpeed * deltaTime()));

    applyGravity();
}

void Chick::disableChick() {
    _canMove = false;
    // Disabled at once so that nothing more touches them in this frame; gone at its end.
    host::World& w = world();
    for (host::Collider* c : getComponents<host::Collider>()) {
        if (!dynamic_cast<host::CapsuleCollider*>(c) && !dynamic_cast<host::CharacterController*>(c)) continue;
        c->setEnabled(false);
        w.destroy(c);
    }
    if (auto* body = getComponent<host::Rigidbody>()) w.destroy(body);
}
