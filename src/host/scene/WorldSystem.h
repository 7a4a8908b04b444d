// Extension points of the frame loop for host subsystems (physics, input, rendering, routines,
// tweens). Systems run in the order they were added, at the phases named in World.h.
#pragma once

namespace host {

class World;
class Object;
struct SceneHandle;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void onFrameBegin(World&) {}               // input events
    virtual void onFixedStep(World&, float /*dt*/) {}  // after the fixedUpdate hooks of one step
    virtual void onAfterUpdate(World&) {}              // after the update hooks
    virtual void onAfterLateUpdate(World&) {}          // after the lateUpdate hooks
    virtual void onRender(World&) {}
    virtual void onEndOfFrame(World&) {}  // before deferred destroys
    // An object (scene object or component) is being destroyed; it is still readable.
    virtual void onObjectDestroyed(World&, Object&) {}
    // A scene has been unloaded: its objects are destroyed and it is no longer listed.
    virtual void onSceneUnloaded(World&, const SceneHandle&) {}
    // The world is shutting down; every object is still alive.
    virtual void onShutdown(World&) {}
};

}  // namespace host
