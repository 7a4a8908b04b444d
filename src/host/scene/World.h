// The World: owner of every scene object and component, the loaded scenes, frame time, and the
// frame loop that calls the behaviours' hooks. A World belongs to one engine context and installs
// that context (EngineContext::Scope) around its frames, scene loads, pause, focus and quit, so its
// hooks see their own assets, log, data directory and singletons. Within a context one World is
// "current"; the engine-wide lookups (findObjectOfType, destroy) go to it.
//
// Lifecycle of a behaviour:
//   creation hook (awake)   once, when it first exists on an object active in the hierarchy: at
//                           addComponent, at the end of a scene load or template instantiation
//                           (after every field of the new objects is set), or at activation;
//   onEnable                right after awake, and whenever it becomes enabled and active again;
//   start                   once, in the first-frame phase of the next frame that runs it;
//   update / lateUpdate     every frame while enabled and active, after start;
//   fixedUpdate             every fixed step while enabled and active, after start;
//   onDisable               when disabled, deactivated or destroyed (if onEnable ran);
//   onDestroy               when destroyed, if awake ran.
// Within one phase behaviours run by execution order (type registry), then creation order. Scene
// loads run awake+onEnable object by object in that order.
//
// One frame (runFrame); the systems of each phase run in the order of the phase table
// (FrameLoop.cpp):
//   1. systems: frame begin (input events)
//   2. fixed steps, as many as the accumulated game time holds: fixedUpdate hooks, then systems'
//      fixed step (physics, contacts)
//   3. first-frame hooks (start) of behaviours that have not started
//   4. update hooks
//   5. systems: after update (frame routines, then tweens)
//   6. lateUpdate hooks ("after all updates"), then systems: after late update
//   7. systems: render
//   8. systems: end of frame (routines waiting for the end of the frame)
//   9. deferred destroys, then queued scene loads
// An exception thrown by a hook ends that hook, is logged at error level, and the frame goes on.
//
// Every host system (routines, tweens, input, UI, physics, rendering) is installed when the World is
// built, so no phase ever grows the list it walks. A system added later (addSystem, by the layers
// above) joins at the end of the table; one added while a phase runs takes part from the next phase
// walk on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/context/EngineContext.h"
#include "host/scene/Behaviour.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/scene/WorldSystem.h"
#include "host/time/Time.h"

namespace host {

class AudioSystem;
class InputSystem;
class LayerTable;
class ObjectTemplate;
class PhysicsSystem;
class RenderSystem;
class RoutineScheduler;
class TweenRunner;
class UISystem;

class World {
public:
    // A world of `context`, which must outlive it.
    explicit World(EngineContext& context = EngineContext::current());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    EngineContext& context() const { return *_context; }

    // The world that engine-wide lookups use: of the calling thread's current context, the most
    // recently constructed live one or the last to run a frame; null when it has none.
    static World* current();
    // Makes this the current world of its context.
    void makeCurrent();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    void setClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }

    // ---- objects ----
    // A new empty active scene object in the active scene, under `parent` when given.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Destroys at the end of the frame (object with its children, or one component).
    void destroy(Object* object);
    // Destroys now: hooks run within the call and the object is dead on return. Memory is reclaimed
    // at the end of the frame, so a component may destroy itself inside one of its own hooks.
    void destroyImmediate(Object* object);
    // Moves a root object (and its children) into the persistent scene, which is never unloaded.
    void dontDestroyOnLoad(GameObject& object);

    // Engine-wide finds over loaded scenes, in creation order; only objects active in the hierarchy.
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType() const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    // By name, active objects only; a path "A/B" walks from a root down.
    GameObject* find(std::string_view nameOrPath) const;
    const std::vector<GameObject*>& allObjects() const { return _objectList; }
    // The world's change clock: it ticks at every change of a transform (Transform::changedSince)
    // and of an object's layer or collision hearing (GameObject::changedAt).
    std::uint64_t changeStamp() const { return _changeClock; }

    // ---- templates (defined by the content loader) ----
    GameObject* instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
    GameObject* instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Creation hooks of objects built in a batch run only when the outermost batch ends.
    void beginBatch() { ++_batchDepth; }
    void endBatch();

