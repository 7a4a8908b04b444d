#include "game/GameLayers.h"

#include "host/physics/components/PhysicsSystem.h"
#include "host/scene/World.h"

namespace {

// Runs before main (the game library is linked whole), so every scene, template and physics world
// created later sees the names.
[[maybe_unused]] const bool layersNamed = [] {
    host::World::setLayerName(GameLayers::Ground, "Ground");
    host::World::setLayerName(GameLayers::Player, "Player");
    host::World::setLayerName(GameLayers::Obstacle, "Obstacle");
    host::World::setLayerName(GameLayers::Guard, "Guard");
    host::World::setLayerName(GameLayers::Chick, "Chick");
    host::World::setLayerName(GameLayers::Handable, "Handable");
    host::World::setLayerName(GameLayers::Wall, "Wall");
    // Chicks follow right behind the player: walking back through them must not be blocked.
    host::PhysicsSystem::setDefaultLayerCollision(GameLayers::Player, GameLayers::Chick, false);
    return true;
}();

}  // namespace

host::LayerMask layerMaskOf(const LayerNames& names) {
    host::LayerMask mask = 0;
    for (const std::string& name : names) mask |= host::layerBit(host::World::nameToLayer(name));
    return mask;
}
