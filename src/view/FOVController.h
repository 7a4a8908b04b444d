// Sets the main camera's vertical field of view from the screen's aspect ratio, once, when created:
// tall phones (9:19 and taller) get `fov_IPhoneX`, tablets (3:4 and wider) `fov_IPad`, the rest
// `fov_1080`. Later changes of screen size or orientation are not followed.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"

class FOVController : public host::Behaviour {
public:
    // The field of view chosen, degrees (0 before the creation hook ran).
    float currentFOV() const { return _currentFOV; }
    float defaultFOV() const { return fov_1080; }

    // Aspect (width / height) at or below which a screen counts as 9:19 or taller: 9/19 in single
    // precision, so a 1080 x 2280 screen is on the threshold.
    static constexpr float kTallAspect = 0.47368422f;
    // Aspect at or above which a screen counts as 3:4 or wider.
    static constexpr float kWideAspect = 0.75f;
    // The field of view for a screen of `width` x `height` pixels.
    float fovFor(int width, int height) const;

    // ---- editor fields, degrees ----
    float fov_IPad = 55.0f;
    float fov_1080 = 60.0f;
    float fov_IPhoneX = 65.0f;

protected:
    void awake() override;

private:
    float _currentFOV = 0.0f;

    BOOST_DESCRIBE_CLASS(FOVController, (), (fov_IPad, fov_1080, fov_IPhoneX), (), ())
};
