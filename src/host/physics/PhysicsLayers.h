// The 32 named collision layers and the matrix that says which layers collide. Plain data, owned by
// a PhysicsWorld (which re-filters its bodies when the matrix changes) or used on its own.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/physics/PhysicsTypes.h"

namespace host {

class PhysicsLayers {
public:
    // Layer 0 is "Default"; the others are unnamed; every layer collides with every layer.
    PhysicsLayers();

    // Out-of-range indices are logged and ignored. A name may be given to one layer only: naming a
    // second layer the same takes the name away from the first.
    void setName(int index, std::string_view name);
    const std::string& name(int index) const;
    // -1 when no layer has this name (the empty name never matches).
    int index(std::string_view name) const;
    // Bits of the named layers; unknown names add nothing.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    // Symmetric: (a, b) and (b, a) are one setting.
    void setCollision(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // Layers that `layer` collides with.
    LayerMask collisionMask(int layer) const;

private:
    std::array<std::string, kLayerCount> _names;
    std::array<LayerMask, kLayerCount> _matrix;
};

}  // namespace host
