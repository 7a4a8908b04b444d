// The content loader: reads scene files (assets/scenes/<Name>.json) for World::loadScene and builds
// object templates for World::instantiate. Formats and error rules: docs/content.md.
#pragma once

#include <string>

namespace host {

class Scene;
class World;

// Makes loadSceneFile the scene file loader of the current engine context's worlds (those not
// handed one with World::setSceneLoader, as the Engine does). Called by tests before the first
// scene load (explicitly, not from a static initialiser, so that nothing depends on initialisation
// order).
void installContentLoader();

// Builds `scenes/<name>.json` (the scene's path when it has one) into `scene`; false after error
// lines when the file is missing or cannot be built as written.
bool loadSceneFile(World& world, Scene& scene, const std::string& name);

}  // namespace host
