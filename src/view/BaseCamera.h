// Follow cameras: BaseCamera<TCameraType> keeps its scene object at an offset from a target
// transform, rigidly (offset and orientation in the target's frame) or smoothed by a critically
// damped spring (offset in world axes), axis by axis. A change of target is instant or blended
// over one second through a hidden transition target. The camera manager keys cameras by `type`.
//
// The scene object carries a host::Camera and, when the audio module provides one, a component
// registered as "AudioListener"; enableCamera/disableCamera switch both. Following does not
// depend on being enabled: a disabled camera keeps following, so it is in place when enabled.
#pragma once

#include <boost/describe.hpp>

#include <string>

#include "host/core/Object.h"
#include "host/core/TypeRegistry.h"
#include "host/graphics/Camera.h"
#include "host/math/Math.h"
#include "host/scene/World.h"
#include "view/CameraUpdateMethod.h"
#include "view/SmoothDamp.h"

namespace Vantor {

namespace detail {
// The audio listener on `owner`, found through the type registry so that cameras do not depend on
// the audio module; nullptr when the object has none (or no such type is registered).
inline host::Behaviour* findAudioListener(const host::GameObject& owner) {
    const host::TypeInfo* type = host::TypeRegistry::instance().find("AudioListener");
    if (!type || !type->isInstance) return nullptr;
    for (host::Component* c : owner.components())
        if (type->isInstance(*c)) return dynamic_cast<host::Behaviour*>(c);
    return nullptr;
}
}  // namespace detail

template <class TCameraType> class BaseCamera : public host::Behaviour {
public:
    TCameraType type() const { return _type; }
    bool isTransitionCamera() const { return _isTransitionCamera; }
    host::Camera* camera() const { return _camera.get(); }
    // Vertical field of view of the camera component, degrees (0 without one).
    float FOV() const { return _camera ? _camera->fieldOfView() : 0.0f; }
    void setFOV(float degrees) {
        if (host::Camera* c = _camera.get()) c->setFieldOfView(degrees);
    }
    // The followed transform; during a target blend, the transition target.
    host::Transform* target() const { return _target.get(); }
    bool targetTransitionActive() const { return _targetTransitionActive; }

    // Follows `newTarget` at once, or through a one-second blend from the current target's pose.
    // A blend needs a current target to start from; without one the change is instant. An instant
    // change ends a running blend (the transition target is no longer moved).
    void changeTarget(host::Transform* newTarget, bool instant = true) {
        _prevTarget = _target;
        host::Transform* old = _target.get();
        if (instant || !old) {
            _target = newTarget;
            _targetTransitionActive = false;
            _transitionElapsedTime = 0.0f;
            return;
        }
        _originalTarget = newTarget;
        _prevTargetPosition = old->position();
        _prevTargetRotation = old->rotation();
        _transitionElapsedTime = 0.0f;
        _target = _transitionTarget;
        _targetTransitionActive = true;
    }
    void setSmoothFollow(bool state) { _useSmooth = state; }
    void stopFollow() { _doNotUpdate = true; }
    void startFollow() { _doNotUpdate = false; }
    void changeFollowStates(bool x, bool y, bool z) {
        _followX = x;
        _followY = y;
        _followZ = z;
    }
    // Camera component and audio listener on or off; the scene object stays active.
    void enableCamera() { setParts(true); }
    void disableCamera() { setParts(false); }

    // ---- editor fields (scene data) ----
    host::Ref<host::Transform> _target;
    TCameraType _type{};
    CameraUpdateMethod _updateMethod = CameraUpdateMethod::Default;
    host::Vec3 _positionOffset{};
    host::Vec3 _rotationOffset{};  // Euler degrees
    bool _followX = false;
    bool _followY = false;
    bool _followZ = false;
    bool _isTransitionCamera = false;
    bool _useSmooth = false;
    float _smoothTime = 0.1f;    // seconds, time constant of the position spring
    float _rotationTime = 0.5f;  // seconds, divisor of the smoothed turning factor
    bool _doNotUpdate = false;

protected:
    BaseCamera() = default;

    void awake() override {
        host::GameObject* holder = world().createObject("__TransitionTarget_" + gameObject().name());
        holder->transform().setParent(&transform(), true);
        _transitionTarget = &holder->transform();
        _camera = getComponent<host::Camera>();
        _audioListener = detail::findAudioListener(gameObject());
        _cachedTransform = &transform();
        if (host::Transform* t = _target.get()) {
            _cachedTransform->setPosition(t->position() + t->rotation() * _positionOffset);
            _cachedTransform->setRotation(t->rotation() * host::Quat::euler(_rotationOffset));
            _initialTargetPosition = t->position();
        }
    }
    void update() override {
        if (!_doNotUpdate && _updateMethod == CameraUpdateMethod::Default) updateLogic();
    }
    void fixedUpdate() override {
        if (!_doNotUpdate && _updateMethod == CameraUpdateMethod::Fixed) updateLogic();
    }
    void lateUpdate() override {
        if (!_doNotUpdate && _updateMethod == CameraUpdateMethod::Late) updateLogic();
    }

    // One follow step.
    virtual void updateLogic() {
        host::Transform* target = _target.get();
        if (!target) return;
        const host::Time& time = world().time();
        if (_targetTransitionActive) {
            host::Transform* destination = _originalTarget.get();
            if (!destination) {  // the blend's destination is gone: nothing left to follow
                _targetTransitionActive = false;
                _target = nullptr;
                return;
            }
            float t = host::clamp01(_transitionElapsedTime);
            target->setPosition(_prevTargetPosition + (destination->position() - _prevTargetPosition) * t);
            target->setRotation(
                host::Quat::slerp(_prevTargetRotation, destination->rotation(), _transitionElapsedTime));
            if (_transitionElapsedTime >= 1.0f) {
                _transitionElapsedTime = 0.0f;
                _targetTransitionActive = false;
                _target = _originalTarget;
                target = destination;
            }
            // Frame time also in the physics-step phase (where it is the fixed step), so the blend
            // lasts one second whatever the update method.
            _transitionElapsedTime += time.deltaTime;
        }

        host::Vec3 p = target->position();
        if (!_followX) p.x = _initialTargetPosition.x;
        if (!_followY) p.y = _initialTargetPosition.y;
        if (!_followZ) p.z = _initialTargetPosition.z;

        // Read before this camera moves: the transition target is its child and moves with it.
        const host::Quat targetRotation = target->rotation();
        host::Transform& self = *_cachedTransform;
        if (_useSmooth) {
            _targetPosition = p + _positionOffset;
            _deltaTime = _updateMethod == CameraUpdateMethod::Fixed ? time.fixedDeltaTime : time.deltaTime;
            _targetRotation = smoothedGoalRotation(targetRotation);
            float turn = _rotationTime > 0.0f ? _deltaTime / _rotationTime : 1.0f;
            self.setRotation(host::Quat::slerp(self.rotation(), _targetRotation, turn));
            self.setPosition(smoothDamp(self.position(), _targetPosition, _velocity, _smoothTime, time.deltaTime));
        } else {
            self.setPosition(p + targetRotation * _positionOffset);
            self.setRotation(targetRotation * host::Quat::euler(_rotationOffset));
        }
    }

    // What smoothed turning turns toward: the orientation rigid mode would take.
    host::Quat smoothedGoalRotation(host::Quat targetRotation) const {
        return targetRotation * host::Quat::euler(_rotationOffset);
    }

    host::Transform* _cachedTransform = nullptr;

private:
    void setParts(bool on) {
        if (host::Camera* c = _camera.get()) c->setEnabled(on);
        if (host::Behaviour* a = _audioListener.get()) a->setEnabled(on);
    }

    host::Vec3 _velocity{};
    host::Vec3 _targetPosition{};
    host::Vec3 _initialTargetPosition{};
    host::Quat _targetRotation{0, 0, 0, 0};
    float _deltaTime = 0.0f;
    host::Ref<host::Camera> _camera;
    host::Ref<host::Behaviour> _audioListener;
    bool _targetTransitionActive = false;
    float _transitionElapsedTime = 0.0f;  // seconds
    host::Vec3 _prevTargetPosition{};
    host::Quat _prevTargetRotation{};
    host::Ref<host::Transform> _prevTarget;
    host::Ref<host::Transform> _transitionTarget;
    host::Ref<host::Transform> _originalTarget;

    BOOST_DESCRIBE_CLASS(BaseCamera, (),
                         (_target, _type, _updateMethod, _positionOffset, _rotationOffset, _followX, _followY, _followZ,
                          _isTransitionCamera, _useSmooth, _smoothTime, _rotationTime, _doNotUpdate),
                         (), ())
};

}  // namespace Vantor
