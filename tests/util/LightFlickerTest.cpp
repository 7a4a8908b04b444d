// The two light effects over frames: LightFlicker's noise band, LightFlicker2's drift, and both
// without a light.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "HeadlessWorld.h"
#include "host/graphics/Light.h"
#include "host/scene/Transform.h"
#include "util/LightFlicker.h"
#include "util/LightFlicker2.h"

namespace util_tests {
namespace {

using host::Light;

class LightEffectTest : public testing_support::HeadlessWorld {
protected:
    // Intensity and range are set before a test adds an effect, so the effect finds them as its
    // starting values. The position has three different coordinates, so a move or a mix-up of axes
    // shows.
    Light* makeLight(const char* name, float intensity, float range = 10.0f) {
        host::GameObject* go = make(name);
        go->transform().setPosition({1, 2, 3});
        Light* light = go->addComponent<Light>();
        light->setType(host::LightType::Point);
        light->setIntensity(intensity);
        light->setRange(range);
        return light;
    }
};

TEST_F(LightEffectTest, FlickerVariesBetweenHalfAndFullIntensity) {
    Light* light = makeLight("Gate Light", 2.0f);
    auto* flicker = light->gameObject().addComponent<Vantor::LightFlicker>();
    flicker->_flickerSpeed = 1.5f;
    std::set<float> seen;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        float v = light->intensity();
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 2.0f);
        seen.insert(v);
    }
    EXPECT_EQ(flicker->light(), light);  // taken from the same object
    EXPECT_FLOAT_EQ(flicker->initialIntensity(), 2.0f);
    // Many different values over a visible spread rule out a constant light and one that jumps
    // between a few levels.
    EXPECT_GT(seen.size(), 100u);
    EXPECT_GT(*seen.rbegin() - *seen.begin(), 0.1f);
}

TEST_F(LightEffectTest, FlickerAtSpeedZeroHoldsTheNoiseAtTheOrigin) {
    Light* light = makeLight("Lamp", 4.0f);
    // The speed is not set here; the test counts on its default being zero.
    light->gameObject().addComponent<Vantor::LightFlicker>();
    frames(2);
    float first = light->intensity();
    frames(30);
    EXPECT_FLOAT_EQ(light->intensity(), first);
    EXPECT_FLOAT_EQ(first, 3.0f);  // noise 0.5 at lattice points: halfway between 2 and 4
}

TEST_F(LightEffectTest, EffectsWithoutALightDoNothing) {
    host::GameObject* go = make("Empty");
    // A speed other than zero, so that the effect has a change to apply and still finds no light.
    go->addComponent<Vantor::LightFlicker>()->_flickerSpeed = 3.0f;
    go->addComponent<Vantor::LightFlicker2>();
    frames(20);
    // Leaves out the first letter to match both Error and error.
    EXPECT_EQ(log().countContaining("rror"), 0) << log().dump();
}

TEST_F(LightEffectTest, Flicker2AtSpeedZeroNeverMoves) {
    Light* light = makeLight("Torch", 1.5f, 6.0f);
    auto* drift = light->gameObject().addComponent<Vantor::LightFlicker2>();
    drift->speed = 0.0f;
    frames(60);
    // The random speed must follow speed down to zero; otherwise the light would still drift from
    // the values checked below.
    EXPECT_FLOAT_EQ(drift->randomSpeed, 0.0f);
    EXPECT_FLOAT_EQ(light->intensity(), 1.5f);
    EXPECT_FLOAT_EQ(light->range(), 6.0f);
    host::Vec3 p = light->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(LightEffectTest, Flicker2DriftsAroundItsStartAndNeverGoesNegative) {
    // amountIntensity 3 around 0.5 would swing down to -2.5.
    Light* light = makeLight("Candle", 0.5f, 4.0f);
    auto* drift = light->gameObject().addComponent<Vantor::LightFlicker2>();
    // Both start beyond what they look for, so the first frames replace them.
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        lowest = std::min(lowest, light->intensity());
        highest = std::max(highest, light->intensity());
        // The drift is a vector no longer than 1 that the amounts scale, which is why position and
        // range stay within amountPos and amountRange of their start. The 1e-4 allows for
        // rounding.
        EXPECT_LE(drift->currentValue.magnitude(), 1.0f + 1e-4f);
        EXPECT_LE(host::Vec3::distance(light->transform().position(), drift->startPos), drift->amountPos + 1e-4f);
        EXPECT_LE(std::abs(light->range() - 4.0f), drift->amountRange + 1e-4f);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_FLOAT_EQ(lowest, 0.0f);  // it did try to go below
    // The start is 0.5, so passing 1 shows that the drift goes up as well as down.
    EXPECT_GT(highest, 1.0f);
}

}  // namespace
}  // namespace util_tests
