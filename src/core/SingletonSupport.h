// Helpers of the singleton bases that need no template: duplicate rejection, the current thread's
// name for diagnostics, and a token that lives as long as a World (what "the application has quit"
// is scoped to).
#pragma once

#include <memory>
#include <string>

#include "host/context/EngineContext.h"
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

// The per-type state of both singleton bases: each distinct T has its own registration and quit
// flag in each engine context (two games in one process have a GameManager each). The calls work
// on the calling thread's current context, which a World installs around its hooks. The flag holds
// for the life of the World that quit (the application is the World).
template <class T> struct SingletonState {
    struct Record {
        host::Ref<T> instance;
        bool isDestroyed = false;
        std::weak_ptr<const void> quitWorld;
    };
    static Record& record() { return host::EngineContext::current().state<Record>(); }

    static host::Ref<T>& instance() { return record().instance; }
    static bool quitting() {
        Record& r = record();
        if (!r.isDestroyed) return false;
        if (!r.quitWorld.expired()) return true;
        r.isDestroyed = false;  // that World is gone
        return false;
    }
    static void quit(host::World& world) {
        Record& r = record();
        r.isDestroyed = true;
        r.quitWorld = worldLifeToken(world);
    }
    // Whether `self` may register: nothing alive is registered, or a lookup that ran before the
    // creation hook already registered this very component.
    static bool mayRegister(const host::Object& self) {
        T* registered = instance().get();
        return !registered || static_cast<const host::Object*>(registered) == &self;
    }
};

}  // namespace Vantor::detail
