// Helpers of the singleton bases that need no template: duplicate rejection, the current thread's
// name for diagnostics, and a token that lives as long as a World (what "the application has quit"
// is scoped to).
#pragma once

#include <memory>
#include <string>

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

}  // namespace Vantor::detail
