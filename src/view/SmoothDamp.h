// Critically damped spring smoothing of a point toward a goal, with no speed limit: the step the
// follow cameras and the smooth follower take every update. `velocity` is the spring's state and
// must be carried from one call to the next.
#pragma once

#include <algorithm>

#include "host/math/Math.h"

namespace Vantor {

// `smoothTime` is roughly the time to reach the goal (seconds); `dt` the step (seconds). The result
// never passes the goal: a step that would overshoot lands on it and stops the spring.
inline host::Vec3 smoothDamp(host::Vec3 current, host::Vec3 goal, host::Vec3& velocity, float smoothTime, float dt) {
    using host::Vec3;
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);  // a zero time constant would divide by zero
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Padé approximation of exp(-x), accurate enough for any step a frame takes.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - goal;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = goal + (change + temp) * decay;
    if (Vec3::dot(goal - current, out - goal) > 0.0f) {
        out = goal;
        velocity = Vec3{};
    }
    return out;
}

}  // namespace Vantor
