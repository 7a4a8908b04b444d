#include "ui/UILevelGameProgress.h"

#include <algorithm>
#include <limits>

#include "host/core/Registration.h"
#include "host/scene/World.h"

HOST_REGISTER_COMPONENT(UILevelGameProgress, "UILevelGameProgress", "UILevelGameProgress");

void UILevelGameProgress::start() {
    if (host::RectTransform* rt = _progressBarRectTransform.get()) _size = rt->rect().size();
    _animatedRatioValue = 0.0f;
}

void UILevelGameProgress::update() {
    _animatedRatioValue = std::min(_animatedRatioValue + world().time().deltaTime * _progressAnimateSpeed, _ratio);
    host::RectTransform* rt = _progressBarRectTransform.get();
    if (!rt) return;
    // rect width - size delta is the width between the anchors; pulling the right edge in by the
    // unfilled share of it leaves the fill covering the shown ratio from the left.
    const float span = rt->rect().width - rt->sizeDelta().x;
    rt->setOffsetMax({-span * (1.0f - _animatedRatioValue), rt->offsetMax().y});
    _size = rt->rect().size();
}

void UILevelGameProgress::update(float fillRatio) {
    _ratio = fillRatio;
    if (host::UIImage* bar = _progressBar.get()) bar->setEnabled(fillRatio > std::numeric_limits<float>::denorm_min());
}
