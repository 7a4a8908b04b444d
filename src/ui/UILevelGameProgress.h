// A level progress bar: a fill image stretched horizontally between its anchors whose shown ratio
// rises toward the requested one at `_progressAnimateSpeed` per second and drops to a smaller one
// at once. The fill is hidden while the request is 0.
#pragma once

#include <boost/describe.hpp>

#include "host/math/Math.h"
#include "host/scene/Behaviour.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIImage.h"

class UILevelGameProgress : public host::Behaviour {
public:
    void initialize() { update(0.0f); }
    // The requested fill, 0..1.
    void update(float fillRatio);

    float ratio() const { return _ratio; }
    float animatedRatio() const { return _animatedRatioValue; }

protected:
    void start() override;
    void update() override;

private:
    host::Ref<host::UIImage> _background;  // not driven by code
    host::Ref<host::UIImage> _progressBar;
    host::Ref<host::RectTransform> _progressBarRectTransform;
    float _progressAnimateSpeed = 0.1f;  // ratio per second
    host::Vec2 _size{};
    float _ratio = 0.0f;
    float _animatedRatioValue = 0.0f;

    BOOST_DESCRIBE_CLASS(UILevelGameProgress, (), (), (),
                         (_background, _progressBar, _progressBarRectTransform, _progressAnimateSpeed))
};
