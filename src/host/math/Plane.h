// A plane in 3-D: a unit normal and the signed distance of the origin from it along that normal
// (points p on the plane satisfy dot(normal, p) + distance = 0). Ray tests report the distance
// along the ray, also for a miss, so callers that ignore the result still get a point.
#pragma once

#include <cmath>

#include "host/graphics/Ray.h"
#include "host/math/Math.h"

namespace host {

struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0.0f;

    Plane() = default;
    // Through `point`, facing `inNormal` (normalised here).
    Plane(Vec3 inNormal, Vec3 point) : normal(inNormal.normalized()), distance(-Vec3::dot(normal, point)) {}
    Plane(Vec3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

    // Positive on the side the normal points to.
    float getDistanceToPoint(Vec3 p) const { return Vec3::dot(normal, p) + distance; }
    bool getSide(Vec3 p) const { return getDistanceToPoint(p) > 0.0f; }
    Vec3 closestPointOnPlane(Vec3 p) const { return p - normal * getDistanceToPoint(p); }

    // True when the ray meets the plane in front of its origin; `enter` is the distance along the
    // ray to the plane: negative when the plane lies behind, 0 when the ray runs parallel to it.
    bool raycast(const Ray& ray, float& enter) const {
        float a = Vec3::dot(ray.direction, normal);
        float num = -Vec3::dot(ray.origin, normal) - distance;
        if (std::fabs(a) < kEpsilon) {
            enter = 0.0f;
            return false;
        }
        enter = num / a;
        return enter > 0.0f;
    }
};

}  // namespace host
