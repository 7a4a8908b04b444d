// Identity of a dispatcher listener key.
#pragma once

#include <cstdint>

namespace Vantor::detail {

// A scene object's instance id (never reused, so a new object never inherits a dead one's entry),
// or globalListenerId for the global key.
using ListenerId = std::int64_t;
inline constexpr ListenerId globalListenerId = 0;

}  // namespace Vantor::detail
