// SingletonDontDestroy<T>: a singleton behaviour whose scene object is moved, at registration, into
// the World's persistent scene, so it survives scene loads. A copy that a later scene brings along is
// rejected by its creation hook and the first instance keeps its state.
//
// Differs from BaseSingleton<T> in its lookup: after the quit it returns nullptr without a line, and
// it logs nothing when no object exists. The quit flag holds for the life of the World that quit.
#pragma once

#include <memory>
#include <string>

#include "core/SingletonSupport.h"
#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/World.h"

namespace Vantor {

template <class T> class SingletonDontDestroy : public host::Behaviour {
public:
    // The registered T, or nullptr (before any T exists, or from the application's quit on).
    static T* instance() {
        if (State::quitting()) return nullptr;
        if (T* t = State::instance().get()) return t;
        State::instance() = host::findObjectOfType<T>();
        if (host::findObjectsOfType<T>().size() >= 2)
            host::Log::error(
                "[Singleton] Something went really wrong  - there should never be more then 1 singletion! "
                "Reopening the scene might fix it. Thread: " +
                detail::currentThreadName());
        return State::instance().get();
    }

protected:
    SingletonDontDestroy() = default;

    // Registers this component and makes its object survive scene loads, or rejects it as a
    // duplicate. A subclass that overrides this and wants the registration runs it first.
    void awake() override {
        const std::string name = host::shortTypeName<T>();
        if (State::mayRegister(*this)) {
            State::instance() = gameObject().template getComponent<T>();
            world().dontDestroyOnLoad(gameObject());
            host::Log::info("[" + name + "::Awake] SingletonDontDestroy object initialized.");
            return;
        }
        detail::rejectDuplicate(*this, name);
    }

    // Destruction hook, for subclasses.
    void onDestroy() override {}

    // Quit hook: from now on lookups return nullptr. The registration itself stays.
    void onApplicationQuit() override { State::quit(world()); }

private:
    using State = detail::SingletonState<T>;
};

}  // namespace Vantor
