#include "host/scene/HookGuard.h"

#include <string>

#include "host/core/Log.h"
#include "host/core/Printable.h"
#include "host/core/TypeRegistry.h"
#include "host/scene/GameObject.h"

namespace host {

namespace {
std::string pathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}
}  // namespace

void logHookException(const std::exception* e, const Component& owner, const ObjectLife& life, const char* hook) {
    std::string message = e ? e->what() : "an exception that is not a std::exception";
    std::string where = life.alive
                            ? "object '" + pathOf(owner.gameObject()) + "', component '" + typeNameOf(owner) + "'"
                            : std::string("a component that it destroyed");
    // The error's own line as raised (the framework's messages are matched by their text), then
    // where it came from; object names come from content files and are escaped like all input.
    Log::error(message);
    Log::info(printable("[World] the error above came from hook '" + std::string(hook) + "' of " + where));
}

}  // namespace host
