#include "host/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
#include "host/routines/RoutineScheduler.h"
#include "host/tween/TweenRunner.h"

namespace host {

namespace {
World* currentWorld = nullptr;
World::SceneFileLoader sceneFileLoader;

std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

int executionOrderOf(const Behaviour& b) {
    const TypeInfo* t = TypeRegistry::instance().typeOf(b);
    return t ? t->executionOrder : 0;
}
}  // namespace

void logHookException(const std::exception* e) {
    Log::error(e ? std::string_view(e->what()) : std::string_view("unknown exception in a hook"));
}

// ---- Behaviour -------------------------------------------------------------------------------------

void Behaviour::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World& w = world();
    if (!gameObject().activeInHierarchy()) return;
    if (enabled) {
        if (!_awoken) {
            if (w._batchDepth == 0) w.awakeAndEnable(*this);
        } else if (!_enableHooked) {
            _enableHooked = true;
            guardedCall([&] { onEnable(); });
        }
    } else if (_enableHooked) {
        _enableHooked = false;
        guardedCall([&] { onDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::startCoroutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }
void Behaviour::stopCoroutine(const RoutineHandle& handle) { world().routines().stop(handle); }
void Behaviour::stopAllCoroutines() { world().routines().stopAll(*this); }

// ---- World -----------------------------------------------------------------------------------------

template <class F> void World::forEachSystem(F&& f) {
    // By index over the size at the start: a system added by a hook during the walk (a layer
    // above adding its own) may grow the list; it joins from the next walk on.
    for (std::size_t i = 0, n = _systems.size(); i < n; ++i) f(*_systems[i]);
}


World::World() : _clock(std::make_unique<FixedStepClock>()) {
    auto persistent = std::make_unique<Scene>();
    persistent->_world = this;
    persistent->_handle = -1;
    persistent->_name = "DontDestroyOnLoad";
    persistent->_loaded = true;
    _persistent = persistent.get();
    _scenes.push_back(std::move(persistent));
    installSystems();
    makeCurrent();
}

World::~World() {
    if (!_quitting) quit();
    _graveyard.clear();
    _objects.clear();
    _systems.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::current() { return currentWorld; }
void World::makeCurrent() { currentWorld = this; }

void World::setSceneFileLoader(SceneFileLoader loader) { sceneFileLoader = std::move(loader); }

int World::nameToLayer(std::string_view name) {
    auto& n = layerNames();
    for (int i = 0; i < 32; ++i)
        if (!n[std::size_t(i)].empty() && n[std::size_t(i)] == name) return i;
    return -1;
}

const std::string& World::layerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? layerNames()[std::size_t(layer)] : empty;
}

void World::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames()[std::size_t(layer)] = std::move(name);
}

// ---- objects ---------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    if (!_active) _active = &createScene("Untitled");
    go->_sceneId = _active->handle();
    _objectList.push_back(go);
    _objects.push_back(std::move(owned));
    if (parent) go->transform().setParent(parent, false);
    return go;
}

bool World::inScene(const GameObject& go) const {
    Scene* s = sceneByHandle(go._sceneId);
    return s && s->isLoaded();
}

void World::onComponentAttached(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    b->_executionOrder = executionOrderOf(*b);
    _behaviours.push_back(b);
    _behavioursDirty = true;
    if (_quitting) return;
    if (_batchDepth > 0) {
        _batchBehaviours.emplace_back(b);
    } else if (c.gameObject().activeInHierarchy()) {
        awakeAndEnable(*b);
    }
}

void World::awakeAndEnable(Behaviour& b) {
    Ref<Behaviour> ref(&b);
    if (!b._awoken) {
        b._awoken = true;
        guardedCall([&] { b.awake(); });
        if (!ref) return;  // destroyed itself (a rejected duplicate, say)
    }
    if (b._enabled && !b._enableHooked && b.gameObject().activeInHierarchy()) {
        b._enableHooked = true;
        guardedCall([&] { b.onEnable(); });
    }
}

void World::endBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    auto pending = std::move(_batchBehaviours);
    _batchBehaviours.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        int oa = a ? a->_executionOrder : 0, ob = b ? b->_executionOrder : 0;
        return oa < ob;
    });
    for (auto& ref : pending)
        if (ref && ref->gameObject().activeInHierarchy()) awakeAndEnable(*ref);
}

