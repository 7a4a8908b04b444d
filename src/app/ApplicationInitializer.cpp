/*
 * Sets the frame pacing and passes host notifications on to game code. The host's lifecycle calls
 * drive it: enabling subscribes to scene loads, the start call runs the hooks, and a regained
 * focus runs one of them again. The stored listener id ties enable to disable, so a disabled
 * component broadcasts no scene.
 */
#include "app/ApplicationInitializer.h"

#include "core/Dispatcher.h"
#include "host/core/Log.h"
#include "host/core/Registration.h"
#include "services/DeviceManager.h"

HOST_REGISTER_COMPONENT_ORDER(Vantor::ApplicationInitializer, "ApplicationInitializer",
                              "Vantor::ApplicationInitializer", -90);

namespace Vantor {

namespace {
constexpr int targetFrameRate = 60;
}

void ApplicationInitializer::awake() {
    SingletonDontDestroy<ApplicationInitializer>::awake();
    world().time().targetFrameRate = targetFrameRate;
}

void ApplicationInitializer::onEnable() {
    _sceneLoadedListener = world().addSceneLoadedListener(
        [this](const host::SceneHandle& scene, host::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void ApplicationInitializer::onDisable() {
    // Zero means no subscription is held, so a repeated disable removes nothing.
    if (_sceneLoadedListener == 0) return;
    world().removeSceneLoadedListener(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

void ApplicationInitializer::applicationDidStart() {
    host::Log::info("[ApplicationInitializer::applicationDidStart]");
    host::Time& time = world().time();
    time.vSyncCount = 0;  // pace frames by the target rate, not the display refresh
    time.targetFrameRate = targetFrameRate;
    // The hooks come after the pacing lines, so a frame rate set in an override is not overwritten
    // by them.
    setLanguage();
    setConfigData();
    updateGameData();
    setDatabaseOperations();
    // The device block goes to the log once per start; the manager also adapts the frame rate.
    if (DeviceManager* devices = world().findObjectOfType<DeviceManager>()) devices->initialize();
}

void ApplicationInitializer::OnSceneLoaded(const host::SceneHandle& scene, host::LoadSceneMode mode) {
    host::Log::info("Loaded scene: " + scene.name + " mode: " + host::loadSceneModeName(mode));
    // Without a dispatcher the scene is still logged, but not broadcast.
    if (Dispatcher* d = Dispatcher::instance()) d->dispatch(this, Event<host::SceneHandle>("SceneLoaded", scene));
}

void ApplicationInitializer::onApplicationFocus(bool focused) {
    if (!focused) return;
    host::Log::info("[ApplicationInitializer::OnApplicationFocus]");
    updateGameData();
}

void ApplicationInitializer::onApplicationPause(bool paused) {
    host::Log::info(std::string("[ApplicationInitializer::OnApplicationPause] pause: ") + (paused ? "True" : "False"));
}

// The last start-up hook runs again at quit, so an override must cope with repeated calls.
void ApplicationInitializer::onApplicationQuit() { setDatabaseOperations(); }

}  // namespace Vantor
