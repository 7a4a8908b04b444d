// FillImage: how much of a radial progress image is filled, 0 (empty) to 1 (full). It holds the
// value only; it stands in for the UI toolkit's filled image until menus and HUD drawing exist,
// which will read `fillAmount` from here or replace the component. Shown and hidden through its
// scene object (or a parent's) active flag, like any UI element.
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
