// Perlin noise, from stb_perlin (the stb package's implementation, linked from libstb).
// Deterministic: the same arguments give the same value on every run and platform.
#pragma once

namespace host {

// 2-D gradient noise in 0..1 (0.5 at whole-number lattice points), smooth in x and y, repeating
// every 256 units.
float perlinNoise(float x, float y);

// The raw 3-D noise, about -1..1.
float perlinNoise3(float x, float y, float z);

}  // namespace host
