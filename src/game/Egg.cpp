/*
 * Tilts the object once and starts an endless linear rotation tween, so no per-frame code is
 * needed here.
 */
#include "game/Egg.h"

#include "host/core/Registration.h"
#include "host/tween/TransformTweens.h"

HOST_REGISTER_COMPONENT(Egg, "Egg", "Egg");

void Egg::start() {
    transform().setEulerAngles({_initialXRotation, 0, 0});
    // With the defaults, the first cycle turns from (20, 0, 0) to (20, 120, 0).
    _targetRotation.x = _initialXRotation;
    host::rotateTo(transform(), _targetRotation, _rotationSpeed)
        .setEase(host::Ease::Linear)
        .setLoops(-1, host::LoopType::Incremental);
}
