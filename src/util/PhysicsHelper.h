// PhysicsHelper: rays of the main camera through the pointer (or a screen point, in pixels) against
// a plane or the physics scene of the current world. Without a main camera every ray misses.
#pragma once

#include <optional>

#include "host/graphics/Camera.h"
#include "host/math/Plane.h"
#include "host/physics/components/PhysicsSystem.h"

namespace Vantor {

struct PhysicsHelper {
    static constexpr float kRaycastDistance = 1000.0f;  // world units

    // Where the ray through the pointer meets `plane`; none when it runs parallel to the plane or
    // the plane lies behind the camera.
    static std::optional<host::Vec3> raycastPlane(const host::Plane& plane);
    static std::optional<host::Vec3> raycastPlane(const host::Plane& plane, host::Vec2 mousePosition);
    // The same through a given camera (an editor's own view).
    static std::optional<host::Vec3> raycastPlane(const host::Camera& camera, const host::Plane& plane,
                                                  host::Vec2 mousePosition);
    // The first collider of `layerMask` on the ray through the pointer, up to kRaycastDistance.
    static std::optional<host::RaycastHit> raycast(host::LayerMask layerMask);
};

}  // namespace Vantor
