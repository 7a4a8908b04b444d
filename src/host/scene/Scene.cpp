/*
 * Names load modes and finds a scene's live, parentless objects by scanning the whole World on
 * each call; without a World the result is empty.
 */
#include "host/scene/Scene.h"

#include "host/scene/World.h"

namespace host {

const char* loadSceneModeName(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "Single" : "Additive"; }

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    if (!_world) return out;
    for (GameObject* go : _world->allObjects())
        if (go->alive() && !go->transform().parent() && go->scene() == this) out.push_back(go);
    return out;
}

}  // namespace host
