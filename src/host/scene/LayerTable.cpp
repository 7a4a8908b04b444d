/*
 * Stores layer names and a collision matrix with one bit mask per layer, so a collision test is a
 * single bit lookup. Setters bump a version that dependants can compare, even when the value set
 * is the same as before. Each context gets its own copy of the project table when its state is
 * created.
 */
#include "host/scene/LayerTable.h"

#include <fmt/format.h>

#include "host/context/EngineContext.h"
#include "host/core/Log.h"

namespace host {

namespace {

bool inRange(int layer, const char* what) {
    if (layer >= 0 && layer < kLayerCount) return true;
    Log::warning(fmt::format("[PhysicsLayers] {}: layer {} is outside 0..{}", what, layer, kLayerCount - 1));
    return false;
}

// name() returns a reference, so the out-of-range result needs an object that outlives the call.
const std::string kNoName;

struct ContextLayers {
    LayerTable table = LayerTable::project();
};

}  // namespace

LayerTable::LayerTable() {
    _names[0] = "Default";
    _matrix.fill(kAllLayers);
}

LayerTable& LayerTable::project() {
    // Built on the first call, so static initialisers in other files can use it whatever order
    // they run in.
    static LayerTable table = [] {
        LayerTable t;
        t._names[1] = "TransparentFX";
        t._names[2] = "Ignore Raycast";
        t._names[4] = "Water";
        t._names[5] = "UI";
        return t;
    }();
    return table;
}

LayerTable& LayerTable::current(EngineContext& context) { return context.state<ContextLayers>().table; }
LayerTable& LayerTable::current() { return current(EngineContext::current()); }

void LayerTable::setName(int index, std::string_view name) {
    if (!inRange(index, "setName")) return;
    ++_namesVersion;
    // The old holder is cleared before the new name is written, or the new entry would be wiped
    // too. Clearing a name skips this, as many layers may be unnamed.
    if (!name.empty()) {
        for (auto& n : _names)
            if (n == name) n.clear();
    }
    _names[index] = std::string(name);
}

const std::string& LayerTable::name(int index) const {
    return index >= 0 && index < kLayerCount ? _names[index] : kNoName;
}

int LayerTable::index(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (_names[i] == name) return i;
    return -1;
}

LayerMask LayerTable::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (auto n : names) m |= layerBit(index(n));
    return m;
}

void LayerTable::setCollision(int a, int b, bool collide) {
    if (!inRange(a, "setCollision") || !inRange(b, "setCollision")) return;
    ++_matrixVersion;
    if (collide) {
        // Both rows change together to keep the matrix symmetric: for layers 4 and 5, row 4 gets
        // bit 5 and row 5 gets bit 4.
        _matrix[a] |= layerBit(b);
        _matrix[b] |= layerBit(a);
    } else {
        _matrix[a] &= ~layerBit(b);
        _matrix[b] &= ~layerBit(a);
    }
}

bool LayerTable::collides(int a, int b) const {
    if (a < 0 || a >= kLayerCount) return false;
    return (_matrix[a] & layerBit(b)) != 0;
}

LayerMask LayerTable::collisionMask(int layer) const { return layer >= 0 && layer < kLayerCount ? _matrix[layer] : 0u; }

}  // namespace host
