/*
 * Computes SHA-256 digests and, on top of them, HMAC-SHA256. Bytes pass through a 64-byte block
 * buffer; when it is full, compress() folds it into eight 32-bit state words, and finish() pads
 * what is left and writes the words out big-endian. A hasher object serves one message: add() may
 * be called repeatedly, then finish() once, because padding changes the buffer and the state. The
 * HMAC chains two hashers, the second taking the digest of the first.
 */
#include "host/core/Sha256.h"

#include <cstring>
#include <string>

namespace host {

namespace {
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::size_t kBlock = 64;

// n must be 1 to 31: for 0 the left shift would be by 32, which is undefined for a 32-bit value.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256 {
public:
    void add(std::string_view bytes) {
        for (char c : bytes) {
            _block[_used++] = static_cast<uint8_t>(c);
            // compress() sets _used back to 0, so it is below 64 whenever add() returns; finish()
            // relies on that to have room for its 0x80 byte.
            if (_used == kBlock) compress();
        }
        _length += bytes.size();
    }

    Sha256Digest finish() {
        const uint64_t bits = _length * 8;
        _block[_used++] = 0x80;
        // The last 8 bytes of the final block hold the length. With 55 bytes pending, _used is now
        // 56 and the length still fits; with 56 it is 57, so this block is zero-filled and
        // compressed, and the length goes into a further one.
        if (_used > kBlock - 8) {
            std::memset(_block + _used, 0, kBlock - _used);
            compress();
        }
        std::memset(_block + _used, 0, kBlock - 8 - _used);
        // Big-endian: the lowest byte of the bit count lands in byte 63, the highest in byte 56.
        for (int i = 0; i < 8; ++i) _block[kBlock - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
        compress();
        Sha256Digest out{};
        // Byte 5, for example, comes from word 1 shifted right by 16, its second-highest byte.
        for (std::size_t i = 0; i < 32; ++i) out[i] = static_cast<uint8_t>(_state[i / 4] >> (24 - 8 * (i % 4)));
        return out;
    }

private:
    void compress() {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t(_block[4 * i]) << 24) | (uint32_t(_block[4 * i + 1]) << 16) |
                   (uint32_t(_block[4 * i + 2]) << 8) | uint32_t(_block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
        uint32_t e = _state[4], f = _state[5], g = _state[6], h = _state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that
            // neighbour is overwritten, and t1 and t2 were computed from the old values.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding to the old state, not replacing it, chains this block to those before it.
        _state[0] += a;
        _state[1] += b;
        _state[2] += c;
        _state[3] += d;
        _state[4] += e;
        _state[5] += f;
        _state[6] += g;
        _state[7] += h;
        _used = 0;
    }

    uint32_t _state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t _block[kBlock] = {};
    std::size_t _used = 0;  // bytes of _block filled
    uint64_t _length = 0;   // bytes added in all
};
}  // namespace

Sha256Digest sha256(std::string_view message) {
    Sha256 h;
    h.add(message);
    return h.finish();
}

Sha256Digest hmacSha256(std::string_view key, std::string_view message) {
    // A key longer than a block is replaced by its digest; a shorter one is padded with zeros.
    std::string padded(kBlock, '\0');
    // A key of exactly 64 bytes is used as it stands.
    if (key.size() > kBlock) {
        const Sha256Digest k = sha256(key);
        std::memcpy(padded.data(), k.data(), k.size());
    } else {
        std::memcpy(padded.data(), key.data(), key.size());
    }
    std::string inner = padded, outer = padded;
    for (std::size_t i = 0; i < kBlock; ++i) {
        inner[i] = static_cast<char>(inner[i] ^ 0x36);
        outer[i] = static_cast<char>(outer[i] ^ 0x5c);
    }
    Sha256 in;
    in.add(inner);
    in.add(message);
    const Sha256Digest innerDigest = in.finish();
    Sha256 out;
    out.add(outer);
    out.add(std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
    return out.finish();
}

}  // namespace host
