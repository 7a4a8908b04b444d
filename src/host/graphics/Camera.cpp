/*
 * Places a camera in its world's RenderSystem and converts points and rays between world, viewport
 * and pixel space. Viewport space is the hub: the screen conversions only scale by the pixel size
 * and leave the projection to the viewport ones. Both directions take the view's size from
 * halfExtents(), so they stay inverses of each other as long as they share it. The static lookups
 * read the lists that onEnable() and onDisable() maintain through the current world.
 */
#include "host/graphics/Camera.h"

#include "host/core/Registration.h"
#include "host/core/Log.h"
#include "host/graphics/RenderSystem.h"
#include "host/graphics/RenderTexture.h"
#include "host/scene/World.h"

namespace host {

HOST_REGISTER_COMPONENT(Camera, "Camera", "Camera");

namespace {
RenderSystem* systemOfCurrent() {
    World* w = World::current();
    return w ? &w->render() : nullptr;
}

// Keeps a division by a distance of (almost) zero finite: a point in the camera's plane maps far
// out instead of to infinity or NaN.
float safeDepth(float z) {
    // The sign is kept, so a point just behind the plane stays on its own side; exactly 0 counts
    // as in front and becomes 1e-6.
    constexpr float kMin = 1e-6f;
    return std::fabs(z) < kMin ? (z < 0 ? -kMin : kMin) : z;
}
}  // namespace

Camera* Camera::main() {
    RenderSystem* s = systemOfCurrent();
    return s ? s->mainCamera() : nullptr;
}

Camera* Camera::current() {
    RenderSystem* s = systemOfCurrent();
    return s ? s->drawingCamera() : nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Static because a reference is returned, which must stay valid after the call when there is
    // no current world.
    static const std::vector<Camera*> none;
    RenderSystem* s = systemOfCurrent();
    return s ? s->cameras() : none;
}

int Camera::pixelWidth() const {
    return _targetTexture ? _targetTexture->width() : RenderSystem::targetSize(world()).width;
}
int Camera::pixelHeight() const {
    return _targetTexture ? _targetTexture->height() : RenderSystem::targetSize(world()).height;
}

float Camera::aspect() const {
    // An override of zero or less is ignored, and a target without height gives 1, so the
    // conversions never divide by a zero height here.
    if (_aspectOverride && *_aspectOverride > 0) return *_aspectOverride;
    PixelSize size{pixelWidth(), pixelHeight()};
    return size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
}

Vec2 Camera::halfExtents() const {
    float a = aspect();
    if (_orthographic) return {_orthographicSize * a, _orthographicSize};
    // At 60 degrees and aspect 2 this gives tan(30°) = 0.577 upwards and 1.155 sideways.
    float t = std::tan(_fieldOfView * kDeg2Rad * 0.5f);
    return {t * a, t};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = t.rotation().inverse() * (world - t.position());
    Vec2 half = halfExtents();
    // Perspective shrinks with distance: at 60 degrees, local y 2.887 at z 10 becomes 0.2887, half
    // of 0.577, hence viewport y 0.75. Behind the camera the scale is negative and x and y come
    // out mirrored, so callers must check z first.
    float scale = _orthographic ? 1.0f : 1.0f / safeDepth(local.z);
    float nx = local.x * scale / half.x, ny = local.y * scale / half.y;
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    const Transform& t = transform();
    Vec2 half = halfExtents();
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    float scale = _orthographic ? 1.0f : v.z;
    Vec3 local{nx * half.x * scale, ny * half.y * scale, v.z};
    return t.position() + t.rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    // A target of zero size counts as one pixel, which keeps the divisions finite.
    float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    return viewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Ray Camera::viewportPointToRay(Vec2 v) const {
    const Transform& t = transform();
    Vec3 nearPoint = viewportToWorldPoint({v.x, v.y, _nearClipPlane});
    // Orthographic rays are all parallel; perspective rays fan out from the camera's position,
    // which needs a near distance above zero to yield a direction.
    if (_orthographic) return {nearPoint, t.forward()};
    return {nearPoint, (nearPoint - t.position()).normalized()};
}

Ray Camera::screenPointToRay(Vec2 s) const {
    float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    return viewportPointToRay({s.x / w, s.y / h});
}

CameraData Camera::cameraData() const {
    const Transform& t = transform();
    CameraData d;
    d.position = t.position();
    d.rotation = t.rotation();
    d.fovDegrees = _fieldOfView;
    d.nearClip = _nearClipPlane;
    d.farClip = _farClipPlane;
    // Zero marks a perspective camera, so an orthographic size of 0 is raised to stay
    // distinguishable from it.
    d.orthographicSize = _orthographic ? std::max(_orthographicSize, 1e-4f) : 0.0f;
    return d;
}

void Camera::onEnable() { RenderSystem::of(world()).enlist(*this); }
void Camera::onDisable() { RenderSystem::of(world()).delist(*this); }

bool Camera::render() {
    if (!_targetTexture) {
        Log::warning("[Camera::render] '" + name() + "' has no target texture.");
        return false;
    }
    RenderSystem& system = RenderSystem::of(world());
    if (!system.renderCamera(world(), *this, _targetTexture->width(), _targetTexture->height(),
                             _targetTexture->pixels())) {
        Log::warning("[Camera::render] '" + name() + "': there is no renderer to draw with.");
        return false;
    }
    return true;
}

}  // namespace host
