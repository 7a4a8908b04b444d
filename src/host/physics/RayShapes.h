// Exact ray tests against the primitive shapes in their own space (box centred on the origin,
// sphere and capsule about the origin, capsule along y). They spare the general convex cast for
// the colliders nearly every query meets. A ray that starts inside a shape does not hit it.
#pragma once

#include <optional>

#include "host/math/Math.h"

namespace host {

struct ShapeRayHit {
    float fraction = 0;  // of `delta`, 0..1
    Vec3 normal;         // unit, outward, at the entry point
};

// The ray runs from `origin` to `origin + delta`.
std::optional<ShapeRayHit> rayBox(Vec3 origin, Vec3 delta, Vec3 halfExtents);
std::optional<ShapeRayHit> raySphere(Vec3 origin, Vec3 delta, float radius);
std::optional<ShapeRayHit> rayCapsule(Vec3 origin, Vec3 delta, float radius, float halfSegment);

}  // namespace host
