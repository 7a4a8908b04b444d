// BaseSingleton<T>: a scene-local singleton behaviour, reached through T::instance(). It lives and
// dies with its scene; when its object is destroyed the next lookup searches the loaded scenes again.
//
// T is the type callers name for the lookup (a generic manager passes its own generic base). Each T
// has its own registration and quit flag. Lookups never create objects.
//
// The quit flag holds for the life of the World that quit: the application is the World, so a new
// World (the next test, say) starts with every type unregistered.
#pragma once

#include <memory>
#include <string>

#include "core/SingletonSupport.h"
#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/World.h"

namespace Vantor {

template <class T> class BaseSingleton : public host::Behaviour {
public:
    // The registered T, or nullptr (before any T exists, once it is destroyed and none is left, or
    // from the application's quit on).
    static T* instance() {
        if (State::quitting()) {
            host::Log::warning("[Singleton] Instance '" + host::fullTypeName<T>() +
                               "' already destroyed. Returning null.");
            return nullptr;
        }
        if (T* t = State::instance().get()) return t;
        State::instance() = host::findObjectOfType<T>();
        if (!State::instance()) host::Log::info(host::fullTypeName<T>() + " singleton object is not instantiated yet.");
        if (host::findObjectsOfType<T>().size() >= 2)
            host::Log::error(
                "[Singleton] Something went really wrong - there should never be more then 1 singletion! "
                "Reopening the scene might fix it. Thread: " +
                detail::currentThreadName());
        return State::instance().get();
    }

protected:
    BaseSingleton() = default;

    // Registers this component, or rejects it as a duplicate. A subclass that overrides this and
    // wants the registration runs it first.
    void awake() override {
        const std::string name = host::shortTypeName<T>();
        if (State::mayRegister(*this)) {
            State::instance() = gameObject().template getComponent<T>();
            host::Log::info("[" + name + "::Awake] BaseSingleton object initialized.");
            return;
        }
        detail::rejectDuplicate(*this, name);
    }

    // Quit hook: from now on lookups return nullptr. The registration itself stays.
    void onApplicationQuit() override { State::quit(world()); }

private:
    using State = detail::SingletonState<T>;
};

}  // namespace Vantor
