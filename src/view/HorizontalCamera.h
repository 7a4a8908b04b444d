// Keeps a camera's horizontal field of view at `m_fieldOfView` degrees whatever the aspect ratio,
// by recomputing the vertical field of view whenever the aspect changes; the orthographic size is
// scaled the same way (`m_orthographicSize` is the size at aspect 1).
#pragma once

#include <boost/describe.hpp>

#include "host/graphics/Camera.h"
#include "host/math/Math.h"
#include "host/scene/Behaviour.h"

namespace Vantor {

class HorizontalCamera : public host::Behaviour {
public:
    float FieldOfView() const { return m_fieldOfView; }
    // A different value is stored and applied; the same value does nothing.
    void setFieldOfView(float degrees);
    float OrthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size);
    // Applies the adjustment for the camera's current aspect ratio.
    void RefreshCamera();

    // The vertical field of view (degrees, before clamping) that shows `horizontalDegrees` across
    // a view of aspect `aspect` (width / height).
    static float verticalFov(float horizontalDegrees, float aspect);

    host::Ref<host::Camera> m_camera;  // found on the first refresh
    float lastAspect = 0.0f;           // aspect ratio at the last adjustment
    // ---- editor fields ----
    float m_fieldOfView = 60.0f;  // degrees, horizontal
    float m_orthographicSize = 5.0f;
    host::Vec2 _fovMinMax{0.0f, 180.0f};  // degrees, bounds of the vertical field of view

protected:
    void onEnable() override { RefreshCamera(); }
    void update() override;

private:
    void AdjustCamera(float aspect);

    BOOST_DESCRIBE_CLASS(HorizontalCamera, (), (m_fieldOfView, m_orthographicSize, _fovMinMax), (), ())
};

}  // namespace Vantor
