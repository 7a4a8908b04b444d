/*
 * Resolves each binding to a live target and a registered method, then calls it under a guard; a
 * binding that fails to resolve is logged and skipped.
 */
#include "host/ui/MethodBinding.h"

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/HookGuard.h"
#include "host/scene/World.h"

namespace host {

void invokeBindings(const std::vector<MethodBinding>& bindings, const Component& owner, std::string_view event) {
    // A called method may change the list (or destroy the owner): walk a copy.
    const std::vector<MethodBinding> calls = bindings;
    // Taken before the first call, since a called method may destroy the owner while later
    // warnings still need its name.
    const std::string ownerName = owner.name();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Resolved only when its turn comes, so a target destroyed by an earlier binding is
        // skipped.
        Component* target = calls[i].target.get();
        if (!target) {
            Log::warning(fmt::format("[{}] '{}': binding {} has no target", event, ownerName, i));
            continue;
        }
        const MethodCall* call = nullptr;
        if (const TypeInfo* type = TypeRegistry::instance().typeOf(*target))
            if (auto it = type->methods.find(calls[i].method); it != type->methods.end()) call = &it->second;
        if (!call) {
            Log::warning(fmt::format("[{}] '{}': '{}' has no public method '{}'", event, ownerName, typeNameOf(*target),
                                     calls[i].method));
            continue;
        }
        guardedHook(*target, calls[i].method.c_str(), [&] { (*call)(*target); });
    }
}

}  // namespace host
