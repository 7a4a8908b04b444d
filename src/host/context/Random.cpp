#include "host/context/Random.h"

namespace host {

// PCG32 (O'Neill): 64-bit state, 32-bit output, a fixed stream.
void Random::reseed(std::uint64_t seed) {
    _seed = seed;
    _state = 0;
    _inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    nextU32();
    _state += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::value() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use without a rejection loop.
    auto pick = static_cast<std::uint64_t>(nextU32()) * span >> 32u;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::range(float min, float max) {
    float t = static_cast<float>(nextU32()) * (1.0f / 4294967295.0f);
    return min + (max - min) * t;
}

}  // namespace host
