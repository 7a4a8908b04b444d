// The World's object registry and lifecycle: creation, the creation and enable hooks, activation,
// destruction (deferred and immediate) and the engine-wide finds. Scenes: WorldScenes.cpp; the
// frame loop and its phase table: FrameLoop.cpp; behaviours: Behaviour.cpp.
#include "host/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "host/content/AssetDatabase.h"
#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/LayerTable.h"
#include "host/routines/RoutineScheduler.h"
#include "host/scene/HookGuard.h"

namespace host {

namespace {
// Per engine context: the world that engine-wide lookups use.
struct WorldSlot {
    World* current = nullptr;
};
WorldSlot& slotOf(EngineContext& context) { return context.state<WorldSlot>(); }

// A type without a registry entry gets order 0, which places it between negative and positive
// orders.
int executionOrderOf(const Behaviour& b) {
    const TypeInfo* t = TypeRegistry::instance().typeOf(b);
    return t ? t->executionOrder : 0;
}
}  // namespace

// A null e stands for a thrown value that carries no message to log.
void logHookException(const std::exception* e) {
    Log::error(e ? std::string_view(e->what()) : std::string_view("unknown exception in a hook"));
}

// ---- World -----------------------------------------------------------------------------------------

World::World(EngineContext& context)
    : _context(&context), _layers(&LayerTable::current(context)), _clock(std::make_unique<FixedStepClock>()) {
    // The persistent scene exists from the start and counts as loaded, so inScene accepts its
    // objects at once. Its handle is -1.
    auto persistent = std::make_unique<Scene>();
    persistent->_world = this;
    persistent->_handle = -1;
    persistent->_name = "DontDestroyOnLoad";
    persistent->_loaded = true;
    _persistent = persistent.get();
    _scenes.push_back(std::move(persistent));
    installSystems();
    // The world built last becomes the current one of its context.
    makeCurrent();
}

World::~World() {
    // Teardown can reach code that asks for the current context, so this world's own context is
    // made current for the whole destructor.
    EngineContext::Scope scope(*_context);
    if (!_quitting) quit();
    // Objects go before the scenes' assets are released and before the systems are dropped, so
    // nothing they may still use disappears ahead of them.
    _graveyard.clear();
    _objects.clear();
    for (auto& s : _scenes) AssetDatabase::releaseOwner(s.get());
    _systems.clear();
    // Another world may have become current since; its slot must not be cleared.
    if (slotOf(*_context).current == this) slotOf(*_context).current = nullptr;
}

World* World::current() { return slotOf(EngineContext::current()).current; }
void World::makeCurrent() { slotOf(*_context).current = this; }

LayerTable& World::layers() const { return *_layers; }

// The static layer calls use the table of the current context, while layers() returns the one this
// world was built with.
int World::nameToLayer(std::string_view name) { return LayerTable::current().index(name); }

const std::string& World::layerToName(int layer) { return LayerTable::current().name(layer); }

void World::setLayerName(int layer, std::string name) { LayerTable::current().setName(layer, name); }

// ---- objects ---------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    // An object needs a scene id, so a world without an active scene gets an empty one here.
    if (!_active) _active = &createScene("Untitled");
    go->_sceneId = _active->handle();
    _objectList.push_back(go);
    _objects.push_back(std::move(owned));
    // Local values are kept, so the new object starts at its parent's pose. setParent also
    // replaces the scene id with the parent's.
    if (parent) go->transform().setParent(parent, false);
    return go;
}

// False for a scene that is still being built or no longer exists, which is what hides such
// objects from the finds below.
bool World::inScene(const GameObject& go) const {
    Scene* s = sceneByHandle(go._sceneId);
    return s && s->isLoaded();
}

// Registers a new behaviour and decides when its first hooks run: at once on an active object, at
// endBatch inside a batch, or on a later refreshActive when the object is inactive. While quitting
// it is only registered.
void World::onComponentAttached(Component& c) {
    Behaviour* b = asBehaviour(&c);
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

// Runs awake once in a behaviour's life, then onEnable if it is enabled and active. Both flags are
// set before their hook is called, so a hook that leads back here does not run it twice. The
// enable conditions are tested after awake because awake may change them.
void World::awakeAndEnable(Behaviour& b) {
    Ref<Behaviour> ref(&b);
    if (!b._awoken) {
        b._awoken = true;
        guardedHook(b, "awake", [&] { b.awake(); });
        if (!ref) return;  // destroyed itself (a rejected duplicate, say)
    }
    if (b._enabled && !b._enableHooked && b.gameObject().activeInHierarchy()) {
        b._enableHooked = true;
        guardedHook(b, "onEnable", [&] { b.onEnable(); });
    }
}

// Batches nest, and only the outermost end runs the hooks. Behaviours wake by execution order, and
// the stable sort keeps attach order among equals: orders 5, 0, -10, 0 wake as -10, the first 0,
// the second 0, then 5.
void World::endBatch() {
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    // The list is moved out first because hooks may attach behaviours or open another batch, which
    // would change it during the loop.
    auto pending = std::move(_batchBehaviours);
    _batchBehaviours.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        int oa = a ? a->_executionOrder : 0, ob = b ? b->_executionOrder : 0;
        return oa < ob;
    });
    // An earlier hook may have destroyed or deactivated a later entry, so each is checked just
    // before its turn.
    for (auto& ref : pending)
        if (ref && ref->gameObject().activeInHierarchy()) awakeAndEnable(*ref);
}

