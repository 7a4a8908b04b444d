/*
 * Converts a wanted horizontal opening into the vertical one the camera takes. The setters and
 * onEnable go through RefreshCamera, which looks the camera up while the reference is empty and
 * re-applies unconditionally; update re-applies only when the aspect differs from the one
 * AdjustCamera last recorded.
 */
#include "view/HorizontalCamera.h"

#include <algorithm>
#include <cmath>

#include "host/core/Registration.h"

HOST_REGISTER_COMPONENT(Vantor::HorizontalCamera, "HorizontalCamera", "Vantor::HorizontalCamera");

namespace Vantor {

namespace {
constexpr float kRad2Deg = 57.29578f;
}

float HorizontalCamera::verticalFov(float horizontalDegrees, float aspect) {
    const float k = 1.0f / aspect;
    return 2.0f * std::atan(k * std::tan(horizontalDegrees * host::kPi / 180.0f / 2.0f)) * kRad2Deg;
}

void HorizontalCamera::setFieldOfView(float degrees) {
    if (degrees == m_fieldOfView) return;
    m_fieldOfView = degrees;
    RefreshCamera();
}

void HorizontalCamera::setOrthographicSize(float size) {
    if (size == m_orthographicSize) return;
    m_orthographicSize = size;
    RefreshCamera();
}

void HorizontalCamera::RefreshCamera() {
    if (!m_camera) m_camera = getComponent<host::Camera>();
    if (host::Camera* camera = m_camera.get()) AdjustCamera(camera->aspect());
}

void HorizontalCamera::update() {
    host::Camera* camera = m_camera.get();
    if (camera && camera->aspect() != lastAspect) AdjustCamera(camera->aspect());
}

// Dereferences `m_camera` directly, so a caller must have checked it first, as both callers do.
void HorizontalCamera::AdjustCamera(float aspect) {
    lastAspect = aspect;
    host::Camera& camera = *m_camera;
    // min after max rather than std::clamp, which has no meaning for bounds set the wrong way round.
    camera.setFieldOfView(std::min(std::max(verticalFov(m_fieldOfView, aspect), _fovMinMax.x), _fovMinMax.y));
    camera.setOrthographicSize(m_orthographicSize / aspect);
}

}  // namespace Vantor
