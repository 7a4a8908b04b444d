#include "util/LightFlicker2.h"

#include <algorithm>
#include <cmath>

#include "host/context/EngineContext.h"
#include "host/core/Registration.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Vantor::LightFlicker2, "LightFlicker2", "Vantor::LightFlicker2");

namespace Vantor {

namespace {
// Uniform in the unit ball: a random direction times the cube root of a uniform radius fraction.
host::Vec3 insideUnitSphere(host::Random& r) {
    float z = r.range(-1.0f, 1.0f);
    float a = r.range(0.0f, 2.0f * host::kPi);
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float radius = std::cbrt(r.value());
    return host::Vec3{s * std::cos(a), s * std::sin(a), z} * radius;
}
}  // namespace

void LightFlicker2::start() {
    light = getComponent<host::Light>();
    if (host::Light* l = light.get()) {
        startIntensity = l->intensity();
        startRange = l->range();
    }
    startPos = transform().position();
    randomize();
}

void LightFlicker2::randomize() {
    host::Random& r = host::EngineContext::current().random();
    targetValue = insideUnitSphere(r);
    randomSpeed = r.range(10.0f, 40.0f) * speed;
}

void LightFlicker2::update() {
    if ((targetValue - currentValue).magnitude() < 0.1f) randomize();
    float k = std::clamp(world().time().deltaTime * randomSpeed, 0.0f, 1.0f);
    currentValue += (targetValue - currentValue) * k;
    if (host::Light* l = light.get()) {
        // A large amountIntensity over a dim light would swing below zero, which no light can be.
        l->setIntensity(std::max(0.0f, startIntensity + amountIntensity * currentValue.x));
        l->setRange(startRange + amountRange * currentValue.y);
    }
    transform().setPosition(startPos + currentValue * amountPos);
}

}  // namespace Vantor
