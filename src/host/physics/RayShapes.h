// Exact ray tests against the primitive shapes in their own space (box centred on the origin,
// sphere and capsule about the origin, capsule along y). They spare the general convex cast for
// the colliders nearly every query meets. A ray that starts inside a shape does not hit it.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "host/math/Math.h"

namespace host {

struct ShapeRayHit {
    float fraction = 0;  // of `delta`, 0..1
    Vec3 normal;         // unit, outward, at the entry point
};

// A hit at `t` along the ray, or none when `t` lies outside 0..1.
inline std::optional<ShapeRayHit> rayHitWithin(float t, Vec3 normal) {
    if (!(t >= 0.0f && t <= 1.0f)) return std::nullopt;
    return ShapeRayHit{t, normal};
}

// The ray runs from `origin` to `origin + delta`. The box test is inline: a ray fan's loop over
// its colliders calls it for nearly every ray.
inline std::optional<ShapeRayHit> rayBox(Vec3 origin, Vec3 delta, Vec3 half) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    float enter = -kNone, leave = kNone;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(delta[i]) < 1e-12f) {
            if (std::fabs(origin[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - origin[i]) / delta[i], t1 = (half[i] - origin[i]) / delta[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0) return std::nullopt;  // miss, or starts inside
    Vec3 normal;
    normal[axis] = delta[axis] > 0 ? -1.0f : 1.0f;
    return rayHitWithin(enter, normal);
}
std::optional<ShapeRayHit> raySphere(Vec3 origin, Vec3 delta, float radius);
std::optional<ShapeRayHit> rayCapsule(Vec3 origin, Vec3 delta, float radius, float halfSegment);

}  // namespace host