// Brings the hooks of a subtree in line with its active state. Behaviours are collected before any
// hook runs, since hooks may change the hierarchy, and the active state is read again for each
// one. _enableHooked keeps onEnable and onDisable in pairs: a behaviour already in the right state
// gets no call.
void World::refreshActive(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    std::vector<Behaviour*> list;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (Component* c : go->components())
            if (Behaviour* b = asBehaviour(c)) list.push_back(b);
        auto& ch = go->transform().children();
        // Pushed in reverse so that the stack yields children in sibling order, parents first.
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
                guardedHook(*b, "onEnable", [&] { b->onEnable(); });
            }
        } else {
            // A deactivated object's routines end with it.
            if (b->_awoken) _routines->stopAll(*b);
            if (b->_enableHooked) {
                b->_enableHooked = false;
                guardedHook(*b, "onDisable", [&] { b->onDisable(); });
            }
        }
    }
}

// Only queues the object; flushDestroyed does the work, so it stays usable until then. A game
// object is queued once. A component may be queued twice, and the second entry is skipped because
// it is no longer alive.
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
    if (auto* go = dynamic_cast<GameObject*>(object))
        destroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        destroyComponentNow(*c);
}

void World::destroyComponentNow(Component& c) {
    if (!c.alive()) return;
    // Other code reaches a game object's transform without a null check, so it can only go
    // together with its object.
    if (dynamic_cast<Transform*>(&c)) {
        Log::error("Can't destroy Transform component of '" + c.name() + "'. Destroy the scene object instead.");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->_awoken) _routines->stopAll(*b);
        if (b->_enableHooked) {
            b->_enableHooked = false;
            guardedHook(*b, "onDisable", [&] { b->onDisable(); });
        }
        // A behaviour that never woke gets no onDestroy, just as it got no awake.
        if (b->_awoken) guardedHook(*b, "onDestroy", [&] { b->onDestroy(); });
        // The entry is blanked and not erased, so positions in _behaviours hold still for a loop
        // that is walking it; flushDestroyed removes the blanks.
        std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    }
    // Systems are told before the component is marked destroyed, while they can still read it.
    forEachSystem([&](WorldSystem& s) { s.onObjectDestroyed(*this, c); });
    c.destroyedByOwner();
    // Ownership moves to the graveyard, so the memory outlives hooks still on the call stack and
    // is freed at the next flush.
    if (auto owned = c.gameObject().detach(&c)) _graveyard.push_back(std::move(owned));
}

// Destroys a whole subtree in passes: disable all behaviours, then run onDestroy and retire
// components, then unlink the root, then retire the objects. Raw pointers in subtree stay valid
// throughout because the graveyard keeps the memory.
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
                    guardedHook(*b, "onDisable", [&] { b->onDisable(); });
                }
            }
    for (GameObject* go : subtree) {
        // Iterates over a copy because a hook may add or remove components.
        for (Component* c : std::vector<Component*>(go->components())) {
            if (!c->alive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->_awoken) guardedHook(*b, "onDestroy", [&] { b->onDestroy(); });
                std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
            }
            forEachSystem([&](WorldSystem& s) { s.onObjectDestroyed(*this, *c); });
            c->destroyedByOwner();
        }
    }
    // Only the root has a parent that survives, so it is the only link to cut; links inside the
    // subtree go with it.
    if (Transform* p = root.transform().parent()) {
        auto& siblings = p->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform()._parent = nullptr;
        root.refreshActiveInHierarchy();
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
    // Memory is released only here, after the last destroy hook of the flush has returned.
    _graveyard.clear();
    _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr), _behaviours.end());
}

// Moves the whole tree the object belongs to, so passing a child also keeps its root and siblings.
// Parent links stay as they are; only the scene ids change.
void World::dontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    // The moved objects may refer to any asset of their scene: the persistent scene uses them all.
    if (Scene* from = sceneByHandle(root.gameObject()._sceneId); from && from != _persistent)
        AssetDatabase::shareOwner(from, _persistent);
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

// A plain name matches an active object at any depth. With a slash, the first part must name a
// root: House/Door looks for Door directly under a root House. If that root lacks the rest of the
// path, or the object found is inactive, the search goes on to the next root.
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

// The free functions act on the current context's world and do nothing when there is none.
void destroy(Object* object) {
    if (World* w = World::current()) w->destroy(object);
}

void destroyImmediate(Object* object) {
    if (World* w = World::current()) w->destroyImmediate(object);
}

}  // namespace host
