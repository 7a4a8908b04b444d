/*
 * Walks a character from way point to way point and reverses it at the path's ends or on contact
 * with a grabbable object. onInitialize() collects the points and resets the index, direction and
 * cooldown that move() and the contact callback then share. Each update() advances the cooldown
 * and matches the walk animation to the movement switch before deciding whether to move, so both
 * also happen while the guard is halted.
 */
#include "game/Guard.h"

#include <algorithm>

#include "core/Events.h"
#include "core/VantorExtensions.h"
#include "game/WalkAnimation.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "host/physics/components/CharacterController.h"
#include "host/physics/components/Collision.h"

HOST_REGISTER_COMPONENT(Guard, "Guard", "Guard");

using Vantor::Event;
using Vantor::EventHandler;
using Vantor::VantorExtensions;

namespace {
// Guards stand with their origin this high above the origin plane (the capsule's centre).
constexpr float kGuardHeight = 1.0f;
}  // namespace

host::CharacterController* Guard::controller() const { return _controller.get(); }

void Guard::setController(host::CharacterController* controller) { _controller = controller; }

void Guard::onEnable() {
    VantorExtensions::addListener(*this, Events::SET_MOVE_STATE_GUARD,
                                  EventHandler<bool>::bind<&Guard::onSetMoveStateGuard>(this));
}

void Guard::onDisable() {
    // Bound to the same method and object as in onEnable(), so that it names the same listener.
    VantorExtensions::removeListener(*this, Events::SET_MOVE_STATE_GUARD,
                                     EventHandler<bool>::bind<&Guard::onSetMoveStateGuard>(this));
}

void Guard::onSetMoveStateGuard(host::Object*, Event<bool>& eventData) { _canMove = eventData.data(); }

void Guard::fillPaths() {
    // Initialisation can run again through _onInitialize(), which would otherwise append the
    // points a second time.
    _pathPoints.clear();
    if (_pathParent)
        for (host::Transform* point : _pathParent->children()) _pathPoints.emplace_back(point);
    _pathCount = int(_pathPoints.size());
}

void Guard::onInitialize() {
    // Has to come first: it fetches the controller that the placement below switches off and on.
    BaseHuman::onInitialize();
    _animatorComponent = getComponent<Vantor::AnimatorComponent>();
    spreadWalkCycle(_animatorComponent.get(), instanceId());
    fillPaths();
    if (_pathCount == 0) {
        host::Log::warning("[Guard::onInitialize] Guard '" + gameObject().name() + "' has no way points.");
    } else if (host::Transform* first = _pathPoints[0].get()) {
        // With the controller off the placement is a teleport, not a sweep that could stop short.
        host::CharacterController* cc = _controller.get();
        if (cc) cc->setEnabled(false);
        const host::Vec3 p = first->position();
        transform().setPosition({p.x, kGuardHeight, p.z});
        if (cc) cc->setEnabled(true);
    }
    _pathDirection = 1;
    _pathIteration = 0;
    // The cooldown starts as elapsed: the first update with a positive frame time lifts the timer
    // above the limit, so an early contact can already turn the guard.
    _collisionCurrentTimer = _collisionTargetTimer;
}

void Guard::update() {
    _collisionCurrentTimer += deltaTime();
    // Compared with the last state passed on, so setWalking() is called only when the switch has
    // changed.
    if (_bodyWalking != _canMove) {
        _bodyWalking = _canMove;
        setWalking(_animatorComponent.get(), nullptr, _canMove);
    }
    if (_canMove) move();
}

void Guard::move() {
    groundCheck();
    if (_pathCount > 0) {
        _targetPathPoint = _pathPoints[std::size_t(_pathIteration)];
        host::Vec3 offset{};
        // A way point that no longer resolves leaves the offset at zero, which counts as reached
        // below, so the patrol goes on to the next point instead of stalling.
        if (_targetPathPoint) {
            offset = _targetPathPoint->position() - transform().position();
            offset.y = 0;
        }
        const float dt = deltaTime();
        if (_controller) _controller->move(offset.normalized() * _moveSpeed * dt);
        // With the default speed of 10 and a frame of 0.02 s the weight is 0.2, so the turn slows
        // as it nears the heading.
        transform().setRotation(
            host::Quat::lerp(transform().rotation(), host::Quat::lookRotation(offset), _rotationSpeed * dt));
        if (offset.magnitude() <= _stopDistance) {
            // With three points and direction 1 at index 2, 2 + 1 <= 2 fails, so only the
            // direction flips to -1; the next step finds the point still in reach and moves on to
            // index 1.
            if (_pathDirection == -1 && _pathIteration >= 1)
                _pathIteration -= 1;
            else if (_pathDirection == 1 && _pathIteration + 1 <= _pathCount - 1)
                _pathIteration += 1;
            else
                changePathDirection(false);  // an end of the path: the next step walks on
        }
    }
    applyGravity();
}

void Guard::changePathDirection(bool isContact) {
    // Kept because the contact case needs it after the flip: a guard heading from point 1 to point
    // 2 has old = 1, so its index becomes 2 - 1 = 1.
    const int old = _pathDirection;
    _pathDirection = -old;
    if (!isContact) return;
    // Stepping back by the old direction heads for the way point last left. At an end of the path
    // (lingering there, or on a one-point path) that step would leave the list: stay on the end.
    _pathIteration = std::clamp(_pathIteration - old, 0, std::max(_pathCount - 1, 0));
}

void Guard::onControllerColliderHit(const host::ControllerColliderHit& hit) {
    if (!hit.gameObject || !hit.gameObject->compareTag("HandableObject")) return;
    if (_collisionCurrentTimer <= _collisionTargetTimer) return;  // still cooling down
    // Reset only when a turn is carried out, so contacts during the cooldown do not prolong it.
    _collisionCurrentTimer = 0;
    changePathDirection(true);
}

void Guard::onTriggerEnter(host::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    VantorExtensions::dispatchEvent(*this, Event<int>(Events::DISABLE_PLAYER_CONTROLLER, 0));
    VantorExtensions::dispatchEvent(*this, Event<host::Object*>(Events::LEVEL_FAILED, this));
}
