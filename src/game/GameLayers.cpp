#include "game/GameLayers.h"

#include "host/scene/LayerTable.h"
#include "host/scene/World.h"

namespace {

// Runs before main (the game library is linked whole), so every engine context, and with it every
// scene, template and physics world, starts from these names.
[[maybe_unused]] const bool layersNamed = [] {
    host::LayerTable& layers = host::LayerTable::project();
    layers.setName(GameLayers::Ground, "Ground");
    layers.setName(GameLayers::Player, "Player");
    layers.setName(GameLayers::Obstacle, "Obstacle");
    layers.setName(GameLayers::Guard, "Guard");
    layers.setName(GameLayers::Chick, "Chick");
    layers.setName(GameLayers::Handable, "Handable");
    layers.setName(GameLayers::Wall, "Wall");
    // Chicks follow right behind the player: walking back through them must not be blocked.
    layers.setCollision(GameLayers::Player, GameLayers::Chick, false);
    return true;
}();

}  // namespace

host::LayerMask layerMaskOf(const LayerNames& names) {
    host::LayerMask mask = 0;
    for (const std::string& name : names) mask |= host::layerBit(host::World::nameToLayer(name));
    return mask;
}

host::LayerMask CachedLayerMask::of(const LayerNames& names, const host::LayerTable& layers) {
    if (_layers == &layers && _namesVersion == layers.namesVersion() && _names == names) return _mask;
    _layers = &layers;
    _namesVersion = layers.namesVersion();
    _names = names;
    _mask = 0;
    for (const std::string& name : names) _mask |= host::layerBit(layers.index(name));
    return _mask;
}