void World::refreshActive(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    std::vector<Behaviour*> list;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (Component* c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c)) list.push_back(b);
        auto& ch = go->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (Behaviour* b : list) {
        Ref<Behaviour> ref(b);
        if (!ref) continue;
        bool active = b->gameObject().activeInHierarchy();
        if (active) {
            if (!b->_awoken) {
                if (_batchDepth == 0) awakeAndEnable(*b);
            } else if (b->_enabled && !b->_enableHooked) {
                b->_enableHooked = true;
                guardedCall([&] { b->onEnable(); });
            }
        } else {
            // A deactivated object's routines end with it.
            if (b->_awoken) _routines->stopAll(*b);
            if (b->_enableHooked) {
                b->_enableHooked = false;
                guardedCall([&] { b->onDisable(); });
            }
        }
    }
}

void World::destroy(Object* object) {
    if (!isAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyQueued) return;
        go->_destroyQueued = true;
    }
    _pendingDestroy.emplace_back(object);
}

void World::destroyImmediate(Object* object) {
    if (!isAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) destroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object)) destroyComponentNow(*c);
}

void World::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::error("Can't destroy Transform component of '" + c.name() + "'. Destroy the scene object instead.");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->_awoken) _routines->stopAll(*b);
        if (b->_enableHooked) {
            b->_enableHooked = false;
            guardedCall([&] { b->onDisable(); });
        }
        if (b->_awoken) guardedCall([&] { b->onDestroy(); });
        std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    }
    forEachSystem([&](WorldSystem& s) { s.onObjectDestroyed(*this, c); });
    c.destroyedByOwner();
    if (auto owned = c.gameObject().detach(&c)) _graveyard.push_back(std::move(owned));
}

void World::destroyObjectNow(GameObject& root) {
    if (!root.alive()) return;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.push_back(go);
        auto& ch = go->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // Disable everything first, so no destroy hook sees a half-enabled hierarchy.
    for (GameObject* go : subtree)
        for (Component* c : std::vector<Component*>(go->components()))
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->alive()) {
                if (b->_awoken) _routines->stopAll(*b);
                if (b->_enableHooked) {
                    b->_enableHooked = false;
                    guardedCall([&] { b->onDisable(); });
                }
            }
    for (GameObject* go : subtree) {
        for (Component* c : std::vector<Component*>(go->components())) {
            if (!c->alive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->_awoken) guardedCall([&] { b->onDestroy(); });
                std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
            }
            forEachSystem([&](WorldSystem& s) { s.onObjectDestroyed(*this, *c); });
            c->destroyedByOwner();
        }
    }
    if (Transform* p = root.transform().parent()) {
        auto& siblings = p->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform()._parent = nullptr;
    }
    for (GameObject* go : subtree) {
        forEachSystem([&](WorldSystem& s) { s.onObjectDestroyed(*this, *go); });
        go->markDestroyed();
        _objectList.erase(std::remove(_objectList.begin(), _objectList.end(), go), _objectList.end());
        for (auto it = _objects.begin(); it != _objects.end(); ++it)
            if (it->get() == go) {
                _graveyard.push_back(std::move(*it));
                _objects.erase(it);
                break;
            }
    }
}

void World::flushDestroyed() {
    // Destroys queued during this flush (by destroy hooks) are handled in the same flush.
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
        Object* o = _pendingDestroy[i].get();
        if (o) destroyImmediate(o);
    }
    _pendingDestroy.clear();
    _graveyard.clear();
    _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr), _behaviours.end());
}

void World::dontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()._sceneId = _persistent->handle();
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (GameObject* go : _objectList)
        if (go->alive() && go->compareTag(tag) && go->activeInHierarchy() && inScene(*go)) return go;
    return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : _objectList)
        if (go->alive() && go->compareTag(tag) && go->activeInHierarchy() && inScene(*go)) out.push_back(go);
    return out;
}

