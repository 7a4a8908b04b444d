// The World's scenes: creating, loading (through the scene loader it was handed, else its context's
// default), unloading, deferred loads and the scene-loaded listeners.
#include <algorithm>

#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/scene/World.h"

namespace host {

namespace {
// Per engine context: the loader of the worlds that were handed none (installContentLoader).
struct DefaultSceneLoader {
    World::SceneFileLoader loader;
};
}  // namespace

void World::setSceneFileLoader(SceneFileLoader loader) {
    EngineContext::current().state<DefaultSceneLoader>().loader = std::move(loader);
}

Scene& World::createScene(const std::string& name, const std::string& path) {
    auto s = std::make_unique<Scene>();
    s->_world = this;
    s->_handle = _nextSceneHandle++;
    s->_name = name;
    s->_path = path;
    s->_loaded = true;
    Scene* raw = s.get();
    _scenes.push_back(std::move(s));
    if (!_active) _active = raw;
    return *raw;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s.get() != _persistent && s->isLoaded()) out.push_back(s.get());
    return out;
}

Scene* World::sceneByHandle(int handle) const {
    for (auto& s : _scenes)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

void World::unloadSceneNow(Scene& scene) {
    bool wasLoaded = scene._loaded;  // a scene whose load failed was never announced
    for (GameObject* go : scene.rootObjects()) destroyObjectNow(*go);
    scene._loaded = false;
    if (_active == &scene) {
        _active = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _persistent && s->isLoaded()) {
                _active = s.get();
                break;
            }
    }
    SceneHandle unloaded = handleOf(scene);
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; }),
                  _scenes.end());
    if (wasLoaded) forEachSystem([&](WorldSystem& s) { s.onSceneUnloaded(*this, unloaded); });
    // The scene is gone; what only it used goes too (the pointer is only a key here).
    AssetDatabase::releaseOwner(&scene);
}

void World::unloadScene(Scene& scene) {
    if (&scene == _persistent) return;
    unloadSceneNow(scene);
}

bool World::loadScene(const std::string& name, LoadSceneMode mode) {
    EngineContext::Scope contextScope(*_context);
    const SceneFileLoader& sceneFileLoader = _sceneLoader ? _sceneLoader : _context->state<DefaultSceneLoader>().loader;
    if (!sceneFileLoader) {
        Log::error("Scene '" + name + "' cannot be loaded: no scene file loader is set.");
        return false;
    }
    // Assets the old scenes share with the new one stay loaded across the switch.
    AssetDatabase::Hold keepShared;
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : loadedScenes()) unloadSceneNow(*s);
    }
    Scene* previousActive = _active;
    Scene& scene = createScene(name, "scenes/" + name + ".json");
    scene._loaded = false;  // objects being built are not found by lookups yet
    _active = &scene;       // new objects of the file go into the new scene
    beginBatch();
    bool ok;
    {
        AssetDatabase::OwnerScope owner(&scene);
        ok = sceneFileLoader(*this, scene, name);
    }
    if (!ok) {
        _batchBehaviours.clear();
        --_batchDepth;
        unloadSceneNow(scene);
        _active = previousActive && sceneByHandle(previousActive->handle()) ? previousActive : _active;
        return false;
    }
    scene._loaded = true;
    if (mode == LoadSceneMode::Additive && previousActive && sceneByHandle(previousActive->handle()))
        _active = previousActive;
    endBatch();
    SceneHandle handle = handleOf(scene);
    auto listeners = _sceneLoaded;
    for (auto& [id, fn] : listeners) guardedCall([&, &f = fn] { f(handle, mode); });
    return true;
}

void World::loadSceneDeferred(const std::string& name, LoadSceneMode mode) { _pendingLoads.push_back({name, mode}); }

int World::addSceneLoadedListener(std::function<void(const SceneHandle&, LoadSceneMode)> fn) {
    int id = _nextListener++;
    _sceneLoaded.emplace_back(id, std::move(fn));
    return id;
}

void World::removeSceneLoadedListener(int id) {
    _sceneLoaded.erase(std::remove_if(_sceneLoaded.begin(), _sceneLoaded.end(), [&](auto& p) { return p.first == id; }),
                       _sceneLoaded.end());
}

}  // namespace host
