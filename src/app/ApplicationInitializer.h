// ApplicationInitializer: the first persistent component of the start scene. It fixes the frame
// pacing (60 frames per second, no vertical sync), runs the start-up hooks a game may override,
// logs focus and pause changes, and turns the host's scene-loaded notification into the broadcast
// "SceneLoaded" (payload host::SceneHandle, sender: this component). After the start-up hooks it
// has the scene's DeviceManager, when there is one, log the device block.
#pragma once

#include "core/SingletonDontDestroy.h"
#include "host/scene/Scene.h"

namespace Vantor {

class ApplicationInitializer : public SingletonDontDestroy<ApplicationInitializer> {
public:
    // Called by the host each time it has loaded a scene (while this component is enabled).
    void OnSceneLoaded(const host::SceneHandle& scene, host::LoadSceneMode mode);

protected:
    // Registration (or duplicate rejection), then the 60 fps target; a rejected copy sets it too.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override { applicationDidStart(); }
    // Regaining focus calls updateGameData(); losing it does nothing.
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    // Replaces the singleton's quit hook: lookups of this type keep working while the app quits.
    void onApplicationQuit() override;

    void applicationDidStart();

    // Start-up hooks for a game's subclass, called in this order by applicationDidStart.
    virtual void setLanguage() {}
    virtual void setConfigData() {}
    virtual void updateGameData() {}
    virtual void setDatabaseOperations() {}

private:
    int _sceneLoadedListener = 0;  // host listener id; 0 while not subscribed
};

}  // namespace Vantor
