// The engine context's random numbers: a small seeded generator whose sequence is the same on
// every platform and standard library (std's distributions are implementation-defined), so a run
// with the same --seed repeats exactly.
#pragma once

#include <cstdint>

namespace host {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return _seed; }

    // Raw 32 random bits.
    std::uint32_t nextU32();
    // Uniform in [0, 1).
    float value();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [min, max] (the usual engine rule for floats: both ends inclusive).
    float range(float min, float max);

private:
    std::uint64_t _seed = 0;
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

}  // namespace host
