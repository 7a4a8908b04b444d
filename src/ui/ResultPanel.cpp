/*
 * Shows the result panel and fits it to the screen. show sets the stars and starts a tween that
 * drives `_appear` from 0 to 1. layout, run each frame, turns that number into the alpha and the
 * pop, and multiplies the pop by the scale from fit.
 */
#include "ui/ResultPanel.h"

#include <algorithm>

#include "host/core/Registration.h"
#include "host/tween/Ease.h"
#include "host/tween/Tweens.h"

HOST_REGISTER_COMPONENT(ResultPanel, "ResultPanel", "ResultPanel");

namespace {
// The panel pops from this share of its size as it comes in.
constexpr float kPopFrom = 0.85f;
}  // namespace

// With a reserve of 420 and a margin of 40, an area of 1920 x 1080 leaves 1840 x 620. Content of
// 760 x 780 then gets scale 620 / 780, about 0.79, and centreY -500 + 310 = -190.
ResultPanel::Fit ResultPanel::fit(host::Vec2 area, host::Vec2 content, float topReserve, float margin) {
    const float roomW = std::max(area.x - 2.0f * margin, 1.0f);
    const float roomH = std::max(area.y - topReserve - margin, 1.0f);
    Fit f;
    if (content.x > 0 && content.y > 0) f.scale = std::min({1.0f, roomW / content.x, roomH / content.y});
    // The room spans from `margin` above the bottom edge to `topReserve` below the top edge.
    const float bottom = -area.y * 0.5f + margin;
    f.centreY = bottom + roomH * 0.5f;
    return f;
}

bool ResultPanel::shown() const { return _shownStars >= 0 && gameObject().activeSelf(); }

void ResultPanel::show(int stars) {
    const bool already = shown();
    _shownStars = std::clamp(stars, 0, 3);
    const host::Ref<host::UIImage> images[3] = {_star1, _star2, _star3};
    for (int i = 0; i < 3; ++i)
        if (host::UIImage* image = images[i].get()) image->setSprite(i < _shownStars ? _starOn.get() : _starOff.get());
    if (already) return;  // a second result of one level changes the contents, not the entrance
    gameObject().setActive(true);
    // An older tween would go on writing `_appear` beside the new one.
    host::killTweensOf(this);
    _appear = 0.0f;
    host::Ref<ResultPanel> self(this);
    host::tweenFloat(0.0f, 1.0f, _tweenTime,
                     [self](float v) {
                         if (self) self->_appear = v;
                     })
        .setEase(host::Ease::OutBack)
        .setIgnoreTimeScale()
        .setTarget(this);
    // Applies the starting alpha and scale at once instead of waiting for lateUpdate.
    layout();
}

void ResultPanel::hide() {
    host::killTweensOf(this);
    _shownStars = -1;
    _appear = 1.0f;
    gameObject().setActive(false);
}

void ResultPanel::layout() {
    // Doubling ends the fade at half of `_appear`: 0.25 gives alpha 0.5. The clamp also cuts the
    // overshoot of OutBack above 1, which the pop keeps.
    if (host::CanvasGroup* group = _group.get()) group->setAlpha(std::clamp(_appear * 2.0f, 0.0f, 1.0f));
    host::RectTransform* panel = _panel.get();
    if (!panel) return;
    const host::UIRect area = host::RectTransform::of(gameObject()).rect();
    const Fit f = fit(area.size(), _contentSize, _topReserve, _margin);
    const float pop = kPopFrom + (1.0f - kPopFrom) * _appear;
    panel->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->setAnchoredPosition({0.0f, f.centreY});
    panel->transform().setLocalScale(host::Vec3::one() * (f.scale * pop));
}
