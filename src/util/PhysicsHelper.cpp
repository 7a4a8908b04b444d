/*
 * Turns a screen position into a camera ray and meets it with a plane or the colliders. The plane
 * overloads chain: the first adds the pointer position, the second the main camera, and the third
 * does the work. The collider query builds its own ray.
 */
#include "util/PhysicsHelper.h"

#include "host/input/Input.h"

namespace Vantor {

std::optional<host::Vec3> PhysicsHelper::raycastPlane(const host::Plane& plane) {
    return raycastPlane(plane, host::Input::current().mousePosition());
}

std::optional<host::Vec3> PhysicsHelper::raycastPlane(const host::Plane& plane, host::Vec2 mousePosition) {
    host::Camera* camera = host::Camera::main();
    // An empty result stands for a missing camera as well as a miss, so callers cannot tell the
    // two apart.
    if (!camera) return std::nullopt;
    return raycastPlane(*camera, plane, mousePosition);
}

std::optional<host::Vec3> PhysicsHelper::raycastPlane(const host::Camera& camera, const host::Plane& plane,
                                                      host::Vec2 mousePosition) {
    host::Ray ray = camera.screenPointToRay(mousePosition);
    float enter = 0.0f;
    // A miss reports a distance too (0 or behind the camera); that point is not on the ray's way.
    if (!plane.raycast(ray, enter)) return std::nullopt;
    return ray.getPoint(enter);
}

std::optional<host::RaycastHit> PhysicsHelper::raycast(host::LayerMask layerMask) {
    host::Camera* camera = host::Camera::main();
    if (!camera) return std::nullopt;
    host::Ray ray = camera->screenPointToRay(host::Input::current().mousePosition());
    return host::Physics::raycast(ray.origin, ray.direction, kRaycastDistance, layerMask);
}

}  // namespace Vantor
