// A headless world with a dispatcher and a camera rig built in code: a parent tagged
// "CameraParentTag" with three cameras (Main first, then the transition camera, then Close), each
// with its own pose and field of view, and the game's camera manager.
#pragma once

#include <string>

#include "HeadlessWorld.h"
#include "core/Dispatcher.h"
#include "host/graphics/Camera.h"
#include "view/CameraManager.h"
#include "view/MainCamera.h"
#include "view/TransitionCamera.h"

namespace view_tests {

using Cam = Vantor::BaseCamera<CameraType>;

class CameraRigFixture : public testing_support::HeadlessWorld {
protected:
    CameraRigFixture() {
        dispatcher = make("Dispatcher")->addComponent<Vantor::Dispatcher>();
        parent = make("Cameras");
        parent->setTag("CameraParentTag");
    }

    template <class C>
    C* addCamera(const std::string& name, CameraType type, host::Vec3 position, float fov, bool transition = false) {
        host::GameObject* go = make(name, &parent->transform());
        go->transform().setPosition(position);
        go->addComponent<host::Camera>()->setFieldOfView(fov);
        C* cam = go->addComponent<C>();
        cam->_type = type;
        cam->_isTransitionCamera = transition;
        return cam;
    }

    // The usual rig: Main, Transition, Close, and an initialised manager.
    void buildRig() {
        mainCam = addCamera<MainCamera>("Main Camera", CameraType::Main, {0, 10, -8}, 60);
        transitionCam = addCamera<TransitionCamera>("Transition Camera", CameraType::Transition, {5, 5, 5}, 50, true);
        closeCam = addCamera<MainCamera>("Close Camera", CameraType::Close, {2, 3, -2}, 40);
        closeCam->transform().setRotation(host::Quat::euler(30, 90, 0));
        manager = make("Managers")->addComponent<CameraManager>();
        manager->initialize();
    }

    static bool on(const Cam* c) { return c->camera()->enabled(); }

    Vantor::Dispatcher* dispatcher = nullptr;
    host::GameObject* parent = nullptr;
    Cam* mainCam = nullptr;
    Cam* transitionCam = nullptr;
    Cam* closeCam = nullptr;
    CameraManager* manager = nullptr;
};

}  // namespace view_tests
