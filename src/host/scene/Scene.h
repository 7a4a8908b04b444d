// Scenes: named groups of scene objects. The World keeps the loaded scenes, the active one and a
// persistent scene that holds the objects marked to survive scene loads.
#pragma once

#include <string>
#include <vector>

namespace host {

class GameObject;

enum class LoadSceneMode { Single, Additive };
const char* loadSceneModeName(LoadSceneMode mode);  // "Single" / "Additive"

class Scene {
public:
    int handle() const { return _handle; }
    const std::string& name() const { return _name; }
    // Asset path of the scene file, empty for scenes built in code.
    const std::string& path() const { return _path; }
    bool isLoaded() const { return _loaded; }
    std::vector<GameObject*> rootObjects() const;

private:
    friend class World;
    friend class SceneLoader;
    class World* _world = nullptr;
    int _handle = 0;
    std::string _name;
    std::string _path;
    bool _loaded = false;
};

// A copyable value naming a scene, the payload of scene notifications and events.
struct SceneHandle {
    int handle = 0;
    std::string name;
    std::string path;
    bool valid() const { return handle != 0; }
    bool operator==(const SceneHandle& o) const { return handle == o.handle; }
};

}  // namespace host
