// RangedFloat: a pair of floats (a volume or pitch range) with a uniformly random value between
// them, drawn from the engine context's seeded random service. MinMaxRangeAttribute holds the
// bounds of a range field's two-handle slider in the editor; nothing at run time clamps to them.
#pragma once

#include <boost/describe.hpp>

#include "host/context/EngineContext.h"

namespace Vantor {

struct RangedFloat {
    float minValue = 0.0f;
    float maxValue = 0.0f;

    RangedFloat() = default;
    RangedFloat(float minValue_, float maxValue_) : minValue(minValue_), maxValue(maxValue_) {}
    // A single value v is the range (v, v).
    RangedFloat(float v) : minValue(v), maxValue(v) {}  // NOLINT(google-explicit-constructor)

    // Uniform in [minValue, maxValue].
    float random() const { return host::EngineContext::current().random().range(minValue, maxValue); }

    bool operator==(const RangedFloat&) const = default;
};
BOOST_DESCRIBE_STRUCT(RangedFloat, (), (minValue, maxValue))

struct MinMaxRangeAttribute {
    float min;
    float max;
    constexpr MinMaxRangeAttribute(float min_, float max_) : min(min_), max(max_) {}
};

}  // namespace Vantor
