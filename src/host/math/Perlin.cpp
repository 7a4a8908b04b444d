#include "host/math/Perlin.h"

#include <algorithm>

#include <stb_perlin.h>

namespace host {

float perlinNoise3(float x, float y, float z) { return stb_perlin_noise3(x, y, z, 0, 0, 0); }

float perlinNoise(float x, float y) {
    // stb's noise is about -1..1 (it can overshoot a little); map it onto 0..1 and keep it there.
    return std::clamp(0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0), 0.0f, 1.0f);
}

}  // namespace host
