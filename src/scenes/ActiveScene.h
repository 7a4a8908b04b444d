// The scene the scene manager shows or loads, with the transition used for it.
#pragma once

#include <string>
#include <utility>

#include "scenes/ISceneTransition.h"

namespace Vantor {

struct ActiveScene {
    ActiveScene() = default;
    ActiveScene(std::string sceneName, SceneTransitionPtr transition)
        : sceneName(std::move(sceneName)), transition(std::move(transition)) {}

    std::string sceneName;
    SceneTransitionPtr transition;
};

}  // namespace Vantor