GameObject* World::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* go : _objectList) {
        if (!go->alive() || !go->activeInHierarchy() || !inScene(*go)) continue;
        if (slash == std::string_view::npos) {
            if (go->name() == path) return go;
        } else if (!go->transform().parent() && go->name() == first) {
            Transform* t = go->transform().find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

// ---- scenes ----------------------------------------------------------------------------------------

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
    for (GameObject* go : scene.rootObjects()) destroyObjectNow(*go);
    scene._loaded = false;
    if (_active == &scene) {
        _active = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _persistent && s->isLoaded()) { _active = s.get(); break; }
    }
    _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; }),
                  _scenes.end());
}

void World::unloadScene(Scene& scene) {
    if (&scene == _persistent) return;
    unloadSceneNow(scene);
}

bool World::loadScene(const std::string& name, LoadSceneMode mode) {
    if (!sceneFileLoader) {
        Log::error("Scene '" + name + "' cannot be loaded: no scene file loader is set.");
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : loadedScenes()) unloadSceneNow(*s);
    }
    Scene* previousActive = _active;
    Scene& scene = createScene(name, "scenes/" + name + ".json");
    scene._loaded = false;  // objects being built are not found by lookups yet
    _active = &scene;  // new objects of the file go into the new scene
    beginBatch();
    bool ok = sceneFileLoader(*this, scene, name);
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

// ---- frame loop ------------------------------------------------------------------------------------

void World::sortBehaviours() {
    if (!_behavioursDirty) return;
    _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr), _behaviours.end());
    std::stable_sort(_behaviours.begin(), _behaviours.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->_executionOrder < b->_executionOrder; });
    _behavioursDirty = false;
}

template <class F> void World::forEachBehaviour(F&& f) {
    // Behaviours added during the walk are not visited by it; destroyed ones leave null slots.
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_enabled && b->gameObject().activeInHierarchy()) f(*b);
    }
}

void World::callStarts() {
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || b->_started || !b->_awoken || !b->_enabled || !b->gameObject().activeInHierarchy()) continue;
        b->_started = true;
        guardedCall([&] { b->start(); });
    }
}

void World::runFrame(double dt) {
    makeCurrent();
    sortBehaviours();
    Time& t = _time;
    t.frameCount += 1;
    t.unscaledDeltaTime = float(dt);
    t.unscaledTime += dt;
    float gameDt = std::min(float(dt), t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = gameDt;
    t.time += gameDt;

    forEachSystem([&](WorldSystem& s) { s.onFrameBegin(*this); });

    _fixedAccumulator += gameDt;
    while (t.fixedDeltaTime > 0 && _fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        _fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        forEachBehaviour([](Behaviour& b) { guardedCall([&] { b.fixedUpdate(); }); });
        forEachSystem([&](WorldSystem& s) { s.onFixedStep(*this, t.fixedDeltaTime); });
        t.inFixedTimeStep = false;
        t.deltaTime = gameDt;
    }

    callStarts();
    forEachBehaviour([](Behaviour& b) { guardedCall([&] { b.update(); }); });
    forEachSystem([&](WorldSystem& s) { s.onAfterUpdate(*this); });
    forEachBehaviour([](Behaviour& b) { guardedCall([&] { b.lateUpdate(); }); });
    forEachSystem([&](WorldSystem& s) { s.onAfterLateUpdate(*this); });
    forEachSystem([&](WorldSystem& s) { s.onRender(*this); });
    forEachSystem([&](WorldSystem& s) { s.onEndOfFrame(*this); });

    flushDestroyed();
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& l : loads) loadScene(l.name, l.mode);
}

void World::sendApplicationPause(bool paused) {
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->isActiveAndEnabled())
            guardedCall([&] { b->onApplicationPause(paused); });
}

void World::sendApplicationFocus(bool focused) {
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->isActiveAndEnabled())
            guardedCall([&] { b->onApplicationFocus(focused); });
}

void World::quit() {
    if (_quitting) return;
    makeCurrent();
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->gameObject().activeInHierarchy())
            guardedCall([&] { b->onApplicationQuit(); });
    _quitting = true;
    forEachSystem([&](WorldSystem& s) { s.onShutdown(*this); });
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : _objectList)
        if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& r : roots)
        if (r) destroyObjectNow(*r);
    _graveyard.clear();
}

void destroy(Object* object) {
    if (World* w = World::current()) w->destroy(object);
}

void destroyImmediate(Object* object) {
    if (World* w = World::current()) w->destroyImmediate(object);
}

}  // namespace host
