/*
 * Makes the covering operations and the loading bar query throw, so a subclass that leaves one out
 * still compiles and fails only when that operation is called.
 */
#include "scenes/SceneTransition.h"

#include "core/VantorError.h"

namespace Vantor {

void SceneTransition::onTransitionIn(host::UIImage&, Callback) {
    throw VantorError("[SceneTransition::onTransitionIn] This method must be overrided by the subclass.");
}

void SceneTransition::onTransitionOut(host::UIImage&, Callback) {
    throw VantorError("[SceneTransition::onTransitionOut] This method must be overrided by the subclass.");
}

bool SceneTransition::showLoadingBar() const {
    throw VantorError("[SceneTransition::showLoadingBar] This method must be overrided by the subclass.");
}

}  // namespace Vantor
