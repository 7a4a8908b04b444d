#include "util/LightFlicker.h"

#include "host/core/Registration.h"
#include "host/math/Perlin.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(Vantor::LightFlicker, "LightFlicker", "Vantor::LightFlicker");

namespace Vantor {

void LightFlicker::start() {
    if (!_light) _light = getComponent<host::Light>();
    if (host::Light* l = light()) _initialIntensity = l->intensity();
}

void LightFlicker::update() {
    host::Light* l = light();
    if (!l) return;  // no light on the object, or it was destroyed: nothing to flicker
    float t = float(world().time().time) * _flickerSpeed;
    float n = host::perlinNoise(t, t);
    l->setIntensity(host::lerp(_initialIntensity * 0.5f, _initialIntensity, n));
}

}  // namespace Vantor
