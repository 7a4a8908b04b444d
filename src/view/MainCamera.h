// The camera that follows the player; it also plays its particle effect on "FINISH_PARTICLE"
// (payload int, not read), sent when the level's delivery target is reached. It listens while the
// behaviour is enabled, whether or not the manager has its camera component switched on.
#pragma once

#include <boost/describe.hpp>

#include "core/Event.h"
#include "host/graphics/ParticleSystem.h"
#include "view/BaseCamera.h"
#include "view/CameraType.h"

class MainCamera : public Vantor::BaseCamera<CameraType> {
public:
    MainCamera() = default;

    host::Ref<host::ParticleSystem> _particle;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void onFinishParticle(host::Object* sender, Vantor::Event<int>& e);

    BOOST_DESCRIBE_CLASS(MainCamera, (Vantor::BaseCamera<CameraType>), (_particle), (), ())
};
