// Helpers of the singleton bases that need no template: duplicate rejection, the current thread's
// name for diagnostics, and a token that lives as long as a World (what "the application has quit"
// is scoped to).
#pragma once

#include <memory>
#include <string>

#include "host/core/Object.h"

namespace host {
class Behaviour;
class World;
}  // namespace host

namespace Vantor::detail {

// Logs and destroys a rejected duplicate singleton component `self` (registered under the short
// type name `name`) now: only the component when its object has others (always, since every
// object has a Transform), otherwise the whole object.
void rejectDuplicate(host::Behaviour& self, const std::string& name);

// "Main Thread" on the thread that started the program; other threads have no name (empty).
std::string currentThreadName();

// Expires when `world` is destroyed.
std::weak_ptr<const void> worldLifeToken(host::World& world);

// The per-type static pair of both singleton bases: each distinct T has its own registration and
// quit flag. The flag holds for the life of the World that quit (the application is the World).
template <class T>
struct SingletonState {
    static inline host::Ref<T> _instance;
    static inline bool _isDestroyed = false;
    static inline std::weak_ptr<const void> _quitWorld;

    static bool quitting() {
        if (!_isDestroyed) return false;
        if (!_quitWorld.expired()) return true;
        _isDestroyed = false;  // that World is gone
        return false;
    }
    static void quit(host::World& world) {
        _isDestroyed = true;
        _quitWorld = worldLifeToken(world);
    }
    // Whether `self` may register: nothing alive is registered, or a lookup that ran before the
    // creation hook already registered this very component.
    static bool mayRegister(const host::Object& self) {
        T* registered = _instance.get();
        return !registered || static_cast<const host::Object*>(registered) == &self;
    }
};

}  // namespace Vantor::detail
