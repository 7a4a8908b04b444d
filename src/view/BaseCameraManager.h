// The camera manager: collects the follow cameras under the scene object tagged CameraTag, keys
// them by TCameraType, keeps exactly one current, and switches either at once or through queued
// blends that move the transition camera from one camera's pose and field of view to the other's.
// Registered as the singleton BaseCameraManager<TCameraType>, so that type's instance() finds the
// game's subclass. "ChangeCamera" (payload TCameraType) requests a one-second linear blend.
//
// Two switching mechanisms, never mixed: switchCamera, initialize and blends enable and disable
// the camera components (BaseCamera::enableCamera); pushCamera/popCamera activate and deactivate
// the cameras' scene objects.
#pragma once

#include <boost/describe/enum_to_string.hpp>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseSingleton.h"
#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "host/tween/Ease.h"
#include "view/BaseCamera.h"

namespace Vantor {

template <class TCameraType> class BaseCameraManager : public BaseSingleton<BaseCameraManager<TCameraType>> {
    using Singleton = BaseSingleton<BaseCameraManager<TCameraType>>;

public:
    using CameraBehaviour = BaseCamera<TCameraType>;
    using Callback = std::function<void(CameraBehaviour*)>;

    // One requested blend.
    struct CustomTransition {
        host::Ref<CameraBehaviour> from;
        host::Ref<CameraBehaviour> to;
        host::Ref<CameraBehaviour> transition;
        float duration = 1.0f;     // seconds, > 0
        float elapsedTime = 0.0f;  // normalised progress 0..1, set when the blend starts
        host::Ease ease = host::Ease::Linear;
        Callback onCompleteCallback;  // called with `to` when the blend ends; may be empty

        void initialize(CameraBehaviour* transition_, CameraBehaviour* from_, CameraBehaviour* to_, float duration_,
                        host::Ease ease_ = host::Ease::Linear, Callback onComplete = {}) {
            transition = transition_;
            from = from_;
            to = to_;
            duration = duration_;
            ease = ease_;
            onCompleteCallback = std::move(onComplete);
        }
    };

    // Tag of the cameras' parent.
    static inline std::string CameraTag = "CameraParentTag";

    // Collects and registers the cameras; call once before anything else. The parent's first child
    // becomes current and is the only one enabled.
    virtual void initialize() {
        if (!_PARENT) _PARENT = findParent();
        destroyCameras();
        _selectedCameras = getCamerasFromParent();
        _transitionCamera = nullptr;
        for (auto& ref : _selectedCameras) {
            CameraBehaviour* cam = ref.get();
            cam->transform().setParent(_PARENT.get(), true);
            _cachedDict[cam->type()] = cam;  // a later child of the same type replaces an earlier one
            if (cam->isTransitionCamera()) _transitionCamera = cam;
        }
        disableCameras();
        _currentCamera = _selectedCameras.empty() ? nullptr : _selectedCameras.front().get();
        if (CameraBehaviour* first = _currentCamera.get()) first->enableCamera();
    }

    // The live camera registered for `type`; raises VantorError when there is none.
    CameraBehaviour* bringCamera(TCameraType type) {
        auto it = _cachedDict.find(type);
        if (it == _cachedDict.end() || !it->second)
            throw VantorError("[CameraManager::bringCamera] '" + typeName(type) + "' camera cannot be found!");
        return it->second.get();
    }

    // Makes the camera of `type` current, blending over `duration` seconds when it is above 0.
    // A blend to the current camera changes nothing and calls nothing back.
    void switchCamera(TCameraType type, float duration = 1.0f, host::Ease easeType = host::Ease::Linear,
                      Callback onCallback = {}) {
        CameraBehaviour* from = _currentCamera.get();
        CameraBehaviour* to = bringCamera(type);
        if (!from) {
            to->enableCamera();
            _currentCamera = to;
            if (onCallback) onCallback(to);
            return;
        }
        if (duration <= 0.0f) {
            from->disableCamera();
            to->enableCamera();
            _currentCamera = to;
            if (onCallback) onCallback(to);
            return;
        }
        if (from == to) return;
        dynamicTransition(from, to, duration, easeType, std::move(onCallback));
    }

    // Saves the current camera and activates the camera of `type` instead; does nothing while the
    // current camera is already saved. Raises (changing nothing) when `type` has no camera.
    void pushCamera(TCameraType type) {
        CameraBehaviour* current = _currentCamera.get();
        if (current && std::find(_cameraStack.begin(), _cameraStack.end(), host::Ref<CameraBehaviour>(current)) !=
                           _cameraStack.end())
            return;
        CameraBehaviour* next = bringCamera(type);
        if (current) {
            _cameraStack.emplace_back(current);
            current->gameObject().setActive(false);
        }
        next->gameObject().setActive(true);
        _currentCamera = next;
    }

    // Goes back to the camera saved by the last pushCamera. Raises (changing nothing) when no
    // camera is saved.
    void popCamera() {
        if (_cameraStack.empty()) throw VantorError("[CameraManager::popCamera] no camera has been pushed!");
        if (CameraBehaviour* current = _currentCamera.get()) current->gameObject().setActive(false);
        host::Ref<CameraBehaviour> saved = _cameraStack.back();
        _cameraStack.pop_back();
        if (CameraBehaviour* c = saved.get()) c->gameObject().setActive(true);
        _currentCamera = saved;
    }

    // The camera component of the current camera.
    host::Camera* activeCamera() const {
        CameraBehaviour* c = _currentCamera.get();
        return c ? c->camera() : nullptr;
    }
    CameraBehaviour* currentCamera() const { return _currentCamera.get(); }
    CameraBehaviour* transitionCamera() const { return _transitionCamera.get(); }
    const std::vector<host::Ref<CameraBehaviour>>& cameras() const { return _selectedCameras; }
    // A blend is running / blends waiting or running (the running one is counted).
    bool busy() const { return _busy; }
    std::size_t pendingTransitions() const { return _customTransitionOperations.size(); }

protected:
    BaseCameraManager() = default;

    void awake() override {
        Singleton::awake();
        if (!this->alive()) return;  // rejected as a duplicate
        _PARENT = findParent();
        if (!_PARENT) throw VantorError("[CameraManager::Awake] no scene object is tagged '" + CameraTag + "'!");
    }
    void onEnable() override {
        VantorExtensions::addListener<TCameraType>(*this, "ChangeCamera", changeCameraHandler());
    }
    void onDisable() override {
        VantorExtensions::removeListener<TCameraType>(*this, "ChangeCamera", changeCameraHandler());
    }
    // The blend step, after all per-frame updates (so a destination that follows its target in the
    // same phase has moved already when its execution order is lower).
    void lateUpdate() override {
        if (!_busy) {
            if (_customTransitionOperations.empty()) return;
            startHead();
        }
        stepRunning();
    }

private:
    EventHandler<TCameraType> changeCameraHandler() {
        return EventHandler<TCameraType>(this, &BaseCameraManager::onChangeCamera);
    }
    void onChangeCamera(host::Object*, Event<TCameraType>& e) { switchCamera(e.data(), 1.0f, host::Ease::Linear); }

    host::Transform* findParent() const {
        host::GameObject* parent = this->world().findWithTag(CameraTag);
        return parent ? &parent->transform() : nullptr;
    }

    // The camera behaviour of every direct child of the parent, in child order.
    std::vector<host::Ref<CameraBehaviour>> getCamerasFromParent() {
        std::vector<host::Ref<CameraBehaviour>> out;
        host::Transform* parent = _PARENT.get();
        if (!parent) return out;
        for (host::Transform* child : parent->children()) {
            CameraBehaviour* cam = child->gameObject().template getComponent<CameraBehaviour>();
            if (!cam) {
                host::Log::warning("[CameraManager::getCamerasFromParent] '" + child->gameObject().name() +
                                   "' has no camera behaviour.");
                continue;
            }
            host::Log::info("Camera: " + cam->gameObject().name() + " added list.");
            out.emplace_back(cam);
        }
        return out;
    }

    // Drops the registration. Camera behaviours that have left the parent are destroyed; those
    // still under it are kept, because the collection that follows registers them again.
    void destroyCameras() {
        _cachedDict.clear();
        for (auto& ref : _selectedCameras) {
            CameraBehaviour* cam = ref.get();
            if (cam && cam->transform().parent() != _PARENT.get()) host::destroyImmediate(cam);
        }
        _selectedCameras.clear();
    }

    void disableCameras() {
        for (auto& ref : _selectedCameras)
            if (CameraBehaviour* c = ref.get()) c->disableCamera();
    }

    void dynamicTransition(CameraBehaviour* from, CameraBehaviour* to, float duration = 1.0f,
                           host::Ease ease = host::Ease::Linear, Callback onCallback = {}) {
        CameraBehaviour* transition = _transitionCamera.get();
        if (!transition) throw VantorError("[CameraManager::dynamicTransition] there is no transition camera!");
        from->disableCamera();
        to->disableCamera();
        _currentCamera = to;
        transition->enableCamera();
        CustomTransition t;
        t.initialize(transition, from, to, duration, ease, std::move(onCallback));
        _customTransitionOperations.push_back(std::move(t));
    }

    void startHead() {
        _transition = &_customTransitionOperations.front();
        CameraBehaviour* from = _transition->from.get();
        CameraBehaviour* transition = _transition->transition.get();
        if (from && transition) {
            transition->transform().setPosition(from->transform().position());
            transition->transform().setRotation(from->transform().rotation());
            from->disableCamera();
            transition->enableCamera();
        }
        _transition->elapsedTime = 0.0f;
        _busy = true;
    }

    void stepRunning() {
        CustomTransition& t = *_transition;
        CameraBehaviour* from = t.from.get();
        CameraBehaviour* to = t.to.get();
        CameraBehaviour* transition = t.transition.get();
        if (!from || !to || !transition) {  // a camera of the blend was destroyed: end it now
            finishRunning();
            return;
        }
        t.elapsedTime = host::clamp01(t.elapsedTime + this->world().time().deltaTime / t.duration);
        // Summing frame steps in single precision falls a little short of 1 (60 steps of 1/60 s
        // give 0.99999994); so close counts as full progress, and a one-second blend takes one second.
        if (t.elapsedTime >= 1.0f - kProgressTolerance) t.elapsedTime = 1.0f;
        const float a = host::evaluateEase(t.ease, t.elapsedTime);
        host::Transform& moved = transition->transform();
        // Read every frame: a destination that follows a target is tracked during the blend.
        moved.setPosition(host::Vec3::lerp(from->transform().position(), to->transform().position(), a));
        moved.setRotation(host::Quat::lerp(from->transform().rotation(), to->transform().rotation(), a));
        transition->setFOV(host::lerp(from->FOV(), to->FOV(), a));
        const float gap = (to->transform().position() - moved.position()).sqrMagnitude();
        // At full progress rounding can keep the positions a hair apart; the blend ends then too.
        if (gap <= std::numeric_limits<float>::denorm_min() || t.elapsedTime >= 1.0f) finishRunning();
    }

    void finishRunning() {
        CustomTransition& t = *_transition;
        host::Ref<CameraBehaviour> to = t.to;
        Callback callback = std::move(t.onCompleteCallback);
        _busy = false;
        if (CameraBehaviour* transition = t.transition.get()) transition->disableCamera();
        if (CameraBehaviour* dest = to.get()) dest->enableCamera();
        _customTransitionOperations.pop_front();
        _transition = nullptr;
        if (callback && to) callback(to.get());
    }

    static std::string typeName(TCameraType type) {
        if (const char* name = boost::describe::enum_to_string(type, nullptr)) return name;
        return std::to_string(static_cast<long long>(type));
    }

    static constexpr float kProgressTolerance = 1e-5f;

    host::Ref<CameraBehaviour> _transitionCamera;
    std::vector<host::Ref<CameraBehaviour>> _selectedCameras;
    host::Ref<CameraBehaviour> _currentCamera;
    std::map<TCameraType, host::Ref<CameraBehaviour>> _cachedDict;
    std::vector<host::Ref<CameraBehaviour>> _cameraStack;  // top at the back
    host::Ref<host::Transform> _PARENT;
    // Oldest first; the running blend is the front. A deque keeps `_transition` valid while
    // callbacks queue further blends.
    std::deque<CustomTransition> _customTransitionOperations;
    bool _busy = false;
    CustomTransition* _transition = nullptr;
};

}  // namespace Vantor
