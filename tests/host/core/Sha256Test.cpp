// Published test vectors: FIPS 180-2's examples for the digest (one block, two blocks, padding
// that spills into an extra block, a million bytes) and RFC 4231's for the keyed hash (short key,
// key shorter than its block, key longer than a block).
#include "host/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Lower-case hex, two digits a byte with the high half first, to match the form of the expected
// strings: 0xba becomes "ba".
std::string hex(const host::Sha256Digest& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

struct DigestCase {
    const char* name;
    // Owns its bytes, since the longest message is built at run time rather than written as a
    // literal.
    std::string message;
    const char* digest;
};

class Sha256Vectors : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Vectors, MatchesThePublishedDigest) {
    EXPECT_EQ(hex(host::sha256(GetParam().message)), GetParam().digest);
}

// A block is 64 bytes, and padding adds at least 9: one marker byte and an 8-byte length. The
// 56-byte message therefore needs 65 and runs into a second block, and a million bytes fill
// exactly 15625 blocks, so their padding takes a block of its own. The lambda turns each case's
// name into the test's suffix, so names must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    ::testing::Values(DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      DigestCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      DigestCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                      DigestCase{"MillionA", std::string(1000000, 'a'),
                                 "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HmacCase {
    const char* name;
    std::string key, message;
    const char* mac;
};

class HmacSha256Vectors : public ::testing::TestWithParam<HmacCase> {};

TEST_P(HmacSha256Vectors, MatchesThePublishedMac) {
    EXPECT_EQ(hex(host::hmacSha256(GetParam().key, GetParam().message)), GetParam().mac);
}

// Keys shorter than the 64-byte block are filled up with zeros, which covers the 20-byte and
// 4-byte keys. The 131-byte key is first hashed down to 32 bytes, a separate path in the
// algorithm.
INSTANTIATE_TEST_SUITE_P(Rfc4231, HmacSha256Vectors,
                         ::testing::Values(HmacCase{"Case1", std::string(20, '\x0b'), "Hi There",
                                                    "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
                                           HmacCase{"Case2", "Jefe", "what do ya want for nothing?",
                                                    "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
                                           HmacCase{
                                               "Case6KeyLongerThanABlock", std::string(131, '\xaa'),
                                               "Test Using Larger Than Block-Size Key - Hash Key First",
                                               "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
