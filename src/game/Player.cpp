/*
 * Drives the player from physics and frame callbacks. Each frame move() checks the ground, walks
 * or turns by the stick, then applies gravity, while the collision callbacks push objects and
 * hatch eggs independently of it. _canMove is shared state: the disable event clears it, and other
 * components set it through setCanMove(), as HandleController does on a drop.
 */
#include "game/Player.h"

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/BaseHandlableObject.h"
#include "game/Chick.h"
#include "game/WalkAnimation.h"
#include "haptics/GameHaptics.h"
#include "host/animation/AnimatorController.h"
#include "host/core/Registration.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collision.h"
#include "host/physics/components/Rigidbody.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Player, "Player", "Player");

namespace {
// Hashed once because move() looks the parameter up every frame.
const int isWalkingId = host::AnimatorController::stringToHash("isWalking");
}

void Player::onEnable() {
    Vantor::VantorExtensions::addListener<int>(
        *this, Events::DISABLE_PLAYER_CONTROLLER,
        Vantor::EventHandler<int>::bind<&Player::onDisablePlayerController>(this));
}

// Names the same event and binds the same method to the same object as onEnable(), so each
// registration has its matching removal.
void Player::onDisable() {
    Vantor::VantorExtensions::removeListener<int>(
        *this, Events::DISABLE_PLAYER_CONTROLLER,
        Vantor::EventHandler<int>::bind<&Player::onDisablePlayerController>(this));
}

void Player::onInitialize() {
    BaseHuman::onInitialize();
    _animator = getComponent<host::AnimatorController>();
    _animatorComponent = getComponent<Vantor::AnimatorComponent>();
}

void Player::move() {
    groundCheck();

    const host::Vec2 d = _dynamicJoystick ? _dynamicJoystick->Direction() : host::Vec2{};
    // The animator itself holds the walking state, so the switch is thrown when the stick leaves
    // or reaches the centre.
    const bool wasWalking = _animator && _animator->getBool(isWalkingId);
    if (d.magnitude() > 0) {
        if (!wasWalking) setWalking(_animatorComponent.get(), _animator.get(), true);
        if (_canMove && _controller) {
            // The stick vector is not normalised, so a half tilt walks at half speed: with speed
            // 4, a 0.02 s frame and d.x 0.5, x changes by 0.04.
            const float step = _moveSpeed * deltaTime();
            _controller->move({d.x * step, 0, d.y * step});
        }
        // Also while blocked: the player keeps turning with the stick.
        transform().setForward({d.x, 0, d.y});
    } else if (wasWalking) {
        setWalking(_animatorComponent.get(), _animator.get(), false);
    }

    applyGravity();
}

void Player::onControllerColliderHit(const host::ControllerColliderHit& hit) {
    auto* handlable = hit.gameObject->getComponent<BaseHandlableObject>();
    if (!handlable) return;
    host::Rigidbody* body = handlable->rigidbody();
    if (!body) body = hit.rigidbody;  // the object has not run its first frame yet
    // Scaled by frame time so the push does not depend on the frame rate: with the default 30, a
    // 0.02 s frame adds an impulse of 0.6.
    if (body) body->addImpulse(transform().forward() * _forceMultiplier * deltaTime());
}

void Player::onTriggerEnter(host::Collider& other) {
    host::GameObject& egg = other.gameObject();
    if (!egg.compareTag("Egg")) return;
    world().destroy(&egg);
    GameHaptics::eggHatched();
    if (host::ObjectTemplate* prefab = _chickPrefab.get()) {
        const host::Vec3 behind = transform().position() - transform().forward();
        if (host::GameObject* chick = world().instantiate(*prefab, behind, host::Quat::identity())) {
            if (auto* c = chick->getComponent<Chick>()) c->setPlayerTransform(&transform());
            Vantor::VantorExtensions::dispatchEvent<int>(*this, Vantor::Event<int>(Events::SET_EGG_COUNT_TEXT, 0));
            // The chick becomes the player's sibling, not its child, so the player's own motion
            // does not drag it along. The return below keeps the event from being sent twice for
            // one egg.
            chick->transform().setParent(transform().parent(), true);
            return;
        }
    }
    // Without a chick the egg still counts as collected.
    Vantor::VantorExtensions::dispatchEvent<int>(*this, Vantor::Event<int>(Events::SET_EGG_COUNT_TEXT, 0));
}

void Player::onDisablePlayerController(host::Object*, Vantor::Event<int>&) {
    if (_dynamicJoystick) _dynamicJoystick->gameObject().setActive(false);
    _canMove = false;
}
