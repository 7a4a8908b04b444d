// LightFlicker: a light whose intensity follows smooth 2-D Perlin noise over game time, between
// half and all of the intensity it had before its first frame.
#pragma once

#include <boost/describe.hpp>

#include "host/graphics/Light.h"
#include "host/scene/Behaviour.h"

namespace Vantor {

class LightFlicker : public host::Behaviour {
public:
    host::Light* light() const { return _light.get(); }
    float initialIntensity() const { return _initialIntensity; }

    host::Ref<host::Light> _light;  // optional: the light on the same object when empty
    float _flickerSpeed = 0.0f;     // noise units per second

protected:
    void start() override;
    void update() override;

private:
    float _initialIntensity = 0.0f;

    BOOST_DESCRIBE_CLASS(LightFlicker, (), (_light, _flickerSpeed), (), ())
};

}  // namespace Vantor
