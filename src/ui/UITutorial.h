// A tap hint: a hand swinging left and right over the hint until the first tap, which fades the
// hint out over 0.5 s along OutCirc and stops the hand. reset() re-arms it; the only trigger for
// that is the no-key check below, which no input device can satisfy, so a hint closes for good.
#pragma once

#include <boost/describe.hpp>

#include "host/scene/Behaviour.h"
#include "host/tween/Ease.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIText.h"

class UITutorial : public host::Behaviour {
public:
    static constexpr float kFadeDuration = 0.5f;  // seconds

    bool touched() const { return _touched; }
    bool isAvailable() const { return _isAvailable; }
    bool busy() const { return _busy; }

protected:
    void start() override;
    void update() override;

private:
    // Shows the hint again at full alpha and locks taps out for `_thresholdDuration` (real time).
    void reset();

    host::Ref<host::CanvasGroup> _canvasGroup;
    host::Ref<host::UIText> _text;               // not driven by code
    host::Ref<host::RectTransform> _arrowImage;  // not driven by code
    host::Ref<host::RectTransform> _handImage;
    float _duration = 0.0f;                           // not read
    float _speed = 2.0f;                              // radians per second of the swing
    host::Ease _animationStyle = host::Ease::Linear;  // not read
    bool _disableByTouch = false;
    host::UIRect _rect;
    host::Vec3 _initialPos{};
    bool _touched = false;
    float _thresholdDuration = 0.15f;  // seconds
    bool _busy = false;
    bool _isAvailable = false;

    BOOST_DESCRIBE_CLASS(UITutorial, (), (), (),
                         (_canvasGroup, _text, _arrowImage, _handImage, _duration, _speed, _animationStyle,
                          _disableByTouch))
};
