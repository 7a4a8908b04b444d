// The content loader: reads scene files (assets/scenes/<Name>.json) for World::loadScene and builds
// object templates for World::instantiate. Formats and error rules: docs/content.md.
#pragma once

#include <string>

namespace host {

class Scene;
class World;

// Sets the World's scene file loader. Called by the program and by tests before the first scene
// load (explicitly, not from a static initialiser, so that nothing depends on initialisation order).
void installContentLoader();

// Builds `scenes/<name>.json` (the scene's path when it has one) into `scene`; false after error
// lines when the file is missing or cannot be built as written.
bool loadSceneFile(World& world, Scene& scene, const std::string& name);

}  // namespace host