    // ---- scenes ----
    // Loads `assets/scenes/<name>.json` now. Single unloads every loaded scene but the persistent
    // one first. Returns false (after logging) when the file cannot be loaded.
    bool loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at the end of the current frame (the safe way from inside a hook).
    void loadSceneDeferred(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // A new empty scene, made active when it is the first. For tests and code-built scenes.
    Scene& createScene(const std::string& name, const std::string& path = {});
    void unloadScene(Scene& scene);
    Scene* activeScene() const { return _active; }
    void setActiveScene(Scene& scene) { _active = &scene; }
    Scene& persistentScene() { return *_persistent; }
    std::vector<Scene*> loadedScenes() const;
    Scene* sceneByHandle(int handle) const;
    SceneHandle handleOf(const Scene& scene) const { return {scene.handle(), scene.name(), scene.path()}; }
    // Called after a scene has loaded and its objects ran their creation and enable hooks.
    int addSceneLoadedListener(std::function<void(const SceneHandle&, LoadSceneMode)> fn);
    void removeSceneLoadedListener(int id);
    // Loads a scene file's objects into `scene` (the content loader's loadSceneFile).
    using SceneFileLoader = std::function<bool(World&, Scene&, const std::string& name)>;
    // This world's loader; without one, loadScene uses its context's default loader.
    void setSceneLoader(SceneFileLoader loader) { _sceneLoader = std::move(loader); }
    // The default loader of the calling thread's current context (installContentLoader sets it).
    static void setSceneFileLoader(SceneFileLoader loader);

    // ---- frame loop ----
    // Runs one frame of `dt` real seconds (scaled by timeScale for game time).
    void runFrame(double dt);
    // Runs one frame with the clock's duration.
    void step() { runFrame(_clock->tick()); }
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    // Quit hooks, then every object is destroyed with its disable and destroy hooks.
    void quit();
    bool quitting() const { return _quitting; }
    void requestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // ---- systems ----
    // Appends a system after the host's (a layer above keeps per-world state this way). Safe
    // inside any hook: the phase walks are by index over the size they started with.
    template <class T> T* addSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T> T* system() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // The host's systems, installed with the World.
    RoutineScheduler& routines() { return *_routines; }
    TweenRunner& tweens() { return *_tweens; }
    InputSystem& input() const { return *_input; }
    UISystem& ui() const { return *_ui; }
    PhysicsSystem& physics() const { return *_physics; }
    RenderSystem& render() const { return *_render; }
    AudioSystem& audio() const { return *_audio; }

    // This world's layers: its context's table (names and collision matrix).
    LayerTable& layers() const;
    // Layer names (32) of the current context's table; unnamed layers have an empty name.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);
    static void setLayerName(int layer, std::string name);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class SceneLoader;  // builds scenes over several frames (SceneLoader.h)

    void installSystems();
    // By index over the size at the start: a system added by a hook during the walk (a layer
    // above adding its own) may grow the list; it joins from the next walk on.
    template <class F> void forEachSystem(F&& f) {
        for (std::size_t i = 0, n = _systems.size(); i < n; ++i) f(*_systems[i]);
    }
    void onComponentAttached(Component& c);
    void awakeAndEnable(Behaviour& b);
    void refreshActive(GameObject& root);  // after setActive: enable/disable what changed
    void destroyComponentNow(Component& c);
    void destroyObjectNow(GameObject& go);
    void flushDestroyed();
    void unloadSceneNow(Scene& scene);
    void callStarts();
    template <class F> void forEachBehaviour(Behaviour::Hook hook, F&& f);
    void sortBehaviours();
    bool inScene(const GameObject& go) const;

    EngineContext* _context;
    LayerTable* _layers;  // its context's, which outlives it
    SceneFileLoader _sceneLoader;
    Time _time;
    std::unique_ptr<Clock> _clock;
    double _fixedAccumulator = 0.0;

    std::vector<std::unique_ptr<GameObject>> _objects;  // owned, creation order
    std::vector<GameObject*> _objectList;
    std::vector<Behaviour*> _behaviours;  // creation order; null slots are dead
    bool _behavioursDirty = false;
    std::vector<std::unique_ptr<Object>> _graveyard;  // destroyed, freed at end of frame
    std::vector<Ref<Object>> _pendingDestroy;

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _persistent = nullptr;
    int _nextSceneHandle = 1;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    std::vector<PendingLoad> _pendingLoads;
    std::vector<std::pair<int, std::function<void(const SceneHandle&, LoadSceneMode)>>> _sceneLoaded;
    int _nextListener = 1;

    std::vector<std::unique_ptr<WorldSystem>> _systems;  // the phase table's order
    RoutineScheduler* _routines = nullptr;
    TweenRunner* _tweens = nullptr;
    InputSystem* _input = nullptr;
    UISystem* _ui = nullptr;
    PhysicsSystem* _physics = nullptr;
    RenderSystem* _render = nullptr;
    AudioSystem* _audio = nullptr;
    std::uint64_t _changeClock = 0;
    int _batchDepth = 0;
    bool _quitting = false;
    bool _quitRequested = false;
    std::vector<Ref<Behaviour>> _batchBehaviours;
};

// Logs an exception that escaped a hook, at error level, with the exception's own message.
void logHookException(const std::exception* e);

// Runs `fn`; what it throws is logged at error level and swallowed. Returns false when it threw.
template <class F> bool guardedCall(F&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logHookException(&e);
    } catch (...) {
        logHookException(nullptr);
    }
    return false;
}

template <class T> T* World::findObjectOfType() const {
    for (GameObject* go : _objectList) {
        if (!go->alive() || !go->activeInHierarchy() || !inScene(*go)) continue;
        for (Component* c : go->components())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* go : _objectList) {
        if (!go->alive() || !go->activeInHierarchy() || !inScene(*go)) continue;
        for (Component* c : go->components())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

// Engine-wide shortcuts to the current world.
template <class T> T* findObjectOfType() {
    World* w = World::current();
    return w ? w->findObjectOfType<T>() : nullptr;
}
template <class T> std::vector<T*> findObjectsOfType() {
    World* w = World::current();
    return w ? w->findObjectsOfType<T>() : std::vector<T*>{};
}
void destroy(Object* object);
void destroyImmediate(Object* object);

}  // namespace host
