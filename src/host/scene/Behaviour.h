// Behaviours: components with an enabled flag and lifecycle hooks. The World calls the hooks in
// the order documented in World.h; a hook that throws is logged at error level and the frame goes on.
#pragma once

#include <cstdint>
#include <type_traits>

#include "host/scene/Component.h"

namespace host {

class Collider;
struct Collision;
struct ControllerColliderHit;
class Routine;
struct RoutineHandle;

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // Enabled, and its scene object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Frame routines owned by this behaviour; they end when its object is deactivated or it is destroyed.
    RoutineHandle startCoroutine(Routine routine);
    void stopCoroutine(const RoutineHandle& handle);
    void stopAllCoroutines();

    // Whether T overrides one of the collision hooks (enter, stay, exit), known from its type: a
    // hook that T or a base between it and Behaviour redeclares counts, at any access.
    template <class T> static constexpr bool overridesCollisionHooks() {
        static_assert(std::is_base_of_v<Behaviour, T>);
        return redeclaresEnter<T>() || redeclaresStay<T>() || redeclaresExit<T>();
    }

    // The hooks called on every behaviour that has them, as bits of hooksOf.
    enum Hook : std::uint8_t { UpdateHook = 1, LateUpdateHook = 2, FixedUpdateHook = 4, ControllerHitHook = 8 };
    // Which of update, lateUpdate, fixedUpdate and onControllerColliderHit T overrides, known from
    // its type the same way. The frame loop and character moves call only those: the others are
    // Behaviour's own, which do nothing.
    template <class T> static constexpr std::uint8_t hooksOf() {
        static_assert(std::is_base_of_v<Behaviour, T>);
        return std::uint8_t((redeclaresUpdate<T>() ? UpdateHook : 0) |
                            (redeclaresLateUpdate<T>() ? LateUpdateHook : 0) |
                            (redeclaresFixedUpdate<T>() ? FixedUpdateHook : 0) |
                            (redeclaresControllerHit<T>() ? ControllerHitHook : 0));
    }
    // Whether the frame loop calls its hook `hook`.
    bool hasHook(Hook hook) const { return (_hooks & hook) != 0; }

protected:
    Behaviour() {
        _isBehaviour = true;
        _hearsCollisions = true;  // until its type is known (GameObject::addComponent)
    }

    // Creation hook: once, when the component first exists on an active scene object.
    virtual void awake() {}
    virtual void onEnable() {}
    // First-frame hook: once, before the first update of this behaviour.
    virtual void start() {}
    virtual void update() {}
    // After all per-frame updates, frame routines and tweens of the frame.
    virtual void lateUpdate() {}
    // Once per fixed step (0.02 s of game time by default), before the physics step.
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}
    // Contacts, delivered after each physics step to the behaviours of both scene objects.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    // For every collider a character controller on this object touches while it moves.
    virtual void onControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class BehaviourHooks;
    // Whether T (or a base between it and Behaviour) redeclares the hook `member`. A redeclaration
    // that is not public makes the name inaccessible from here: that, too, is one.
#define HOST_BEHAVIOUR_REDECLARES(Name, member)                                         \
    template <class T> static constexpr bool redeclares##Name() {                       \
        if constexpr (requires { &T::member; })                                         \
            return !std::is_same_v<decltype(&T::member), decltype(&Behaviour::member)>; \
        else                                                                            \
            return true;                                                                \
    }
    HOST_BEHAVIOUR_REDECLARES(Enter, onCollisionEnter)
    HOST_BEHAVIOUR_REDECLARES(Stay, onCollisionStay)
    HOST_BEHAVIOUR_REDECLARES(Exit, onCollisionExit)
    HOST_BEHAVIOUR_REDECLARES(Update, update)
    HOST_BEHAVIOUR_REDECLARES(LateUpdate, lateUpdate)
    HOST_BEHAVIOUR_REDECLARES(FixedUpdate, fixedUpdate)
    HOST_BEHAVIOUR_REDECLARES(ControllerHit, onControllerColliderHit)
#undef HOST_BEHAVIOUR_REDECLARES
    bool _enabled = true;
    // Every hook until its type is known (GameObject::addComponent).
    std::uint8_t _hooks = UpdateHook | LateUpdateHook | FixedUpdateHook | ControllerHitHook;
    bool _awoken = false;
    bool _started = false;
    bool _enableHooked = false;  // onEnable ran and onDisable is owed
    int _executionOrder = 0;
};

// The component as a Behaviour, or nullptr: a dynamic_cast without its cost.
inline Behaviour* asBehaviour(Component* c) { return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }

}  // namespace host
