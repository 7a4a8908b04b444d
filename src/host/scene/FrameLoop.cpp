// The World's frame loop (runFrame, pause, focus, quit) and its phase table.
//
// The phase table: every host system a World runs, installed when the World is built, in the order
// the systems run within each phase (World.h lists the phases of a frame).
//
//   system            frame begin          fixed step        after update     render     end of frame
//   RoutineScheduler  next-frame routines  -                 frame routines   -          end-of-frame routines
//   TweenRunner       -                    -                 tweens           -          -
//   InputSystem       events, script       -                 -                -          input deferred again
//   UISystem          layout, pointer      -                 -                (overlay, a render frame hook)
//   PhysicsSystem     -                    step, contacts    -                -          -
//   RenderSystem      -                    -                 -                draw       -
//   AudioSystem       -                    -                 -                -          mix (the frame's sounds)
//
// Routines come first and the UI after the input, so a frame's routines and pointer events see
// the frame's input; the UI's overlay is a frame hook of the render system. Shutdown runs in the
// same order; destroyed objects are reported to every system. The audio comes last, so the block it
// mixes at the end of a frame holds every sound started in that frame.
#include <algorithm>

#include "host/audio/AudioSystem.h"
#include "host/graphics/RenderSystem.h"
#include "host/input/InputSystem.h"
#include "host/physics/components/PhysicsSystem.h"
#include "host/routines/RoutineScheduler.h"
#include "host/scene/HookGuard.h"
#include "host/scene/World.h"
#include "host/tween/TweenRunner.h"
#include "host/ui/UISystem.h"

namespace host {

void World::installSystems() {
    auto render = std::make_unique<RenderSystem>();
    auto ui = std::make_unique<UISystem>(*render);
    _routines = addSystem(std::make_unique<RoutineScheduler>());
    _tweens = addSystem(std::make_unique<TweenRunner>());
    _input = addSystem(std::make_unique<InputSystem>());
    _ui = addSystem(std::move(ui));
    _physics = addSystem(std::make_unique<PhysicsSystem>(*this));
    _physics->physics().useLayers(layers());
    _render = addSystem(std::move(render));
    _audio = addSystem(std::make_unique<AudioSystem>());
}

void World::sortBehaviours() {
    if (!_behavioursDirty) return;
    _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr), _behaviours.end());
    std::stable_sort(_behaviours.begin(), _behaviours.end(),
                     [](const Behaviour* a, const Behaviour* b) { return a->_executionOrder < b->_executionOrder; });
    _behavioursDirty = false;
}

template <class F> void World::forEachBehaviour(Behaviour::Hook hook, F&& f) {
    // Behaviours added during the walk are not visited by it; destroyed ones leave null slots. Those
    // whose type leaves the hook Behaviour's own empty one are passed over.
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->hasHook(hook) && b->_started && b->_enabled && b->gameObject().activeInHierarchy()) f(*b);
    }
}

void World::callStarts() {
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || b->_started || !b->_awoken || !b->_enabled || !b->gameObject().activeInHierarchy()) continue;
        b->_started = true;
        guardedHook(*b, "start", [&] { b->start(); });
    }
}

void World::runFrame(double dt) {
    EngineContext::Scope contextScope(*_context);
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
        forEachBehaviour(Behaviour::FixedUpdateHook,
                         [](Behaviour& b) { guardedHook(b, "fixedUpdate", [&] { b.fixedUpdate(); }); });
        forEachSystem([&](WorldSystem& s) { s.onFixedStep(*this, t.fixedDeltaTime); });
        t.inFixedTimeStep = false;
        t.deltaTime = gameDt;
    }

    callStarts();
    forEachBehaviour(Behaviour::UpdateHook, [](Behaviour& b) { guardedHook(b, "update", [&] { b.update(); }); });
    forEachSystem([&](WorldSystem& s) { s.onAfterUpdate(*this); });
    forEachBehaviour(Behaviour::LateUpdateHook,
                     [](Behaviour& b) { guardedHook(b, "lateUpdate", [&] { b.lateUpdate(); }); });
    forEachSystem([&](WorldSystem& s) { s.onAfterLateUpdate(*this); });
    forEachSystem([&](WorldSystem& s) { s.onRender(*this); });
    forEachSystem([&](WorldSystem& s) { s.onEndOfFrame(*this); });

    flushDestroyed();
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& l : loads) loadScene(l.name, l.mode);
}

void World::sendApplicationPause(bool paused) {
    EngineContext::Scope contextScope(*_context);
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->isActiveAndEnabled())
            guardedHook(*b, "onApplicationPause", [&] { b->onApplicationPause(paused); });
}

void World::sendApplicationFocus(bool focused) {
    EngineContext::Scope contextScope(*_context);
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->isActiveAndEnabled())
            guardedHook(*b, "onApplicationFocus", [&] { b->onApplicationFocus(focused); });
}

void World::quit() {
    if (_quitting) return;
    EngineContext::Scope contextScope(*_context);
    makeCurrent();
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i)
        if (Behaviour* b = _behaviours[i]; b && b->_awoken && b->gameObject().activeInHierarchy())
            guardedHook(*b, "onApplicationQuit", [&] { b->onApplicationQuit(); });
    _quitting = true;
    forEachSystem([&](WorldSystem& s) { s.onShutdown(*this); });
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : _objectList)
        if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& r : roots)
        if (r) destroyObjectNow(*r);
    _graveyard.clear();
}

}  // namespace host
