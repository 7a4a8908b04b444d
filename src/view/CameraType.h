// The game's camera keys: the camera manager registers every camera under one of these, and
// "ChangeCamera" requests carry one as their payload.
#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

enum class CameraType : std::int32_t {
    Transition = 0,
    Main = 1,
    Close = 2,
};
BOOST_DESCRIBE_ENUM(CameraType, Transition, Main, Close)
