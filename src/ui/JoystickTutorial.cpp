#include "ui/JoystickTutorial.h"

#include <cmath>

#include "host/core/Registration.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "host/tween/Tweens.h"

HOST_REGISTER_ENUM(JoystickTutorialState);
HOST_REGISTER_COMPONENT(JoystickTutorial, "JoystickTutorial", "JoystickTutorial");

void JoystickTutorial::awake() {
    state = JoystickTutorialState::CLOSED;
    // An object first activated by show() runs this hook inside show(); it stays shown.
    if (!_showing) gameObject().setActive(false);
}

host::Tween JoystickTutorial::fadeTo(float alpha) {
    host::CanvasGroup* group = canvasGroup.get();
    if (!group)
        return host::delayedCall(
            kFadeDuration, [] {}, false);
    host::Ref<host::CanvasGroup> ref(group);
    return host::fadeTo([ref] { return ref ? ref->alpha() : 0.0f; },
                        [ref](float a) {
                            if (ref) ref->setAlpha(a);
                        },
                        alpha, kFadeDuration)
        .setTarget(group);
}

void JoystickTutorial::show() {
    if (host::CanvasGroup* group = canvasGroup.get()) host::killTweensOf(group);
    _showing = true;
    gameObject().setActive(true);
    _showing = false;
    if (host::CanvasGroup* group = canvasGroup.get()) group->setAlpha(0.0f);
    host::Ref<JoystickTutorial> self(this);
    fadeTo(1.0f).onComplete([self] {
        if (!self) return;
        self->minShowCounter = self->minShowDuration;
        self->state = JoystickTutorialState::ACTIVE;
    });
}

// `state` stays ACTIVE while the hint fades out.
void JoystickTutorial::hide() {
    if (host::CanvasGroup* group = canvasGroup.get()) host::killTweensOf(group);
    host::Ref<JoystickTutorial> self(this);
    fadeTo(0.0f).onComplete([self] {
        if (!self) return;
        self->gameObject().setActive(false);
        self->state = JoystickTutorialState::CLOSED;
    });
}

void JoystickTutorial::update() {
    host::RectTransform* area = background.get();
    if (host::RectTransform* h = hand.get(); h && area) {
        const host::UIRect r = area->rect();
        const float t = float(world().time().time);
        // A figure-eight: the vertical swing runs twice as fast as the horizontal one.
        h->transform().setLocalPosition({handMovementArea * r.width * 0.5f * std::sin(t * handSpeed),
                                         handMovementArea * r.height * 0.5f * std::sin(2.0f * t * handSpeed), 0.0f});
    }
    minShowCounter -= world().time().deltaTime;
    // While the touch stays held this restarts the fade-out every frame, from the current alpha.
    if (minShowCounter <= 0.0f && state == JoystickTutorialState::ACTIVE && host::Input::of(world()).pointerHeld())
        hide();
}
