// SHA-256 and HMAC-SHA256 (FIPS 180-4, RFC 2104) for the few small digests the program makes, such
// as the derived device identifier: a whole crypto library was a tenth of the start-up's
// relocations and 3 MB of its resident memory for one hash of a few dozen bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace host {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest sha256(std::string_view message);
Sha256Digest hmacSha256(std::string_view key, std::string_view message);

}  // namespace host
