// FillImage: how much of a radial progress image is filled, 0 (empty) to 1 (full). It passes the
// value on to the host's filled image (an Image of type Filled) on the same object, which draws
// it; without one it only holds the value. Shown and hidden through its scene object (or a
// parent's) active flag, like any UI element.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Component.h"

class FillImage final : public host::Component {
public:
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
    BOOST_DESCRIBE_CLASS(FillImage, (), (), (), (_fillAmount))
};
