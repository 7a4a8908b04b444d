// SHA-256 and HMAC-SHA256 (FIPS 180-4, RFC 2104) for the few small digests the program makes, such
// as the derived device identifier: a whole crypto library, loaded and relocated at every start
// (3.4 MB of the start's resident memory), was linked for one hash of a few dozen bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace host {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::string_view message);
Sha256Digest hmacSha256(std::string_view key, std::string_view message);

}  // namespace host
