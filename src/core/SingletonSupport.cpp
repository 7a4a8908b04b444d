#include "core/SingletonSupport.h"

#include <thread>

#include "host/core/Log.h"
#include "host/scene/World.h"
#include "host/scene/WorldSystem.h"

namespace Vantor::detail {

namespace {
// Static initialisation runs on the thread that starts the program.
const std::thread::id mainThread = std::this_thread::get_id();

// Owned by the World, so its token expires with the World. It has no frame work.
class WorldLife final : public host::WorldSystem {
public:
    std::shared_ptr<const int> token = std::make_shared<const int>(0);
};
}  // namespace

void rejectDuplicate(host::Behaviour& self, const std::string& name) {
    host::GameObject& owner = self.gameObject();
    if (owner.components().size() >= 2) {
        host::Log::info("[" + name + "::Awake] '" + name +
                        "' already created! Kelnode has other components, so just destroying newly created component.");
        self.world().destroyImmediate(&self);
    } else {
        host::Log::info("[" + name + "::Awake] '" + owner.name() + "' already created! Destroying newly created one");
        self.world().destroyImmediate(&owner);
    }
}

std::string currentThreadName() { return std::this_thread::get_id() == mainThread ? "Main Thread" : ""; }

std::weak_ptr<const void> worldLifeToken(host::World& world) {
    auto* life = world.system<WorldLife>();
    if (!life) life = world.addSystem(std::make_unique<WorldLife>());
    return life->token;
}

}  // namespace Vantor::detail
