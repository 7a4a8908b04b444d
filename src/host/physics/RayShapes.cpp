#include "host/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// First root of |o + t d| = r, or kNone when the ray starts inside or never closes in.
float entrySphere(Vec3 o, Vec3 d, float r) {
    float a = Vec3::dot(d, d), b = 2 * Vec3::dot(o, d), c = Vec3::dot(o, o) - r * r;
    if (c <= 0 || a < 1e-12f || b >= 0) return kNone;
    float disc = b * b - 4 * a * c;
    return disc < 0 ? kNone : (-b - std::sqrt(disc)) / (2 * a);
}

}  // namespace

std::optional<ShapeRayHit> raySphere(Vec3 origin, Vec3 delta, float radius) {
    if (origin.sqrMagnitude() <= radius * radius) return std::nullopt;
    float t = entrySphere(origin, delta, radius);
    if (t == kNone) return std::nullopt;
    return rayHitWithin(t, (origin + delta * t) / radius);
}

std::optional<ShapeRayHit> rayCapsule(Vec3 origin, Vec3 delta, float radius, float h) {
    Vec3 nearestOnAxis{0, std::clamp(origin.y, -h, h), 0};
    if ((origin - nearestOnAxis).sqrMagnitude() <= radius * radius) return std::nullopt;
    // The capsule is a cylinder between the caps' centres plus two spheres: the first entry into
    // any of them. The cylinder's flat ends lie inside the spheres, so its wall is all we need.
    float best = kNone;
    Vec3 normal;
    float wall = entrySphere({origin.x, 0, origin.z}, {delta.x, 0, delta.z}, radius);
    if (wall != kNone && std::fabs(origin.y + delta.y * wall) <= h) {
        best = wall;
        Vec3 p = origin + delta * wall;
        normal = Vec3{p.x, 0, p.z} / radius;
    }
    for (float cap : {h, -h}) {
        Vec3 c{0, cap, 0};
        float t = entrySphere(origin - c, delta, radius);
        if (t < best) {
            best = t;
            normal = (origin + delta * t - c) / radius;
        }
    }
    if (best == kNone) return std::nullopt;
    return rayHitWithin(best, normal);
}

}  // namespace host
