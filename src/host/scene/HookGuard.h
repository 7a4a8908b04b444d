// Calling a component's hook so that what it throws ends only that hook: the exception is logged at
// error level with the object's path, the component's type and the hook's name, and the caller goes on.
#pragma once

#include <exception>
#include <memory>

#include "host/scene/Component.h"

namespace host {

// "<message> (in hook 'update' of object 'Managers/Player', component 'Player')". When the hook
// destroyed its own object, the line says so instead of naming it.
void logHookException(const std::exception* e, const Component& owner, const ObjectLife& life, const char* hook);

// Runs `fn`, the hook `hook` of `owner`; returns false when it threw.
template <class F> bool guardedHook(const Component& owner, const char* hook, F&& fn) noexcept {
    // Held across the call: a hook may destroy its own object, and the log line must not read it then.
    std::shared_ptr<const ObjectLife> life = owner.lifeToken();
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logHookException(&e, owner, *life, hook);
    } catch (...) {
        logHookException(nullptr, owner, *life, hook);
    }
    return false;
}

}  // namespace host
