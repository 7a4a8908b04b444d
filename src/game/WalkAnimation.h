// The walk switch of a character's body: "isWalking" goes through the character's AnimatorComponent
// when it has one (the framework's wrapper over its controller), else to the controller itself.
#pragma once

#include "host/animation/AnimatorController.h"
#include "util/AnimatorComponent.h"

inline void setWalking(Vantor::AnimatorComponent* wrapper, host::AnimatorController* controller, bool walking) {
    if (wrapper && wrapper->animator()) {
        wrapper->setBool("isWalking", walking);
    } else if (controller) {
        controller->setBool("isWalking", walking);
    }
}
