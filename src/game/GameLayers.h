// The game's collision layers: their numbers, the names scene and template files use for them
// (given to the World at static initialisation), and masks written in content as lists of names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/physics/PhysicsTypes.h"

namespace host {
class LayerTable;
}

struct GameLayers {
    static constexpr int Ground = 6;
    static constexpr int Player = 7;
    static constexpr int Obstacle = 8;
    static constexpr int Guard = 9;
    static constexpr int Chick = 10;
    static constexpr int Handable = 11;
    static constexpr int Wall = 12;
};

// A layer mask as content files write it: the names of its layers, e.g. ["Ground", "Obstacle"].
using LayerNames = std::vector<std::string>;

// Bits of the named layers; names that no layer has add nothing.
host::LayerMask layerMaskOf(const LayerNames& names);

// The bits of a mask that every step of an actor reads: worked out again only when the names or
// the names of the table's layers have changed since.
class CachedLayerMask {
public:
    host::LayerMask of(const LayerNames& names, const host::LayerTable& layers);

private:
    LayerNames _names;
    const host::LayerTable* _layers = nullptr;
    std::uint64_t _namesVersion = 0;
    host::LayerMask _mask = 0;
};
