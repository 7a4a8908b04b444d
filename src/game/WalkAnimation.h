// The walk switch of a character's body: "isWalking" goes through the character's AnimatorComponent
// when it has one (the framework's wrapper over its controller), else to the controller itself.
// The wrapper also carries the walk's pace ("speedMultiplier") and its place in the cycle
// ("cycleOffset"), so characters walking side by side do not step in unison.
#pragma once

#include <cmath>

#include "host/animation/AnimatorController.h"
#include "util/AnimatorComponent.h"

inline void setWalking(Vantor::AnimatorComponent* wrapper, host::AnimatorController* controller, bool walking) {
    if (wrapper && wrapper->animator()) {
        wrapper->setBool("isWalking", walking);
    } else if (controller) {
        controller->setBool("isWalking", walking);
    }
}

// Sets the walk's pace when it changed (1 is the controller's own pace).
inline void setWalkPace(Vantor::AnimatorComponent* wrapper, float pace) {
    if (wrapper && wrapper->animator() && wrapper->animationSpeed() != pace) wrapper->changeSpeedMultiplier(pace);
}

// Gives each character its own place in the walk cycle, spread by the golden ratio over the
// characters' creation order: deterministic, and drawing nothing from the random service.
inline void spreadWalkCycle(Vantor::AnimatorComponent* wrapper, std::int64_t order) {
    if (!wrapper || !wrapper->animator()) return;
    const double spread = double(order) * 0.6180339887498949;
    wrapper->changeOffset(float(spread - std::floor(spread)));
}
