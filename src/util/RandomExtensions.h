// RandomExtensions: random picks and ranges, all drawn from the engine context's seeded random
// service, so a run with the same --seed picks the same.
#pragma once

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/VantorError.h"
#include "host/context/EngineContext.h"
#include "host/math/Math.h"

namespace Vantor {

class RandomExtensions {
public:
    // The element at a uniform random index in [0, count). An empty list is misuse: it raises.
    template <class T> static const T& getRandomElement(const std::vector<T>& list) {
        if (list.empty()) throw VantorError("[RandomExtensions::getRandomElement] The list is empty!");
        return list[std::size_t(host::EngineContext::current().random().range(0, int(list.size())))];
    }
    template <class T> static T& getRandomElement(std::vector<T>& list) {
        return const_cast<T&>(getRandomElement(static_cast<const std::vector<T>&>(list)));
    }
    // Uniform in [v.x, v.y].
    static float randomBetweenXY(host::Vec2 v) { return host::EngineContext::current().random().range(v.x, v.y); }
    // Uniform from v.x to v.y inclusive, both truncated towards zero first.
    static int randomBetweenXYInt(host::Vec2 v) {
        return host::EngineContext::current().random().range(int(std::trunc(v.x)), int(std::trunc(v.y)) + 1);
    }
};

}  // namespace Vantor
