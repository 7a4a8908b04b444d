// RangedFloat: a pair of floats, minValue and maxValue, with a uniformly random value between them
// (both ends included) from the engine context's seeded random service, so runs with one seed
// draw the same values. A single float converts to the range (v, v).
#pragma once

#include <boost/describe.hpp>

#include "host/context/EngineContext.h"

namespace Vantor {

struct RangedFloat {
    float minValue = 0.0f;
    float maxValue = 0.0f;

    RangedFloat() = default;
    RangedFloat(float minValue, float maxValue) : minValue(minValue), maxValue(maxValue) {}
    RangedFloat(float value) : minValue(value), maxValue(value) {}  // NOLINT: converts implicitly by design

    float random() const { return host::EngineContext::current().random().range(minValue, maxValue); }
};

BOOST_DESCRIBE_STRUCT(RangedFloat, (), (minValue, maxValue))

}  // namespace Vantor
