// Hashing and comparing event names for the dispatcher's table lookup, which runs on every
// delivery. Event names are short identifiers ("LEVEL_COMPLETED"), so both work on whole 8-byte
// words and stay inline: no library call and no allocation per lookup.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace Vantor::detail {

inline std::uint64_t loadWord(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::uint32_t loadHalf(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// 64x64 -> 128-bit multiply, folded: a fast mixer with good avalanche.
inline std::uint64_t foldMultiply(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

struct EventNameHash {
    using is_transparent = void;
    using is_avalanching = std::true_type;  // the table may use the bits as they are

    std::size_t operator()(std::string_view s) const noexcept {
        constexpr std::uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull;
        constexpr std::uint64_t k2 = 0x8ebc6af09c88c6e3ull, k3 = 0x589965cc75374cc3ull;
        const char* p = s.data();
        std::size_t n = s.size();
        std::uint64_t seed = k0 ^ n;
        std::uint64_t a = 0, b = 0;
        if (n <= 16) {
            if (n >= 8) {
                a = loadWord(p);
                b = loadWord(p + n - 8);
            } else if (n >= 4) {
                a = loadHalf(p);
                b = loadHalf(p + n - 4);
            } else if (n > 0) {
                a = (std::uint64_t(std::uint8_t(p[0])) << 16) | (std::uint64_t(std::uint8_t(p[n >> 1])) << 8) |
                    std::uint8_t(p[n - 1]);
            }
        } else if (n <= 32) {
            // Two independent folds, so their multiplies overlap.
            return foldMultiply(loadWord(p) ^ k1, loadWord(p + 8) ^ seed) ^
                   foldMultiply(loadWord(p + n - 16) ^ k2, loadWord(p + n - 8) ^ k3);
        } else {
            // Whole 16-byte blocks, then the last 16 bytes (overlapping the blocks when needed).
            const char* end = p + n;
            for (; n > 16; p += 16, n -= 16) seed = foldMultiply(loadWord(p) ^ k1, loadWord(p + 8) ^ seed);
            a = loadWord(end - 16);
            b = loadWord(end - 8);
        }
        return foldMultiply(a ^ k1, b ^ seed);
    }
};

struct EventNameEqual {
    using is_transparent = void;

    bool operator()(std::string_view x, std::string_view y) const noexcept {
        const std::size_t n = x.size();
        if (n != y.size()) return false;
        const char* a = x.data();
        const char* b = y.data();
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (loadWord(a + i) != loadWord(b + i)) return false;
            return loadWord(a + n - 8) == loadWord(b + n - 8);
        }
        if (n >= 4) return loadHalf(a) == loadHalf(b) && loadHalf(a + n - 4) == loadHalf(b + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
};

}  // namespace Vantor::detail
