#include "host/content/ContentLoader.h"

#include "host/content/AssetDatabase.h"
#include "host/content/ContentErrors.h"
#include "host/content/ObjectBuilder.h"
#include "host/content/ObjectTemplate.h"
#include "host/core/Log.h"
#include "host/scene/World.h"

namespace host {

void installContentLoader() { World::setSceneFileLoader(&loadSceneFile); }

bool loadSceneFile(World& world, Scene& scene, const std::string& name) {
    std::string file = scene.path().empty() ? "scenes/" + name + ".json" : scene.path();
    auto text = AssetDatabase::readFile(file);
    if (!text) {
        content::logContentError(file, "file not found");
        return false;
    }
    // New objects go to the active scene; make sure that is the one being loaded.
    Scene* previous = world.activeScene();
    world.setActiveScene(scene);
    bool ok = content::buildScene(world, *text, file);
    if (previous && previous != &scene && world.sceneByHandle(previous->handle())) world.setActiveScene(*previous);
    return ok;
}

// ---- World members that build templates -----------------------------------------------------------

GameObject* World::instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    beginBatch();
    GameObject* root = content::buildTemplate(*this, tmpl, parent);
    endBatch();
    return root;
}

GameObject* World::instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    beginBatch();
    GameObject* root = content::buildTemplate(*this, tmpl, parent);
    // World pose, set before the batch ends so that creation hooks see it.
    if (root) {
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    endBatch();
    return root;
}

}  // namespace host
