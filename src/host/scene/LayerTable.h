// The 32 named layers of scene objects and the collision matrix that says which layers collide:
// one table per engine context, which the context's worlds name layers by (scene files, masks) and
// their physics filters by. A PhysicsWorld made on its own keeps a table of its own.
//
// The project's table holds the built-in names and what the game sets before main (from static
// initialisers, like type registrations); every context starts from a copy of it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/physics/PhysicsTypes.h"

namespace host {

class EngineContext;

class LayerTable {
public:
    // Layer 0 is "Default"; the others are unnamed; every layer collides with every layer.
    LayerTable();

    // The table that new contexts copy. Set it up before any context exists (static initialisers).
    static LayerTable& project();
    // The table of `context`; of the calling thread's current context.
    static LayerTable& current(EngineContext& context);
    static LayerTable& current();

    // Out-of-range indices are logged and ignored. A name may be given to one layer only: naming a
    // second layer the same takes the name away from the first.
    void setName(int index, std::string_view name);
    const std::string& name(int index) const;
    // -1 when no layer has this name (the empty name never matches).
    int index(std::string_view name) const;
    // Grows with every change of a name, so a mask worked out from names knows when it is stale.
    std::uint64_t namesVersion() const { return _namesVersion; }
    // Bits of the named layers; unknown names add nothing.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    // Symmetric: (a, b) and (b, a) are one setting.
    void setCollision(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // Layers that `layer` collides with.
    LayerMask collisionMask(int layer) const;
    // Grows with every change of the matrix, so a physics world sees that it must filter again.
    std::uint64_t matrixVersion() const { return _matrixVersion; }

private:
    std::array<std::string, kLayerCount> _names;
    std::array<LayerMask, kLayerCount> _matrix;
    std::uint64_t _matrixVersion = 0;
    std::uint64_t _namesVersion = 0;
};

}  // namespace host
