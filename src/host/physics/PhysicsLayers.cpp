/*
 * Stores layer names and, per layer, a mask whose bit b says whether it collides with layer b.
 * Setters reject an index outside the table with a warning, while lookups quietly return an empty
 * name, -1, false or 0. A collision edit writes both layers' masks, so a query reads just one.
 */
#include "host/physics/PhysicsLayers.h"

#include <fmt/format.h>

#include "host/core/Log.h"

namespace host {

namespace {

bool inRange(int layer, const char* what) {
    if (layer >= 0 && layer < kLayerCount) return true;
    Log::warning(fmt::format("[PhysicsLayers] {}: layer {} is outside 0..{}", what, layer, kLayerCount - 1));
    return false;
}

const std::string kNoName;

}  // namespace

PhysicsLayers::PhysicsLayers() {
    _names[0] = "Default";
    _matrix.fill(kAllLayers);
}

void PhysicsLayers::setName(int index, std::string_view name) {
    if (!inRange(index, "setName")) return;
    // Taking the name from its former holder keeps index() unambiguous; empty names may repeat.
    if (!name.empty()) {
        for (auto& n : _names)
            if (n == name) n.clear();
    }
    _names[index] = std::string(name);
}

const std::string& PhysicsLayers::name(int index) const {
    return index >= 0 && index < kLayerCount ? _names[index] : kNoName;
}

int PhysicsLayers::index(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (_names[i] == name) return i;
    return -1;
}

LayerMask PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    // An unknown name gives index -1, whose layerBit is 0, so it adds nothing.
    for (auto n : names) m |= layerBit(index(n));
    return m;
}

void PhysicsLayers::setCollision(int a, int b, bool collide) {
    if (!inRange(a, "setCollision") || !inRange(b, "setCollision")) return;
    if (collide) {
        _matrix[a] |= layerBit(b);
        _matrix[b] |= layerBit(a);
    } else {
        // For layers 3 and 5 this clears bit 5 of row 3 and bit 3 of row 5.
        _matrix[a] &= ~layerBit(b);
        _matrix[b] &= ~layerBit(a);
    }
}

bool PhysicsLayers::collides(int a, int b) const {
    if (a < 0 || a >= kLayerCount) return false;
    return (_matrix[a] & layerBit(b)) != 0;
}

LayerMask PhysicsLayers::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? _matrix[layer] : 0u;
}

}  // namespace host
