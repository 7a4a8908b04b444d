// When a follow camera runs its follow step.
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Vantor {

enum class CameraUpdateMethod : std::int32_t {
    Default = 0,  // every frame, with the per-frame hooks
    Fixed = 1,    // every physics step
    Late = 2,     // after all per-frame updates
};
BOOST_DESCRIBE_ENUM(CameraUpdateMethod, Default, Fixed, Late)

}  // namespace Vantor
