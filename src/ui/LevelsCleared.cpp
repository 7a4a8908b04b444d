/*
 * The timer and an early confirm both end in proceed(), where `_shown` lets just the first one
 * load the next level.
 */
#include "ui/LevelsCleared.h"

#include "host/core/Registration.h"
#include "host/tween/Tweens.h"
#include "ui/GameMenuLink.h"

HOST_REGISTER_COMPONENT(LevelsCleared, "LevelsCleared", "LevelsCleared");

void LevelsCleared::show() {
    if (_shown) return;
    _shown = true;
    gameObject().setActive(true);
    host::Ref<LevelsCleared> self(this);
    host::delayedCall(_duration, [self] {
        if (self) self->proceed();
    }).setTarget(this);
}

void LevelsCleared::proceed() {
    if (!_shown) return;
    _shown = false;
    // A timer left running could cut the next showing short.
    host::killTweensOf(this);
    gameObject().setActive(false);
    if (const auto next = GameMenuLink::get().nextLevel) next();
}
