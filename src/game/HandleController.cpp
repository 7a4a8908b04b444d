#include "game/HandleController.h"

#include "audio/AudioPlayer.h"
#include "game/BaseHandlableObject.h"
#include "game/FillImage.h"
#include "game/Player.h"
#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/physics/components/Collider.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(HandleController, "HandleController", "HandleController");

void HandleController::onInitialize() {
    _player = getComponent<Player>();
    _handledObject.reset();
    _preHandledObject.reset();
    setTimerImage();
}

void HandleController::raycastToObject() {
    if (_handledObject) {
        if (host::Input::of(world()).pointerUp()) setHandle(false);
        return;
    }

    const host::Transform& self = transform();
    const host::Vec3 origin = self.position() + host::Vec3::up() * _rayHeight;
    host::World& w = world();
    auto hit = w.physics().raycast(origin, self.forward(), _handleDistance, _rayMask.of(_layerMask, w.layers()));
    if (!hit || !hit->collider) {
        _preHandledObject.reset();
        _elapsedHandleTime = 0;
        setTimerImage();
        return;
    }

    host::Transform* seen = &hit->collider->transform();
    if (!_preHandledObject) {
        _preHandledObject = seen;  // counted from the next frame on
        return;
    }
    if (_preHandledObject.get() != seen) return;  // another object: the count pauses

    _elapsedHandleTime += world().time().deltaTime;
    if (_elapsedHandleTime >= _targetHandleTime) {
        _handledObject = _preHandledObject;
        _preHandledObject.reset();
        _elapsedHandleTime = 0;
        setHandle(true);
    }
    setTimerImage();
}

void HandleController::setTimerImage() {
    const bool aiming = _elapsedHandleTime > 0 && _elapsedHandleTime < _targetHandleTime;
    if (!aiming) {
        if (_handleTimerParent) _handleTimerParent->setActive(false);
        return;
    }
    if (_handleTimerParent && !_handleTimerParent->activeSelf()) _handleTimerParent->setActive(true);
    if (_handleTimerImage) _handleTimerImage->setFillAmount(_elapsedHandleTime / _targetHandleTime);
}

void HandleController::setHandle(bool holdOrDrop) {
    if (holdOrDrop) {
        auto* object = _handledObject ? _handledObject->gameObject().getComponent<BaseHandlableObject>() : nullptr;
        if (!object) {
            // The ray's layers reached something that cannot be carried: nothing is held.
            _handledObject.reset();
            return;
        }
        // Picking up leaves the player's movement switch alone: it walks on while carrying.
        startCoroutine(handleRoutine(object));
        AudioPlayer::PlaySFX(AudioFX::CubePickedUp);
        return;
    }

    stopAllCoroutines();  // an unfinished pick-up motion ends where it is
    if (_handledObject)
        if (auto* object = _handledObject->gameObject().getComponent<BaseHandlableObject>()) {
            object->_setHandleState(false, nullptr, transform().parent());
            AudioPlayer::PlaySFX(AudioFX::CubeDropped);
        }
    _handledObject.reset();
    if (_player) _player->setCanMove(true);
}

host::Routine HandleController::handleRoutine(host::Ref<BaseHandlableObject> object) {
    object->_setHandleState(true, &transform(), _handleTransform.get());
    host::Transform& carried = object->transform();
    const host::Vec3 startPosition = carried.position();
    const host::Quat startRotation = carried.rotation();
    float elapsed = 0;
    while (object && _handleTransform && elapsed <= _handleRoutineTime) {
        // A zero duration reaches the hold point at once instead of dividing by zero.
        const float t = _handleRoutineTime > 0 ? elapsed / _handleRoutineTime : 1.0f;
        carried.setPosition(host::Vec3::lerp(startPosition, _handleTransform->position(), t));
        carried.setRotation(host::Quat::lerp(startRotation, _handleTransform->rotation(), t));
        elapsed += world().time().deltaTime;
        co_await host::nextFrame();
    }
    // The last step of the loop stops short of the end by up to one frame: settle on the point.
    if (object && _handleTransform) {
        carried.setPosition(_handleTransform->position());
        carried.setRotation(_handleTransform->rotation());
    }
}
