/*
 * Replaces the current scene behind a covering image and layers additive scenes over it. A push
 * starts the load with activation held back, has the agent cover the screen, then allows
 * activation and polls the load from a coroutine. The coroutine's completion event leads to
 * uncovering, and the end of that clears _sceneOperation, which refuses further pushes until then.
 * Progress reaches the agent's loading bar as events, not by direct calls. Callbacks that can
 * outlast a call hold a Ref and test it before they touch the manager.
 */
#include "scenes/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/VantorError.h"
#include "core/VantorExtensions.h"
#include "host/core/Registration.h"
#include "host/scene/SceneLoader.h"
#include "host/tween/TweenRunner.h"
#include "scenes/DefaultTransition.h"
#include "scenes/TransitionAgent.h"

HOST_REGISTER_COMPONENT(Vantor::SceneManager, "SceneManager", "Vantor.SceneManager");

namespace Vantor {

namespace {
// TransitionAgent.cpp listens under an identical string; if the two differ, the loading bar gets
// no real progress.
constexpr const char* kProgress = "SceneLoadingProgress";
constexpr const char* kComplete = "SceneLoadingComplete";

// Adding and removing the listener both build the handler here, so the two calls name the same
// method and object.
EventHandler<host::SceneLoadOperation*> completeHandler(SceneManager* self) {
    return EventHandler<host::SceneLoadOperation*>::bind<&SceneManager::onSceneLoadingComplete>(self);
}
}  // namespace

float SceneManager::realtimeSinceStartup() const { return float(world().time().unscaledTime); }

void SceneManager::start() { initialSceneOperations(); }

// Gives the manager a current scene before the first push, which then keeps "Main" as _prevScene.
// The counts are taken once here and later loads do not refresh them.
void SceneManager::initialSceneOperations() {
    _currentScene = ActiveScene("Main", DefaultTransition::defaultTransition());
    host::SceneLoader& loader = host::SceneLoader::of(world());
    _sceneCount = loader.sceneCount();
    _sceneCountInBuildSettings = host::SceneLoader::sceneCountInBuildSettings();
    host::Log::info(
        fmt::format("[SceneManager::initialSceneOperations] Scene count: {0}, Scene count in BuildSettings: {1}",
                    _sceneCount, _sceneCountInBuildSettings));
}

void SceneManager::onEnable() {
    host::SceneLoader& loader = host::SceneLoader::of(world());
    _loadedListener = loader.addSceneLoadedListener([](const host::SceneHandle& scene, host::LoadSceneMode mode) {
        host::Log::info(
            fmt::format("[SceneManager::OnSceneLoaded] {0}, Mode: {1}", scene.name, host::loadSceneModeName(mode)));
    });
    // The unload notice carries the load notice's prefix.
    _unloadedListener = loader.addSceneUnloadedListener([](const host::SceneHandle& scene) {
        host::Log::info(fmt::format("[SceneManager::OnSceneLoaded] {0}", scene.name));
    });
    _activeChangedListener =
        loader.addActiveSceneChangedListener([](const host::SceneHandle& current, const host::SceneHandle& next) {
            host::Log::info(
                fmt::format("[SceneManager::onActiveSceneChanged] Current: {0}, Next: {1}", current.name, next.name));
        });
}

// Removes by the ids that onEnable() stored, so disabling and enabling again does not leave two
// sets of log listeners.
void SceneManager::onDisable() {
    host::SceneLoader& loader = host::SceneLoader::of(world());
    loader.removeSceneLoadedListener(_loadedListener);
    loader.removeSceneUnloadedListener(_unloadedListener);
    loader.removeActiveSceneChangedListener(_activeChangedListener);
    _loadedListener = _unloadedListener = _activeChangedListener = 0;
}

void SceneManager::pushScene(const std::string& sceneName, bool /*loadAsync*/) {
    world().tweens().killAll(false);
    loadSceneAsync(sceneName, DefaultTransition::defaultTransition());
}

void SceneManager::pushScene(const std::string& sceneName, SceneTransitionPtr transition, bool /*loadAsync*/) {
    loadSceneAsync(sceneName, std::move(transition));
}

void SceneManager::loadSceneAsync(const std::string& sceneName, SceneTransitionPtr transition) {
    // The guard comes first: a refused request leaves the additive scenes where they are.
    if (_sceneOperation) {
        host::Log::info(
            "[SceneManager::loadSceneAsync] There is an active scene operation. Cannot execute operations "
            "concurrently.");
        return;
    }
    // Checked before any scene is unloaded, so an unset agent fails with the additive scenes still
    // in place.
    TransitionAgent* agent = _transitionAgent.get();
    if (!agent) throw VantorError("[SceneManager::loadSceneAsync] The transition agent is not set.");
    host::SceneLoader& loader = host::SceneLoader::of(world());
    // Names leave the list as their scenes are unloaded, so they can be added again.
    auto additive = std::move(_loadedAdditiveScenes);
    _loadedAdditiveScenes.clear();
    for (const std::string& name : additive) loader.unloadSceneAsync(name);

    host::SceneLoadOperationPtr operation = loader.loadSceneAsync(sceneName, host::LoadSceneMode::Single);
    if (!operation) throw VantorError("[SceneManager::loadSceneAsync] Scene '" + sceneName + "' cannot be loaded.");
    // Only an accepted request changes the manager's state.
    _sceneTotalLoadTime = realtimeSinceStartup();
    // Both change at acceptance, not at completion: while B loads over A, currentScene() already
    // names B and prevScene() names A.
    _prevScene = _currentScene;
    _currentScene = ActiveScene(sceneName, transition);
    _sceneOperation = operation;
    _sceneOperation->setAllowSceneActivation(false);

    // The state above must be set before transitionIn(): a transition with no duration and no
    // pause runs the callback inside that call, and the callback gives up unless _sceneOperation
    // is its own operation.
    host::Ref<SceneManager> self(this);
    agent->transitionIn(transition, [self, operation] {
        if (!self || self->_sceneOperation != operation) return;
        operation->setAllowSceneActivation(true);
        VantorExtensions::addListener<host::SceneLoadOperation*>(*self, kComplete, completeHandler(self.get()));
        self->startCoroutine(self->sceneLoading());
    });
}

// Sends progress, waits, then reads the next value, so a value read in one round is sent at the
// start of the following one. The last value is not sent here because the loop ends first;
// onSceneLoadingComplete() sends 1 instead. If the reads give 0.3 and then a finished 1, the
// events are 0 and 0.3 from this loop and 1 from the handler.
host::Routine SceneManager::sceneLoading() {
    host::SceneLoadOperationPtr operation = _sceneOperation;
    float currentProgress = 0.0f;
    bool shouldContinue = true;
    while (true) {
        VantorExtensions::dispatchEvent<float>(*this, Event<float>(kProgress, currentProgress));
        // Real time: at time scale 0 (a paused game) the change must still end.
        co_await host::WaitForSecondsRealtime(0.1f);
        // Full progress alone does not end the loop; the operation must also report itself done.
        if (operation->progress() >= 1.0f && operation->isDone()) shouldContinue = false;
        if (std::abs(operation->progress() - currentProgress) > std::numeric_limits<float>::denorm_min()) {
            host::Log::info("[SceneManager::sceneLoading] Loading progess: " +
                            fmt::format("{}", operation->progress() * 100.0f) + "%");
            currentProgress = operation->progress();
        }
        co_await host::WaitForFrame{};
        if (!shouldContinue) break;
    }
    VantorExtensions::dispatchEvent<host::SceneLoadOperation*>(
        *this, Event<host::SceneLoadOperation*>(kComplete, operation.get()), true);
}

void SceneManager::onSceneLoadingComplete(host::Object*, Event<host::SceneLoadOperation*>&) {
    // The field held the start time until now: started at 12.0 and finished at 15.5, it becomes
    // 3.5, with the covering time included.
    _sceneTotalLoadTime = realtimeSinceStartup() - _sceneTotalLoadTime;
    // Must come before transitionOut(), which clears the agent's bar flag; after that the agent
    // ignores progress events.
    VantorExtensions::dispatchEvent<float>(*this, Event<float>(kProgress, 1.0f));
    host::Log::info(fmt::format("[SceneManager::onSceneLoadingComplete] Scenename: {0} Load Cost: {1}sec. ",
                                _currentScene.sceneName, _sceneTotalLoadTime));
    host::Ref<SceneManager> self(this);
    if (TransitionAgent* agent = _transitionAgent.get()) {
        // The guard opens when uncovering ends, not when the load does, so a push during a
        // fade-out is still refused.
        agent->transitionOut(_currentScene.transition, [self] {
            if (self) self->_sceneOperation.reset();
        });
    } else {
        _sceneOperation.reset();  // without an agent nothing would ever open the guard
    }
    VantorExtensions::removeListener<host::SceneLoadOperation*>(*this, kComplete, completeHandler(this));
}

void SceneManager::addScene(const std::string& sceneName) { loadAdditiveScene(sceneName); }

void SceneManager::loadAdditiveScene(const std::string& sceneName, bool /*allowSceneActivation*/) {
    if (std::find(_loadedAdditiveScenes.begin(), _loadedAdditiveScenes.end(), sceneName) !=
        _loadedAdditiveScenes.end()) {
        host::Log::info(fmt::format("[SceneManager::loadAdditiveScene] Scene: {0} already loaded.", sceneName));
        return;
    }
    host::SceneLoader& loader = host::SceneLoader::of(world());
    host::SceneLoadOperationPtr operation = loader.loadSceneAsync(sceneName, host::LoadSceneMode::Additive);
    // A load the host refuses leaves no name behind, so the scene may be added once it exists.
    if (!operation) throw VantorError("[SceneManager::loadAdditiveScene] Scene '" + sceneName + "' cannot be loaded.");
    // Listed while still loading, so a second request for the same name is refused before the
    // first one ends.
    _loadedAdditiveScenes.push_back(sceneName);
    host::World* w = &world();
    host::Ref<SceneManager> self(this);
    // The world is captured separately because making the scene active does not need the manager;
    // only taking a failed name off the list does.
    operation->onCompleted([w, self, sceneName](host::SceneLoadOperation& op) {
        if (!op.failed()) {
            host::SceneLoader::of(*w).setActiveScene(sceneName);
        } else if (self) {
            auto& list = self->_loadedAdditiveScenes;
            // The name may already be gone, taken out by unloadAdditiveScene() or by a push during
            // the load.
            if (auto it = std::find(list.begin(), list.end(), sceneName); it != list.end()) list.erase(it);
        }
    });
}

// Works on a copy, because an empty name gets replaced and because a caller may pass a string out
// of loadedAdditiveScenes(), which the erase would change under the reference. With "A" and then
// "B" listed, the empty name unloads "B". An empty list or an unlisted name throws before anything
// changes.
void SceneManager::unloadAdditiveScene(const std::string& sceneName) {
    std::string name = sceneName;
    if (name.empty()) {
        if (_loadedAdditiveScenes.empty())
            throw VantorError("[SceneManager::unloadAdditiveScene] There is no additive scene to unload.");
        name = _loadedAdditiveScenes.back();
        _loadedAdditiveScenes.pop_back();
    } else {
        auto it = std::find(_loadedAdditiveScenes.begin(), _loadedAdditiveScenes.end(), name);
        if (it == _loadedAdditiveScenes.end())
            throw VantorError("[SceneManager::unloadAdditiveScene] Scene: " + name + " is not an additive scene.");
        _loadedAdditiveScenes.erase(it);
    }
    host::SceneLoader::of(world()).unloadSceneAsync(name);
}

}  // namespace Vantor
