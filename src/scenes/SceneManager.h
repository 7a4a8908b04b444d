// The scene manager: single-scene changes ("push") loaded in the background under a covering
// transition with loading progress events, one at a time; additive scenes laid over the current
// one; and a log line for every scene the host loads, unloads or makes active. It survives the
// scene changes it drives, and so does its transition agent (a child of its object).
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/SingletonDontDestroy.h"
#include "host/routines/Routine.h"
#include "host/scene/SceneLoadOperation.h"
#include "scenes/ActiveScene.h"

namespace Vantor {

class TransitionAgent;

class SceneManager : public SingletonDontDestroy<SceneManager> {
public:
    bool playedAtLeastOneLevel = false;

    // Kills every running value tween (without completing it), then changes to `sceneName` under
    // the default transition. `loadAsync` is not consulted: loads are always in the background.
    void pushScene(const std::string& sceneName, bool loadAsync = true);
    // Changes to `sceneName` under `transition`; running tweens are left alone.
    void pushScene(const std::string& sceneName, SceneTransitionPtr transition, bool loadAsync = true);
    // Loads `sceneName` additively; it becomes the active scene once loaded.
    void addScene(const std::string& sceneName);
    // Unloads an additive scene; with the empty name, the one added last.
    void unloadAdditiveScene(const std::string& sceneName = "");

    // Read access for the HUD and tests.
    const ActiveScene& currentScene() const { return _currentScene; }
    const ActiveScene& prevScene() const { return _prevScene; }
    const std::vector<std::string>& loadedAdditiveScenes() const { return _loadedAdditiveScenes; }
    bool changing() const { return _sceneOperation != nullptr; }
    std::int32_t sceneCount() const { return _sceneCount; }
    std::int32_t sceneCountInBuildSettings() const { return _sceneCountInBuildSettings; }
    float sceneTotalLoadTime() const { return _sceneTotalLoadTime; }

    void onSceneLoadingComplete(host::Object* sender, Event<host::SceneLoadOperation*>& e);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void initialSceneOperations();
    void loadSceneAsync(const std::string& sceneName, SceneTransitionPtr transition);
    void loadAdditiveScene(const std::string& sceneName, bool allowSceneActivation = false);
    host::Routine sceneLoading();
    float realtimeSinceStartup() const;

    host::Ref<TransitionAgent> _transitionAgent;
    host::SceneLoadOperationPtr _sceneOperation;  // the change under way; empty when idle
    ActiveScene _currentScene;
    ActiveScene _prevScene;
    float _sceneTotalLoadTime = 0.0f;  // seconds: the start time, then the change's duration
    std::vector<std::string> _loadedAdditiveScenes;
    std::int32_t _sceneCount = 0;
    std::int32_t _sceneCountInBuildSettings = 0;

    int _loadedListener = 0;
    int _unloadedListener = 0;
    int _activeChangedListener = 0;

    BOOST_DESCRIBE_CLASS(SceneManager, (), (playedAtLeastOneLevel), (), (_transitionAgent))
};

}  // namespace Vantor
