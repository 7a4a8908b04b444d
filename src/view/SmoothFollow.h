// Moves its scene object toward `followedObject` plus the world offset `followDistance` with a
// critically damped spring of time constant `smoothTime`, after all per-frame updates.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/scene/Transform.h"

class SmoothFollow : public host::Behaviour {
public:
    float smoothTime = 0.0f;  // seconds
    host::Ref<host::Transform> followedObject;
    host::Vec3 followDistance{};   // world offset from the followed object
    host::Vec3 initialPosition{};  // kept for the scene; the behaviour does not read it
    host::Vec3 velocity{};         // spring state

protected:
    void lateUpdate() override;

private:
    BOOST_DESCRIBE_CLASS(SmoothFollow, (), (smoothTime, followedObject, followDistance, initialPosition, velocity), (),
                         ())
};
