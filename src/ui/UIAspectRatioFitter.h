// Corrects a UI element's size to its sprite's aspect ratio when enabled, by shrinking the side
// that is too long; exchangeRate() tells by what factor that side shrank ((1, 1) when nothing
// changed). The sprite is that of the button's target image when the element is a button, else
// the element's own image.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UITypes.h"

namespace Vantor {

class UIAspectRatioFitter : public host::Behaviour {
public:
    host::Vec2 exchangeRate() const { return _exchangeRate; }

    float textureAspectRatio = 0.0f;
    float rectAspectRatio = 0.0f;

protected:
    void onEnable() override;

private:
    host::Ref<host::RectTransform> _rectTransform;
    host::UIRect _textureRect;
    host::Vec2 _exchangeRate{1.0f, 1.0f};

    BOOST_DESCRIBE_CLASS(UIAspectRatioFitter, (), (), (), ())
};

}  // namespace Vantor
