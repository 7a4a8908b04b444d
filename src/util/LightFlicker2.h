// LightFlicker2: a light that drifts its intensity, range and position towards random targets
// inside the unit sphere around the values it had before its first frame. Moving the object
// afterwards is overridden. The intensity never goes below zero.
#pragma once

#include <boost/describe.hpp>

#include "host/graphics/Light.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace Vantor {

class LightFlicker2 : public host::Behaviour {
public:
    float amountIntensity = 3.0f;
    float amountRange = 0.6f;
    float amountPos = 0.3f;  // world units
    float speed = 1.0f;

    float startIntensity = 0.0f;
    float startRange = 0.0f;
    host::Vec3 startPos{};
    float randomSpeed = 0.0f;  // per second
    host::Vec3 targetValue{};
    host::Vec3 currentValue{};
    host::Ref<host::Light> light;

protected:
    void start() override;
    void update() override;

private:
    void randomize();

    BOOST_DESCRIBE_CLASS(LightFlicker2, (), (amountIntensity, amountRange, amountPos, speed), (), ())
};

}  // namespace Vantor
