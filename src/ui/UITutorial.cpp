/*
 * Three flags drive the hint: _isAvailable gates the whole per-frame update, _touched lets one tap
 * start one fade, and _busy holds taps off after a re-arm. start() caches the rect and the hand's
 * rest position, and update() computes the swing from those, so the motion gathers no drift.
 */
#include "ui/UITutorial.h"

#include <cmath>

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/tween/Tweens.h"

HOST_REGISTER_COMPONENT(UITutorial, "UITutorial", "UITutorial");

namespace {
// The name of "no key": the input state never presses a key without a name.
constexpr const char* kNoKey = "";
}  // namespace

void UITutorial::start() {
    if (auto* rt = getComponent<host::RectTransform>()) _rect = rt->rect();
    if (host::RectTransform* h = _handImage.get()) _initialPos = h->transform().localPosition();
    _isAvailable = true;
}

void UITutorial::update() {
    if (!_isAvailable) return;
    if (host::RectTransform* h = _handImage.get()) {
        const float t = float(world().time().time);
        // The offset reaches 0.4 of the rect's width either way: a 500-unit rect gives 200 units
        // each side, and at speed 2 a full swing takes about 3.14 s.
        h->transform().setLocalPosition(
            {_initialPos.x + std::sin(t * _speed) * _rect.width * 0.4f, _initialPos.y, _initialPos.z});
    }
    const host::Input& input = host::Input::of(world());
    if (!_busy && !_touched && input.pointerDown()) {
        _touched = true;
        host::Ref<UITutorial> self(this);
        // The hand keeps swinging during the fade, because _isAvailable drops only when this
        // callback runs.
        auto done = [self] {
            if (self) self->_isAvailable = false;
        };
        if (host::CanvasGroup* group = _canvasGroup.get()) {
            host::Ref<host::CanvasGroup> g(group);
            host::fadeTo([g] { return g ? g->alpha() : 0.0f; },
                         [g](float a) {
                             if (g) g->setAlpha(a);
                         },
                         0.0f, kFadeDuration)
                .setEase(host::Ease::OutCirc)
                .setTarget(group)
                .onComplete(done);
        } else {
            host::delayedCall(kFadeDuration, done, false);
        }
    }
    if (_disableByTouch && input.keyDown(kNoKey)) reset();
}

void UITutorial::reset() {
    _busy = true;
    _isAvailable = true;
    _touched = false;
    if (host::CanvasGroup* group = _canvasGroup.get()) {
        // A fade still running would pull the alpha down again after it is restored.
        host::killTweensOf(group);
        group->setAlpha(1.0f);
    }
    host::Ref<UITutorial> self(this);
    host::delayedCall(_thresholdDuration, [self] {
        if (self) self->_busy = false;
    });
}
